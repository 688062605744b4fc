// The story battles of the bosses from the city to their end, with only the player's input: a full
// villain gauge turns the battle button into the boss's warning, the scenario is declined, the bot
// fights the boss, and the story scene after the battle is skipped. A strong hero beats each boss (the clear reaches the analytics and the next save);
// the new game's hero loses to the first.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include <fmt/format.h>

#include "battle/BattleMapLoader.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/enemies/BossAction.h"
#include "combat/state/MainBattleManager.h"
#include "core/services/AnalyticsManager.h"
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

struct StoryBoss {
    int number;
    const char* key;
};

void PrintTo(const StoryBoss& boss, std::ostream* out) { *out << boss.number << " " << boss.key; }

// The ten story bosses in the story's order.
const StoryBoss kStoryBosses[] = {{1, "doctorBoss"}, {2, "electricBoss"}, {3, "shadowRunner"}, {4, "whiteCrystal"},
                                  {5, "hero"},       {6, "amberCluster"}, {7, "soulMaker"},    {8, "blackBody"},
                                  {9, "giganticPaust"}, {10, "grandOrigin"}};

void Tap(engine::World& world, const std::string& path) {
    std::string error;
    ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
    world.RunFrames(3);
}

// The boss of the battle, once it has come.
BossAction* TheBoss() {
    engine::GameObject* group = Find("MainBattleScript/EnemyGroup");
    for (size_t i = 0; group && i < group->ChildCount(); ++i)
        if (auto* boss = group->Child(i)->GetComponent<BossAction>(); boss && boss->unitData.type == "boss") return boss;
    return nullptr;
}

}  // namespace

class StoryBossBattle : public BattleFlow {
protected:
    // A save that has beaten the bosses before `boss`, with the villain gauge full; the city entered,
    // the battle button tapped, the warning and the location passed, the scenario declined.
    void EnterStoryBattle(int boss, const std::function<void()>& inCity = {}) {
        RegisterStoryScenes();
        GameManager* gm = StartGame("");
        engine::Json record = gm->dataJSON["ID"];
        record["CLEAR_BOSS"] = boss - 1;
        record["CITY_LEVEL"] = std::max(record["CITY_LEVEL"].AsInt(), boss - 1);
        record["VILLAIN_GAUGE"] = 100.0f;
        record["STORY_EVENT"] = -1;  // the scenario was seen: the game asks before showing it again
        const engine::Json doc = SaveDataController::BuildSaveDocument().Clone();
        NewRun();
        StartGame(doc.Dump());
        LoadingPageScript::Create();
        EnterCity();
        if (inCity) inCity();
        Tap(*world, "UICanvas/sideUI/TouchBtnBattleLocation");
        ASSERT_TRUE(MainBattleManager::Instance()->isStoryBattle) << "a full gauge makes the next battle the boss's";
        ASSERT_TRUE(world->RunUntil([] { return LocalMapUIViewController::Instance()->missionBoxObj->ActiveSelf(); }, 5.0f));
        Tap(*world, "UICanvas/missionBoxObj/TouchBtnBattleStart");
        PopUpController* popups = PopUpController::Instance();
        ASSERT_NE(popups->Top(), nullptr);
        EXPECT_EQ(popups->Top()->message, "시나리오를 다시 보시겠습니까?");
        engine::TapScreen(*engine::UITapPoint(popups->Top()->canvas->FindDescendant("btnNo")));
        ASSERT_TRUE(world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "MainBattle"; }, 10.0f));
        if (!AnalyticsManager::Instance()) AnalyticsManager::Create();  // the game makes one in every scene
        EnterBattle();
        ASSERT_TRUE(world->RunUntil([] { return TheBoss() != nullptr; }, 10.0f));
    }

    // The hero of a player far along: strong blows, health to spare, and gear that starts the battle
    // with the SP gauge full (a guard needs SP).
    void MakeTheHeroStrong() {
        HeroStats::Instance()->finalStat.Set("attack", 400.0f);
        HeroStats::Instance()->finalStat.Set("health", 20000.0f);
        HeroStats::Instance()->finalStat.Set("spGauge", 4.0f);
        hero->unitData.health = hero->unitData.health100 = 20000.0f;
        hero->totalchargingTime = 4.0f;
        hero->SetChargingTimeToChargingLevel();
    }

    bool bossFought = false;  // the boss engaged the hero at least once

    // Back in the city after the battle, through the story scene that follows a won boss battle (skipped
    // as a player would: the skip button and yes).
    bool BackInCity(float seconds) {
        EXPECT_TRUE(dialogue::SkipStorySceneIfShown(*world, seconds));
        return BattleFlow::BackInCity(seconds);
    }

    // The bot fights until the battle is over; false when it still fights after `seconds`.
    bool Fight(float seconds) {
        BattleBot bot;
        bot.dodgeWarnings = true;
        const bool over = world->RunUntil(
            [&] {
                bot.Step();
                if (const BossAction* boss = TheBoss(); boss && boss->isEngage) bossFought = true;
                return flow->BattleOver();
            },
            seconds);
        bot.Release();
        return over;
    }
};

class StoryBossWin : public StoryBossBattle, public ::testing::WithParamInterface<StoryBoss> {};

TEST_P(StoryBossWin, AStrongHeroBeatsTheBossAndTheClearIsKept) {
    const StoryBoss boss = GetParam();
    EnterStoryBattle(boss.number);
    BossAction* theBoss = TheBoss();
    ASSERT_NE(theBoss, nullptr);
    EXPECT_EQ(theBoss->unitData.name, boss.key);
    MakeTheHeroStrong();
    ASSERT_TRUE(Fight(300.0f)) << "the bot still fights " << boss.key;
    EXPECT_TRUE(bossFought) << "the boss never engaged the hero";
    ASSERT_GT(hero->unitData.health, 0.0f) << "the strong hero lost to " << boss.key;
    EXPECT_TRUE(LivingEnemies().empty());

    // The story clear: the boss's event with the hero's figures, and one more boss beaten in the city.
    const std::string stage = fmt::format("boss_{}_clear", boss.number);
    ASSERT_TRUE(BackInCity(60.0f)) << engine::World::Get().ActiveSceneName();
    const std::string analytics = AnalyticsLines();
    EXPECT_NE(analytics.find(stage), std::string::npos) << analytics;
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->dataJSON["ID"]["CLEAR_BOSS"].AsInt(), boss.number);
    const engine::Json saved = NextSave();
    EXPECT_EQ(saved["CharacterData"]["ID"]["CLEAR_BOSS"].AsInt(), boss.number);
    EXPECT_GT(saved["CharacterData"]["ID"]["HPRATIO"].AsFloat(), 0.0f);
    if (boss.number == 10) {
        // The last boss beaten: the story's bosses are over, and the next battle is an ordinary one.
        EXPECT_EQ(saved["CharacterData"]["ID"]["VILLAIN_GAUGE"].AsFloat(), 0.0f);
        world->RunUntil([] { return !LoadingPageScript::Instance()->nowLoading; }, 10.0f);
        world->RunSeconds(1.5f);
        Tap(*world, "UICanvas/sideUI/TouchBtnBattleLocation");
        EXPECT_FALSE(MainBattleManager::Instance()->isStoryBattle);
    }
}

INSTANTIATE_TEST_SUITE_P(Bosses, StoryBossWin,
                         ::testing::ValuesIn(kStoryBosses),
                         [](const auto& info) { return std::string(info.param.key); });

// The first boss beaten in the same run as the tutorial's boss battle (whose win clears nothing) is
// cleared: the tutorial's mark lasts only its own battle.
TEST_F(StoryBossBattle, TheFirstBossBeatenAfterTheTutorialsBossBattleIsCleared) {
    EnterStoryBattle(1, [] { MainBattleManager::Instance()->isAfterTutorialMoratorium = true; });
    MakeTheHeroStrong();
    ASSERT_TRUE(Fight(300.0f));
    ASSERT_GT(hero->unitData.health, 0.0f);
    ASSERT_TRUE(BackInCity(60.0f));
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"].AsInt(), 1);
    EXPECT_NE(AnalyticsLines().find("boss_1_clear"), std::string::npos);
}

// The new game's hero against the first boss: the bot falls, the boss stays unbeaten and the battle
// costs what a lost boss battle costs.
TEST_F(StoryBossBattle, TheNewGamesHeroLosesToTheFirstBoss) {
    EnterStoryBattle(1);
    ASSERT_TRUE(Fight(300.0f)) << "the battle never ended";
    EXPECT_LE(hero->unitData.health, 0.0f) << "the new game's hero beat the first boss";
    ASSERT_NE(TheBoss(), nullptr);
    EXPECT_GT(TheBoss()->unitData.health, 0.0f);
    EXPECT_EQ(Penalty(), "boss");
    ASSERT_TRUE(BackInCity(60.0f));
    EXPECT_EQ(AnalyticsLines().find("boss_1_clear"), std::string::npos);
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"].AsInt(), 0);
    const engine::Json saved = NextSave();
    EXPECT_EQ(saved["CharacterData"]["ID"]["CLEAR_BOSS"].AsInt(), 0);
    EXPECT_EQ(saved["CharacterData"]["ID"]["HPRATIO"].AsFloat(), 0.0f);
}

// Healed by an item after the lost boss battle, the hero finds the roads of ordinary battles glowing
// again at the battle button.
TEST_F(StoryBossBattle, AHeroHealedAfterLosingToTheBossFindsTheGlowingRoads) {
    EnterStoryBattle(1);
    ASSERT_TRUE(Fight(300.0f)) << "the battle never ended";
    ASSERT_LE(hero->unitData.health, 0.0f);
    ASSERT_TRUE(BackInCity(60.0f));
    ASSERT_TRUE(world->RunUntil([] { return !LoadingPageScript::Instance()->nowLoading; }, 20.0f));
    ASSERT_TRUE(HealByTheFirstItem());
    EXPECT_GT(GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f);
    Tap(*world, "UICanvas/sideUI/TouchBtnBattleLocation");
    EXPECT_FALSE(MainBattleManager::Instance()->isStoryBattle);
    EXPECT_FALSE(GlowingRoadTiles().empty()) << "no road glows as a battle location";
}

// A seeded story battle plays the same every time: the same bot against the same boss from the same
// seed ends the same way, at the same moment, with the same save.
class StoryBossReplay : public StoryBossBattle, public ::testing::WithParamInterface<StoryBoss> {
protected:
    struct Outcome {
        double seconds = 0.0;
        float heroHealth = 0.0f;
        int clearBoss = 0;
        std::string record;  // the saved character record and map
    };

    Outcome Play(int boss) {
        // The same seed and the same wall clock: the city's hourly step draws too, on the clock's hours.
        UseFakeClock(kTestEpoch);
        engine::Random::SeedAll(kReplaySeed);
        EnterStoryBattle(boss);
        MakeTheHeroStrong();
        Outcome outcome;
        const double start = engine::Time::time;
        EXPECT_TRUE(Fight(300.0f));
        outcome.seconds = engine::Time::time - start;
        outcome.heroHealth = hero->unitData.health;
        EXPECT_TRUE(BackInCity(60.0f));
        const engine::Json saved = NextSave();
        outcome.clearBoss = saved["CharacterData"]["ID"]["CLEAR_BOSS"].AsInt();
        outcome.record = saved["CharacterData"]["ID"].Dump() + saved["MapData"].Dump();
        return outcome;
    }

    static constexpr uint64_t kReplaySeed = 19;
};

TEST_P(StoryBossReplay, TheSameSeedPlaysTheSameBattle) {
    const StoryBoss boss = GetParam();
    const Outcome first = Play(boss.number);
    NewRun(true);
    const Outcome second = Play(boss.number);
    EXPECT_EQ(first.clearBoss, boss.number);
    EXPECT_DOUBLE_EQ(first.seconds, second.seconds);
    EXPECT_EQ(first.heroHealth, second.heroHealth);
    EXPECT_EQ(first.clearBoss, second.clearBoss);
    EXPECT_TRUE(first.record == second.record) << "the saves differ";
}

INSTANTIATE_TEST_SUITE_P(Bosses, StoryBossReplay, ::testing::ValuesIn(kStoryBosses),
                         [](const auto& info) { return std::string(info.param.key); });
