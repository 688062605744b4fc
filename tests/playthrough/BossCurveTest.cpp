// A tuning tool for the story bosses' figures, left off the normal run: each boss fought by the battle
// bot with the hero that play gives by the time the city offers that boss, and with the hero of the
// stage before, a few seeds each. It prints one line per fight and the wins per stage. The hero is set
// up directly here (this measures the boss table, it is not a playthrough); the story battle itself
// is entered as a player enters it. MAYORHERO_CURVE_TRIES sets the seeds per stage (3 by default).
// Run from the Release tree that scripts/playthrough builds:
//   build-rel/tests/test_playthrough --gtest_also_run_disabled_tests --gtest_filter="Bosses/BossCurve.*"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/enemies/BossAction.h"
#include "combat/state/MainBattleManager.h"
#include "core/shell/PopUpController.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"
#include "story/DialogueScene.h"
#include "support/BattleBot.h"
#include "support/BattleFlowWorld.h"
#include "support/DialogueScenes.h"

using namespace battleflow;

namespace {

// The hero as play leaves it before boss N (N = 1 to 10, at city level N - 1), without boosters.
// The first row is what the whole-game run shows before the first boss (the starting gold and crystals
// spent on boxes, the best pieces worn, three-into-one upgrades: gear of about rating 3); each later
// row is a quarter rating more of gear a boss, bought with the boss's reward and the city's income and
// merged up, until every slot holds S gear at the tenth, plus the buildings' bonuses of a bigger city.
struct HeroStage {
    float attack;
    float health;
    float defense;
};
constexpr HeroStage kStages[] = {{25, 240, 14}, {27, 290, 16}, {29, 340, 18}, {31, 390, 20}, {33, 450, 22},
                                 {36, 510, 24}, {39, 570, 26}, {42, 640, 28}, {45, 710, 30}, {48, 780, 32}};
// What the three booster slots add before a boss: the attack, health and defence boosters the store
// sells (attack and defence flat, health in percent).
constexpr float kAttackBooster = 20.0f;
constexpr float kHealthBooster = 0.2f;
constexpr float kDefenseBooster = 20.0f;

const char* const kBossKeys[] = {"doctorBoss", "electricBoss", "shadowRunner", "whiteCrystal", "hero",
                                 "amberCluster", "soulMaker", "blackBody", "giganticPaust", "grandOrigin"};

BossAction* TheBoss() {
    engine::GameObject* group = Find("MainBattleScript/EnemyGroup");
    for (size_t i = 0; group && i < group->ChildCount(); ++i)
        if (auto* boss = group->Child(i)->GetComponent<BossAction>(); boss && boss->unitData.type == "boss") return boss;
    return nullptr;
}

// A factor from the environment (1 when unset): MAYORHERO_CURVE_POWER and MAYORHERO_CURVE_HEALTH
// scale the boss's table figures for a trial before they go into the table.
float Factor(const char* name) {
    const char* value = std::getenv(name);
    return value ? static_cast<float>(std::atof(value)) : 1.0f;
}

int Tries() {
    const char* tries = std::getenv("MAYORHERO_CURVE_TRIES");
    return tries ? std::max(1, std::atoi(tries)) : 3;
}

}  // namespace

class BossCurve : public BattleFlow, public ::testing::WithParamInterface<int> {
protected:
    struct Outcome {
        bool won = false;
        float bossLeft = 0.0f;  // the boss's health left, of its full health
        double seconds = 0.0;
    };

    // The story battle of boss `number` from the city, as the story battle test enters it.
    void EnterStoryBattle(int number) {
        RegisterStoryScenes();
        GameManager* gm = StartGame("");
        engine::Json record = gm->dataJSON["ID"];
        record["CLEAR_BOSS"] = number - 1;
        record["CITY_LEVEL"] = number - 1;
        record["VILLAIN_GAUGE"] = 100.0f;
        record["STORY_EVENT"] = -1;
        const engine::Json doc = SaveDataController::BuildSaveDocument().Clone();
        NewRun();
        StartGame(doc.Dump());
        LoadingPageScript::Create();
        EnterCity();
        std::string error;
        ASSERT_TRUE(engine::TapUI("UICanvas/sideUI/TouchBtnBattleLocation", &error)) << error;
        world->RunFrames(3);
        ASSERT_TRUE(world->RunUntil([] { return LocalMapUIViewController::Instance()->missionBoxObj->ActiveSelf(); }, 5.0f));
        ASSERT_TRUE(engine::TapUI("UICanvas/missionBoxObj/TouchBtnBattleStart", &error)) << error;
        world->RunFrames(3);
        PopUpController* popups = PopUpController::Instance();
        ASSERT_NE(popups->Top(), nullptr);
        engine::TapScreen(*engine::UITapPoint(popups->Top()->canvas->FindDescendant("btnNo")));
        ASSERT_TRUE(world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "MainBattle"; }, 10.0f));
        EnterBattle();
        ASSERT_TRUE(world->RunUntil([] { return TheBoss() != nullptr; }, 10.0f));
    }

    // The hero of `stage` with the boosters slotted.
    void SetHero(const HeroStage& stage) {
        HeroStats* stats = HeroStats::Instance();
        const float attack = stage.attack + kAttackBooster;
        const float health = std::round(stage.health * (1.0f + kHealthBooster));
        stats->finalStat.Set("attack", attack);
        stats->finalStat.Set("health", health);
        stats->finalStat.Set("healthNow", health);
        stats->finalStat.Set("defense", stage.defense + kDefenseBooster);
        hero->unitData.power = attack;
        hero->unitData.health = hero->unitData.health100 = health;
    }

    Outcome Fight(int number, const HeroStage& stage, uint64_t seed) {
        engine::Random::SeedAll(seed);
        Outcome outcome;
        EnterStoryBattle(number);
        if (::testing::Test::HasFatalFailure()) return outcome;
        SetHero(stage);
        if (BossAction* boss = TheBoss()) {
            boss->unitData.power = std::round(boss->unitData.power * Factor("MAYORHERO_CURVE_POWER"));
            boss->unitData.health = boss->unitData.health100 =
                std::round(boss->unitData.health100 * Factor("MAYORHERO_CURVE_HEALTH"));
        }
        BattleBot bot;
        bot.useSkill = true;
        bot.dodgeWarnings = true;
        const double start = engine::Time::time;
        world->RunUntil(
            [&] {
                bot.Step();
                return flow->BattleOver();
            },
            600.0f);
        bot.Release();
        outcome.seconds = engine::Time::time - start;
        outcome.won = hero->unitData.health > 0.0f && LivingEnemies().empty();
        if (const BossAction* boss = TheBoss())
            outcome.bossLeft = boss->unitData.health100 > 0.0f ? boss->unitData.health / boss->unitData.health100 : 0.0f;
        return outcome;
    }
};

TEST_P(BossCurve, DISABLED_EachBossAgainstTheHeroPlayGivesBeforeIt) {
    const int number = GetParam();
    const int tries = Tries();
    int fights = 0;
    for (int back = 1; back >= 0; --back) {
        // The hero of the boss's own stage, then of the stage before (none before the first).
        const int stage = number - back;
        if (stage < 1) continue;
        int wins = 0;
        for (int t = 0; t < tries; ++t) {
            if (fights++ > 0) NewRun(true);
            const Outcome o = Fight(number, kStages[stage - 1], 100 + static_cast<uint64_t>(t));
            if (::testing::Test::HasFatalFailure()) return;
            wins += o.won ? 1 : 0;
            std::cout << fmt::format("boss {} {} vs hero stage {} (attack {:.0f}, health {:.0f}): {} after {:.0f} s, "
                                     "boss left {:.0f}%\n",
                                     number, kBossKeys[number - 1], stage, kStages[stage - 1].attack,
                                     kStages[stage - 1].health, o.won ? "won" : "lost", o.seconds, o.bossLeft * 100.0f);
        }
        std::cout << fmt::format("boss {} stage {}: {}/{} won\n", number, stage, wins, tries);
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossCurve, ::testing::Range(1, 11),
                         [](const auto& info) { return fmt::format("boss{}", info.param); });
