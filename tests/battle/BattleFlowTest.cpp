// The battle's flow from the city and back: the waves by the clock and by the last death, a battle
// won, lost and given up, each ending once, with what it leaves in the city and in the next save.
#include <functional>

#include "battle/BattleMapLoader.h"
#include "battle/MainBattleController.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/UserAction.h"
#include "core/events/EventManager.h"
#include "core/save/SaveDataController.h"
#include "core/services/AnalyticsManager.h"
#include "core/shell/PopUpController.h"
#include "engine/time/Time.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"
#include "support/BattleFlowWorld.h"

using namespace battleflow;

// The share of full HP, and the HP a hero brings from the city's "HPRATIO".
TEST(BattleFlowFigures, HpRatioAndStartingHp) {
    struct Case { float health, full, ratio; };
    for (auto c : std::vector<Case>{{150.0f, 300.0f, 0.5f}, {0.6f, 300.0f, 0.002f}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}})
        EXPECT_FLOAT_EQ(MainBattleController::HpRatio(c.health, c.full), c.ratio) << c.health << " of " << c.full;
}

// The stage names of the story bosses' clear events.
TEST(BattleFlowFigures, StoryStageNames) {
    for (auto [key, stage] : std::vector<std::pair<std::string, std::string>>{{"doctorBoss", "boss_1"},
                                                                             {"hero", "boss_5"},
                                                                             {"grandOrigin", "boss_10"},
                                                                             {"slime", "slime"},
                                                                             {"", ""}})
        EXPECT_EQ(MainBattleController::StoryStageName(key), stage);
}

// A challenge's level: -1 at the start, +2 at a victory; its best level follows only upward.
TEST_F(BattleFlow, ChallengeLevelsAfterAWinAndALoss) {
    EnterCity();
    struct Case { int level, maxLevel; bool won; int endLevel, endMax; };
    for (auto c : std::vector<Case>{{3, 5, true, 4, 5}, {3, 3, true, 4, 4}, {3, 3, false, 2, 3}, {0, 0, false, -1, 0}}) {
        engine::Json record = GameManager::Instance()->challengeJSON["EP1"]["doctorBoss"];
        record["LEVEL"] = c.level;
        record["MAX_LEVEL"] = c.maxLevel;
        MainBattleController::ChangeChallengeLevel("doctorBoss", -1);
        if (c.won) MainBattleController::ChangeChallengeLevel("doctorBoss", 2);
        EXPECT_EQ(record["LEVEL"].AsInt(), c.endLevel);
        EXPECT_EQ(record["MAX_LEVEL"].AsInt(), c.endMax);
    }
}

TEST_F(BattleFlow, TheHeroBringsItsShareOfHpRoundedHalfToEven) {
    EnterBattle();
    HeroStats* stats = HeroStats::Instance();
    engine::Json id = GameManager::Instance()->dataJSON["ID"];
    struct Case { float health, ratio, start; };
    for (auto c : std::vector<Case>{{301.0f, 0.5f, 150.0f}, {303.0f, 0.5f, 152.0f}, {301.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f},
                                    // a damaged record never gives more than full or less than no HP
                                    {301.0f, 1.5f, 301.0f}, {301.0f, -0.5f, 0.0f}}) {
        stats->finalStat.Set("health", c.health);
        id["HPRATIO"] = c.ratio;
        flow->SetUserUnitStat();
        EXPECT_EQ(hero->unitData.health, c.start) << c.health << " x " << c.ratio;
        EXPECT_EQ(hero->unitData.health100, c.health);
    }
}

// Wave 2 comes on the 60th second of wave 1, or at once when no enemy is left, a living summon
// included; the last wave has no clock and its last death wins.
TEST_F(BattleFlow, TheWavesFollowTheClockAndTheLastDeath) {
    EnterBattle();
    hero->hitboxCollider->SetActive(false);  // the hero outlasts the long last wave
    GameEventManager* events = GameEventManager::Instance();
    const std::string key = LivingEnemies().front()->unitData.name;
    events->waveEnemyDic[2] = {key};
    events->waveEnemyDic[3] = {key, key};
    flow->totalWaveCount = 3;
    ASSERT_EQ(flow->currentWaveCount, 1);

    // The clock: the 59th second still belongs to wave 1, the 60th starts wave 2.
    flow->elapsedTime = 58.0f;
    flow->aSecondTimeCheck = 0.0f;
    world->RunSeconds(1.05f);
    EXPECT_EQ(flow->currentWaveCount, 1);
    EXPECT_EQ(flow->elapsedTime, 59.0f);
    world->RunSeconds(1.0f);
    EXPECT_EQ(flow->currentWaveCount, 2);
    EXPECT_EQ(flow->currentProgressNum, 2);
    EXPECT_EQ(flow->elapsedTime, 0.0f);

    // A summon still standing keeps wave 3 away; its death brings it.
    ASSERT_NE(Find("BattleMapLoader")->GetComponent<BattleMapLoader>()->CreateEnemyOnTile(key, true), nullptr);
    KillAll(false);
    world->RunSeconds(2.0f);
    EXPECT_EQ(flow->currentWaveCount, 2);
    EXPECT_EQ(MainBattleManager::Instance()->netTotalEnemy, 1);
    KillAll();
    world->RunSeconds(0.5f);
    EXPECT_EQ(flow->currentWaveCount, 3);
    EXPECT_EQ(LivingEnemies().size(), 2u);

    // The last wave: no clock, no end while an enemy stands.
    world->RunSeconds(70.0f);
    ASSERT_EQ(engine::World::Get().ActiveSceneName(), "MainBattle");
    EXPECT_EQ(flow->currentWaveCount, 3);
    EXPECT_FALSE(flow->BattleOver());
    KillAll();
    world->RunSeconds(0.5f);
    EXPECT_TRUE(flow->BattleOver());
    EXPECT_TRUE(MainBattleManager::Instance()->isMissionEnd);
    ASSERT_TRUE(PassResultPage());
    EXPECT_TRUE(BackInCity(30.0f));
}

// A wave that brings nobody is passed over, and a battle whose last wave brings nobody is won.
TEST_F(BattleFlow, AWaveThatNeverSpawnsEndsTheBattleAsWon) {
    EnterBattle();
    GameEventManager::Instance()->waveEnemyDic.erase(2);
    flow->totalWaveCount = 2;
    KillAll();
    world->RunSeconds(0.5f);
    EXPECT_EQ(flow->currentWaveCount, 2);
    EXPECT_TRUE(flow->BattleOver());
    ASSERT_TRUE(PassResultPage());
    EXPECT_TRUE(BackInCity(30.0f));
    EXPECT_EQ(Penalty(), "");
}

// A won battle: the mark cleared, the hero's HP share, the block's invasions lifted, the rewards with
// the pickups offered as loot past the result page; the hero falling after the win changes nothing. The city and the next save keep it.
TEST_F(BattleFlow, AWonBattleIsWrittenBackToTheCityAndTheSave) {
    EnterBattle([] { GameManager::Instance()->dataJSON["ID"]["VILLAIN_GAUGE"] = 20.0f; });
    EXPECT_EQ(Penalty(), "normal");
    MainBattleManager* battle = MainBattleManager::Instance();
    ASSERT_FALSE(battle->battleLocationTiles.empty());
    GameManager* gm = GameManager::Instance();
    engine::Json invaded = engine::Json::Array();
    for (const std::string& key : {battle->battleLocationTiles.front(), std::string("99_99")}) {
        engine::Json entry = engine::Json::Object();
        entry["KEY"] = key;
        invaded.Add(entry);
    }
    gm->invadedBuilding["INVADED"] = invaded;
    hero->unitData.health = hero->unitData.health100 * 0.5f;
    const float expectedRatio = hero->unitData.health / hero->unitData.health100;
    EventManager::Instance().Broadcast("CollectCash", 30);
    EventManager::Instance().Broadcast("CollectCrystal", 2);

    KillAll();
    ASSERT_TRUE(world->RunUntil([&] { return flow->BattleOver(); }, 5.0f));
    // The hero's fall and a give-up after the win change nothing.
    EventManager::Instance().Broadcast("DefeatMission");
    flow->GiveUpGame();
    EXPECT_FALSE(battle->isEscape);
    ASSERT_TRUE(PassResultPage());
    const int rewardCash = flow->rewardCash;
    ASSERT_TRUE(BackInCity(30.0f));

    EXPECT_EQ(Penalty(), "");
    EXPECT_FLOAT_EQ(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), expectedRatio);
    // The rank's share of the buildings' cash, the pickups of the test and whatever the fallen
    // enemies dropped and the hero collected, parked for the city.
    EXPECT_EQ(gm->getCash, rewardCash);
    EXPECT_GE(gm->getCash, gm->collectCash);
    EXPECT_GE(gm->collectCash, 30);
    EXPECT_EQ(gm->getCrystal, gm->collectCrystal);
    EXPECT_GE(gm->getCrystal, 2);
    EXPECT_EQ(EventManager::Instance().ListenerCount("mission_f"), 0u);
    EXPECT_GT(gm->dataJSON["ID"]["VILLAIN_GAUGE"].AsFloat(), 20.0f);
    const engine::Json saved = NextSave();
    EXPECT_FLOAT_EQ(saved["CharacterData"]["ID"]["HPRATIO"].AsFloat(), expectedRatio);
    ASSERT_EQ(saved["InvadedBuilding"]["INVADED"].Count(), 1u);
    EXPECT_EQ(saved["InvadedBuilding"]["INVADED"][0]["KEY"].AsString(), "99_99");
}

// A lost battle: the hero stands still in the enemies' reach until it falls; no victory after it.
TEST_F(BattleFlow, ALostBattleBringsTheHeroBackWithNoHp) {
    EnterBattle();
    MainBattleManager* battle = MainBattleManager::Instance();
    hero->unitData.health = 1.0f;
    const engine::GameObject* enemy = LivingEnemies().front()->gameObject;
    hero->transform().SetPosition(enemy->transform.Position());
    ASSERT_TRUE(world->RunUntil([&] { return flow->BattleOver(); }, 240.0f)) << "the hero never fell";
    EXPECT_TRUE(battle->isMissionEnd);
    KillAll();
    world->RunSeconds(0.5f);
    ASSERT_TRUE(BackInCity(30.0f));

    EXPECT_FALSE(battle->isEscape);
    EXPECT_EQ(Penalty(), "normal");
    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f);
    EXPECT_EQ(HeroStats::Instance()->finalStat.Get("healthNow"), 0.0f);
    EXPECT_EQ(gm->getCash + gm->getMaterial + gm->getCrystal, 0);
    EXPECT_EQ(EventManager::Instance().ListenerCount("mission_f"), 0u);
    EXPECT_EQ(NextSave()["CharacterData"]["ID"]["HPRATIO"].AsFloat(), 0.0f);
}

// Giving up: asked with game time stopped; yes skips the fall's wait, the hero cannot be hit any
// more, its HP share is kept (less than 1 HP counts as none), and nothing ends the battle again.
TEST_F(BattleFlow, GivingUpKeepsTheHpShareAndEndsAsADefeat) {
    EnterBattle([] { GameManager::Instance()->dataJSON["ID"]["VILLAIN_GAUGE"] = 20.0f; });
    MainBattleManager* battle = MainBattleManager::Instance();
    hero->unitData.health = 0.6f;
    const float expectedRatio = 0.6f / hero->unitData.health100;
    flow->PauseGame();
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    PopUpController* popup = PopUpController::Instance();
    popup->SelectNo();
    EXPECT_EQ(engine::Time::timeScale, battle->battleMapTimeScale);
    EXPECT_FALSE(flow->BattleOver());

    flow->PauseGame();
    popup->SelectYes();
    EXPECT_TRUE(battle->isEscape);
    EXPECT_FALSE(hero->hitboxCollider->ActiveSelf());
    KillAll();
    EventManager::Instance().Broadcast("DefeatMission");
    world->RunSeconds(5.0f);
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "MainBattle");
    ASSERT_TRUE(BackInCity(5.0f)) << "the defeat title lasts 5.5 s";

    EXPECT_TRUE(battle->isEscape);
    EXPECT_EQ(Penalty(), "normal");
    EXPECT_EQ(HeroStats::Instance()->finalStat.Get("healthNow"), 0.0f);
    EXPECT_FLOAT_EQ(GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat(), expectedRatio);
    EXPECT_FLOAT_EQ(GameManager::Instance()->dataJSON["ID"]["VILLAIN_GAUGE"].AsFloat(), 10.0f);
    EXPECT_FLOAT_EQ(NextSave()["CharacterData"]["ID"]["HPRATIO"].AsFloat(), expectedRatio);
}

// A won story battle: the boss's clear event, no loot, the mark left standing.
TEST_F(BattleFlow, AWonStoryBattleSendsTheBossClearEvent) {
    // Loot of the battle before, already offered in the city, is not offered again.
    EnterBattle([] { GameManager::Instance()->getCash = 50; });
    if (!AnalyticsManager::Instance()) AnalyticsManager::Create();
    MainBattleManager* battle = MainBattleManager::Instance();
    battle->isStoryBattle = true;
    auto& enemies = GameEventManager::Instance()->totalEnemyDic;
    enemies.insert(enemies.begin(), {"doctorBoss", 1});
    EventManager::Instance().Broadcast("CollectCash", 30);
    KillAll();
    world->RunSeconds(0.5f);
    EXPECT_TRUE(flow->BattleOver());
    EXPECT_EQ(Penalty(), "normal");
    EXPECT_EQ(GameManager::Instance()->getCash, 0);
    EXPECT_NE(AnalyticsLines().find("boss_1_clear"), std::string::npos);
    battle->isStoryBattle = false;
}

// The pause button and the way back both ask the give-up question (the back key asks to quit the game,
// as everywhere); once the battle is over the way back goes straight to the city.
TEST_F(BattleFlow, ThePauseButtonAndTheWayBackAskTheGiveUpQuestion) {
    EnterBattle();
    PopUpController* popup = PopUpController::Instance();
    std::string error;
    for (const char* control : {"UICamera/UI/UICanvas/BattleUI/btnPause", "BattleExitCanvas/TouchBtnBackToCity"}) {
        SCOPED_TRACE(control);
        ASSERT_TRUE(engine::TapUI(control, &error)) << error;
        world->RunFrames(2);
        EXPECT_TRUE(popup->nowPopupShowing);
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
        // A second tap while the question is up asks nothing more.
        const size_t open = popup->OpenPopups().size();
        engine::TapUI(control, &error);  // under the question's blocking layer, if it reaches anything
        world->RunFrames(2);
        EXPECT_EQ(popup->OpenPopups().size(), open);
        popup->SelectNo();
        EXPECT_FALSE(flow->BattleOver());
        world->RunSeconds(1.0f);  // the question closes
    }
    ASSERT_TRUE(engine::TapUI("BattleExitCanvas/TouchBtnBackToCity", &error)) << error;
    world->RunFrames(2);
    ASSERT_TRUE(popup->nowPopupShowing);
    popup->SelectYes();
    EXPECT_TRUE(MainBattleManager::Instance()->isEscape);
    ASSERT_TRUE(BackInCity(20.0f));
}
