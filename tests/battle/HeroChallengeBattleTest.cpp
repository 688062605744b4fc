// A hero challenge from the city to its end: the challenge page opened by its button, a beaten boss's
// detail, the start, and the battle fought as a challenge against the scaled boss, won back in the city.
#include <cmath>
#include <limits>
#include <vector>

#include "battle/BattleMapLoader.h"
#include "combat/enemies/BossAction.h"
#include "combat/state/MainBattleManager.h"
#include "core/events/EventManager.h"
#include "core/state/GameMath.h"
#include "engine/ui/UITap.h"
#include "support/BattleFlowWorld.h"

using namespace battleflow;

namespace {

void Tap(engine::World& world, const std::string& path) {
    std::string error;
    ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
    world.RunFrames(3);
}

}  // namespace

// The save has beaten two bosses, the second at challenge level 3; a full gauge's announcement left the
// story flags set. The challenge of boss 2 is no story battle: its level drops to 2 at the start, the
// boss comes at 1.1^3 of its power and 1.2^3 of its health, and the win brings the level to 4, one more
// clear and no story clear, back in the city and in the next save.
TEST_F(BattleFlow, AChallengeStartedFromItsPageIsFoughtAsAChallengeAgainstTheScaledBoss) {
    GameManager* gm = StartGame("");
    gm->dataJSON["ID"]["CLEAR_BOSS"] = 2;
    engine::Json saved = gm->challengeJSON["EP1"]["boss_2"];
    saved["LEVEL"] = 3;
    saved["MAX_LEVEL"] = 3;
    saved["CLEAR"] = 1;
    const engine::Json doc = SaveDataController::BuildSaveDocument().Clone();
    NewRun();
    gm = StartGame(doc.Dump());
    LoadingPageScript::Create();
    EnterCity();
    MainBattleManager* battle = MainBattleManager::Instance();
    battle->isStoryBattle = true;
    battle->isBossBattle = true;

    Tap(*world, "UICanvas/sideUI/TouchHeroChallengePage");
    Tap(*world, "UICanvas/HeroChallengePage/selectVillainPage/m_content/boss_2");
    Tap(*world, "UICanvas/HeroChallengePage/HeroChallengeDetailPage/TouchSelectVillain");
    EXPECT_FALSE(LocalMapUIViewController::Instance()->heroChallengeObj->ActiveSelf());
    EXPECT_TRUE(battle->isChallengeBattle);
    EXPECT_FALSE(battle->isStoryBattle);
    // The boss warning, then the location of the challenge with its start.
    ASSERT_TRUE(world->RunUntil([] { return LocalMapUIViewController::Instance()->missionBoxObj->ActiveSelf(); }, 5.0f));
    // Whatever set the story flags again on the way, the start leaves them off.
    battle->isStoryBattle = true;
    Tap(*world, "UICanvas/missionBoxObj/TouchBtnBattleStart");
    ASSERT_TRUE(world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "MainBattle"; }, 10.0f))
        << "a challenge goes straight to the battle, never to the story's scenario";
    flow = Find("MainBattleScript")->GetComponent<MainBattleController>();
    // The boss of the wave.
    BossAction* boss = nullptr;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            engine::GameObject* group = Find("MainBattleScript/EnemyGroup");
            for (size_t i = 0; group && !boss && i < group->ChildCount(); ++i)
                boss = group->Child(i)->GetComponent<BossAction>();
            return boss != nullptr;
        },
        20.0f));

    EXPECT_TRUE(battle->isChallengeBattle);
    EXPECT_FALSE(battle->isStoryBattle);
    EXPECT_FALSE(battle->isBossBattle);
    EXPECT_EQ(Penalty(), "normal") << "a challenge lost by quitting costs what an ordinary battle costs";
    EXPECT_EQ(battle->challengeKey, "boss_2");
    engine::Json record = gm->challengeJSON["EP1"]["boss_2"];
    EXPECT_EQ(record["LEVEL"].AsInt(), 2);
    EXPECT_EQ(record["MAX_LEVEL"].AsInt(), 3);
    EXPECT_EQ(battle->netTotalEnemy, 1);
    EXPECT_EQ(boss->unitData.name, "electricBoss");
    EXPECT_EQ(boss->unitData.power, static_cast<float>(CeilToInt(38.0f * std::pow(1.1f, 3.0f))));
    EXPECT_EQ(boss->unitData.health100, static_cast<float>(CeilToInt(3500.0f * std::pow(1.2f, 3.0f))));
    EXPECT_EQ(battle->challengeRewardType, "crystal");
    EXPECT_EQ(battle->challengeRewardCount, 35);

    // The boss falls as an enemy's death tells it: one fewer alive and "mission_f".
    ASSERT_TRUE(world->RunUntil([&] { return flow->battleStartBool; }, 20.0f));
    battle->netTotalEnemy -= 1;
    engine::Destroy(boss->gameObject);
    EventManager::Instance().Broadcast("mission_f", std::string("electricBoss"));
    ASSERT_TRUE(world->RunUntil([&] { return flow->BattleOver(); }, 5.0f));
    ASSERT_TRUE(PassResultPage());
    // The challenge's crystal bonus is part of the loot the city offers.
    EXPECT_GE(GameManager::Instance()->getCrystal, 35);
    ASSERT_TRUE(BackInCity(30.0f));
    EXPECT_EQ(record["LEVEL"].AsInt(), 4);
    EXPECT_EQ(record["MAX_LEVEL"].AsInt(), 4);
    EXPECT_EQ(record["CLEAR"].AsInt(), 2);
    EXPECT_EQ(gm->dataJSON["ID"]["CLEAR_BOSS"].AsInt(), 2) << "a challenge is no story clear";
    const engine::Json next = NextSave();
    EXPECT_EQ(next["Challenge"]["EP1"]["boss_2"]["LEVEL"].AsInt(), 4);
    EXPECT_EQ(next["Challenge"]["EP1"]["boss_2"]["CLEAR"].AsInt(), 2);
    EXPECT_EQ(next["Challenge"]["EP1"]["boss_1"]["LEVEL"].AsInt(), 1);
}

// The challenge factors scale the boss and its clones, never an ordinary enemy; a level far up (a
// damaged save's) holds the stats at the int range instead of running past it.
TEST(ChallengeScaling, BossesAndClonesTakeTheFactorsHeldToTheIntRange) {
    struct Case { const char* type; int base; float factor; int stat; };
    const float huge = std::pow(1.2f, 600.0f);  // no longer finite
    for (auto c : std::vector<Case>{{"boss", 2500, std::pow(1.2f, 2.0f), CeilToInt(2500.0f * std::pow(1.2f, 2.0f))},
                                    {"clone", 30, std::pow(1.1f, 2.0f), 37},
                                    {"melee", 30, std::pow(1.1f, 2.0f), 30},
                                    {"boss", 20000, std::pow(1.2f, 200.0f), std::numeric_limits<int>::max()},
                                    {"boss", 20000, huge, std::numeric_limits<int>::max()}})
        EXPECT_EQ(BattleMapLoader::ConvertStat(c.type, 0, 1.0f, c.base, 1.22f, c.factor), c.stat) << c.type << " " << c.factor;
}
