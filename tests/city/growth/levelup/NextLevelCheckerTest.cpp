// The city level-up and the villain gauge, driven in the city scene: needs met or not, rewards and
// popup, the gauge after each kind of battle, the full gauge leading to the story battle.
#include "support/CityMapFixture.h"

#include "city/economy/CityEconomy.h"
#include "city/growth/NextLevelChecker.h"
#include "city/map/BattleLocationCalculator.h"
#include "city/map/VillainMark.h"
#include "combat/state/GameEventManager.h"
#include "core/events/EventManager.h"
#include "core/state/NewsQueue.h"
#include "engine/render/SpriteVisual.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

TEST(LevelTexts, GroupedValuesAndRatios) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case c : {Case{0, ""}, Case{7, "7"}, Case{400, "400"}, Case{1000, "1,000"}, Case{80000, "80,000"},
                         Case{1234567, "1,234,567"}})
        EXPECT_EQ(GroupedOrEmpty(c.value), c.text) << c.value;
    EXPECT_TRUE(NeedRatio(80, 100) >= kLevelRatioNeed);
    EXPECT_FALSE(NeedRatio(7999, 10000) >= kLevelRatioNeed);
    EXPECT_TRUE(NeedRatio(5, 0) >= kLevelRatioNeed);   // a demand of 0 is met by any supply
    EXPECT_FALSE(NeedRatio(0, 0) >= kLevelRatioNeed);  // and unmet without one
}

TEST(LevelTexts, GaugeGain) {
    struct Case {
        int enemies, level;
        float rank;
        bool boost;
        float gain;
    };
    for (const Case c : {Case{9, 0, 0.0f, false, 10.0f}, Case{30, 0, 0.0f, false, 10.0f}, Case{6, 1, 0.0f, false, 5.0f},
                         Case{12, 1, 0.5f, false, 5.0f}, Case{12, 1, 0.0f, true, 20.0f}, Case{0, 3, 0.0f, true, 0.0f}})
        EXPECT_FLOAT_EQ(VillainGaugeGain(c.enemies, c.level, c.rank, c.boost), c.gain) << c.enemies << " " << c.level;
}

class LevelUpScene : public CityMapTest {
protected:
    // The battle just set up had `count` enemies.
    static void BattleEnemies(int count) {
        ASSERT_NE(GameEventManager::Instance(), nullptr);
        GameEventManager::Instance()->totalEnemyDic = {{"drone", count / 2}, {"thug", count - count / 2}};
    }

    // The city entered, then its figures set so that every need of level `level` + 1 is met.
    NextLevelChecker* EnterReadyCity(int level, int clearBoss) {
        EnterCity();
        GameManager* gm = GameManager::Instance();
        gm->dataJSON["ID"]["CITY_LEVEL"] = level;
        gm->dataJSON["ID"]["CLEAR_BOSS"] = clearBoss;
        const size_t next = static_cast<size_t>(std::min(level + 1, 10));
        CityEconomy::Instance()->currentCityPopulation = kNeedPopul[next];
        BuildQueue::Instance()->totalBuilingCount = kNeedBuildingCount[next];
        CityEconomy::Instance()->peaceSupply = 80;
        CityEconomy::Instance()->peaceDemand = 100;
        CityEconomy::Instance()->safetySupply = 8;
        CityEconomy::Instance()->safetyDemand = 10;
        CityEconomy::Instance()->satisfactionFinal = 130;
        CityEconomy::Instance()->satisfactionAll = 100;
        return NextLevelChecker::Instance();
    }

    static engine::Json Player() { return GameManager::Instance()->dataJSON["ID"]; }
    static std::string SlotText(NextLevelChecker* checker, size_t slot) {
        return checker->boxLevelUpObj->Child(4)->Child(slot)->Child(1)->GetComponent<engine::Text>()->GetText();
    }
};

TEST_F(LevelUpScene, ACityThatMeetsEveryNeedRisesOneLevelWithItsRewards) {
    NextLevelChecker* checker = EnterReadyCity(0, 1);
    ASSERT_NE(checker, nullptr);
    GameManager* gm = GameManager::Instance();
    const int crystal = gm->nowCrystal, material = gm->nowMaterial;
    Player()["CONSTRUCTABLE"] = "w:s1_0:p1_0:r1_0";
    EventManager::Instance().Broadcast("checkEvent", std::string("population"));

    EXPECT_EQ(Player()["CITY_LEVEL"].AsInt(), 1);
    EXPECT_EQ(gm->nowCrystal, crystal + 50);
    EXPECT_EQ(gm->nowMaterial, material + 1000);
    EXPECT_EQ(Player()["CONSTRUCTABLE"].AsString(), "w:s1_0:p1_0:r1_0:q2_0");
    ASSERT_TRUE(checker->boxLevelUpObj);
    EXPECT_EQ(checker->boxLevelUpObj->Child(3)->GetComponent<engine::Text>()->GetText(), "1");
    EXPECT_EQ(SlotText(checker, 0), "도시 확장");
    EXPECT_EQ(SlotText(checker, 1), "50");
    EXPECT_EQ(SlotText(checker, 2), "1000");
    EXPECT_EQ(SlotText(checker, 3), BuildingCatalogue::Instance()->buildingScaleDic.at("q2_0")[0]);
    engine::GameObject* slots = checker->boxLevelUpObj->Child(4);
    EXPECT_EQ(slots->Child(1)->Child(0)->GetComponent<engine::Image>()->sprite, "Sprite/itemIcon/crystal");
    EXPECT_EQ(slots->Child(3)->GetComponent<engine::Image>()->sprite, "icon_q2_0");
    EXPECT_TRUE(slots->Child(3)->Child(1)->GetComponent<engine::Text>()->bold);
    // The next check shows level 2's needs; the boss of level 2 is not beaten, so the gauge is back.
    EXPECT_EQ(checker->textPopul->GetText(), "400 / 800");
    EXPECT_TRUE(checker->boxVillainGauge->ActiveSelf());
    EXPECT_FALSE(checker->iconBossClear->ActiveSelf());

    // Its close button takes the popup away.
    checker->boxLevelUpObj->Child(0)->GetComponent<engine::Button>()->OnClick().Invoke();
    world->RunFrames(1);
    EXPECT_FALSE(checker->boxLevelUpObj);

    // An even level pays research points; the special building already listed stays listed once.
    Player()["CLEAR_BOSS"] = 2;
    Player()["CONSTRUCTABLE"] = "w:b1_0:r1_0";
    CityEconomy::Instance()->currentCityPopulation = 800;
    BuildQueue::Instance()->totalBuilingCount = 60;
    const int points = gm->nowResearchPoint;
    checker->SetUIAndCheckReady();
    EXPECT_EQ(Player()["CITY_LEVEL"].AsInt(), 2);
    EXPECT_EQ(gm->nowResearchPoint, points + 2500);
    EXPECT_EQ(Player()["RESEARCH_POINT"].AsInt(), points + 2500);
    EXPECT_EQ(Player()["CONSTRUCTABLE"].AsString(), "w:b1_0:r1_0");
    EXPECT_EQ(SlotText(checker, 0), "2500");
}

// A saved city at level 0 that meets level 1's needs (400 people, 32 finished buildings, peace, safety
// and satisfaction at 0.8 or more, one boss beaten) rises to level 1 0.12 seconds after the city scene
// starts, with the popup of its rewards in their order: the wider city, 50 crystals, 1000 material and
// the neighbourhood park "q2_0".
TEST_F(LevelUpScene, ACityReadyAtItsStartRisesAfterATenthOfASecondWithThePopup) {
    // Eight villas of 50 people along a street, a large park among them, special buildings around.
    std::vector<PlacedTile> placed;
    for (int x = 18; x <= 33; ++x) placed.push_back({x, 15, "w0101"});
    for (int x = 18; x <= 25; ++x) placed.push_back({x, 14, "r2_0"});
    const char* specials[] = {"p1_0", "s1_0", "q1_0", "b1_0", "h1_0", "g1_0"};
    int next = 0;
    for (int x = 26; x <= 33; ++x) placed.push_back({x, 14, specials[next++ % 6]});
    for (int x = 18; x <= 33; ++x) placed.push_back({x, 16, x == 21 ? "q3_0" : specials[next++ % 6]});
    engine::Json map = MakeMap(30, 50, placed);
    for (const PlacedTile& tile : placed)
        if (tile.key[0] != 'w') map[std::to_string(tile.y)][std::to_string(tile.x)]["peace"] = 50;
    // The save of that city, as a run that starts in the city reads it.
    GameManager* gm = StartGame("");
    gm->mapDataJSON.Rebind(map.Clone());
    Player()["CITY_LEVEL"] = 0;
    Player()["CLEAR_BOSS"] = 1;
    Player()["TOTAL_POPULATION"] = 400;
    Player()["SAFETY"] = 1000;
    const std::string save = SaveDataController::SaveDocumentText();
    ReopenCity(save, 0.11f);
    gm = GameManager::Instance();
    ASSERT_EQ(CityEconomy::Instance()->currentCityPopulation, 400);
    ASSERT_EQ(BuildQueue::Instance()->CountAllBuildings(), 32);
    EXPECT_EQ(Player()["CITY_LEVEL"].AsInt(), 0);
    const int crystal = gm->nowCrystal, material = gm->nowMaterial;

    world->RunSeconds(0.05f);
    EXPECT_EQ(Player()["CITY_LEVEL"].AsInt(), 1);
    EXPECT_EQ(gm->nowCrystal, crystal + 50);
    EXPECT_EQ(gm->nowMaterial, material + 1000);
    const std::string unlocked = Player()["CONSTRUCTABLE"].AsString();
    EXPECT_TRUE(unlocked.ends_with(":q2_0")) << unlocked;  // the default buildings were unlocked before
    EXPECT_EQ(unlocked.find("q2_0"), unlocked.size() - 4) << unlocked;
    NextLevelChecker* checker = NextLevelChecker::Instance();
    ASSERT_TRUE(checker->boxLevelUpObj);
    EXPECT_EQ(checker->boxLevelUpObj->Child(3)->GetComponent<engine::Text>()->GetText(), "1");
    EXPECT_EQ(SlotText(checker, 0), "도시 확장");
    EXPECT_EQ(SlotText(checker, 1), "50");
    EXPECT_EQ(SlotText(checker, 2), "1000");
    EXPECT_EQ(SlotText(checker, 3), BuildingCatalogue::Instance()->buildingScaleDic.at("q2_0")[0]);
    // The HUD shows the new counters and writes them into the record.
    world->RunSeconds(1.5f);
    EXPECT_EQ(Player()["MATERIAL"].AsInt(), material + 1000);
    EXPECT_EQ(Player()["CRYSTAL"].AsInt(), crystal + 50);
}

TEST_F(LevelUpScene, ANeedNotMetOrTheLastLevelKeepsTheLevel) {
    struct Case {
        const char* what;
        int level, clearBoss, population, peaceSupply;
    };
    for (const Case c : {Case{"peace 0.7999", 0, 1, 400, 7999}, Case{"one person short", 0, 1, 399, 8000},
                         Case{"boss not beaten", 1, 1, 800, 8000}, Case{"level 9", 9, 10, 80000, 8000}}) {
        NextLevelChecker* checker = EnterReadyCity(c.level, c.clearBoss);
        CityEconomy* economy = CityEconomy::Instance();
        economy->currentCityPopulation = c.population;
        economy->peaceSupply = c.peaceSupply;
        economy->peaceDemand = 10000;
        checker->SetUIAndCheckReady();
        EXPECT_EQ(Player()["CITY_LEVEL"].AsInt(), c.level) << c.what;
        EXPECT_FALSE(checker->boxLevelUpObj) << c.what;
    }
    // Level 9 shows level 10's needs.
    NextLevelChecker* checker = NextLevelChecker::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    economy->currentCityPopulation = 0;
    economy->peaceSupply = 7999;
    checker->SetUIAndCheckReady();
    EXPECT_EQ(checker->textPopul->GetText(), "0 / 80,000");  // the city's own figure shows, 0 too
    EXPECT_EQ(checker->textBuildingCount->GetText(), "800 / 800");
    EXPECT_TRUE(checker->iconBuildingClear->ActiveSelf());
    EXPECT_FALSE(checker->iconPopulClear->ActiveSelf());
    EXPECT_TRUE(checker->iconBossClear->ActiveSelf());
    EXPECT_FALSE(checker->boxVillainGauge->ActiveSelf());
    EXPECT_EQ(checker->iconPeace->color, NextLevelChecker::SetIconColor(false));
    EXPECT_EQ(checker->iconSatis->color, NextLevelChecker::SetIconColor(true));
}

// Which battle was just fought: the story battle of a full gauge, a hero challenge or a city battle.
enum class Fight { Story, Challenge, Ordinary };

TEST_F(LevelUpScene, TheGaugeMovesAfterEachKindOfBattle) {
    struct Case {
        const char* what;
        float gauge, hpRatio;
        bool escape, stop, boost, moratorium;
        float afterGauge;
        int afterBoss, crystalGain;
        Fight fight = Fight::Story;
    };
    // At city level 1 with boss 1 beaten; 12 enemies are level 1's full gain of 10.
    for (const Case c : {Case{"clean win", 50, 1, false, false, false, false, 60, 1, 0},
                         Case{"capped", 95, 1, false, false, false, false, 100, 1, 0},
                         Case{"boosted", 50, 1, false, false, true, false, 70, 1, 0},
                         Case{"stopped", 50, 1, false, true, true, false, 50, 1, 0},
                         Case{"lost", 50, 0, false, false, false, false, 40, 1, 0},
                         Case{"lost near empty", 4, 0, false, false, false, false, 0, 1, 0},
                         Case{"escaped", 50, 1, true, false, false, false, 40, 1, 0},
                         Case{"boss beaten", 100, 0.5f, false, false, false, false, 0, 2, 100},
                         Case{"boss lost", 100, 0, false, false, false, false, 0, 1, 10},
                         Case{"boss escaped", 100, 1, true, false, false, false, 0, 1, 10},
                         Case{"moratorium", 100, 1, false, false, false, true, 0, 1, 10},
                         // At a full gauge only the story battle beats the boss; another battle won
                         // there pays 10 crystals and empties the gauge, as a boss battle not won.
                         Case{"challenge at full", 100, 1, false, false, false, false, 0, 1, 10, Fight::Challenge},
                         Case{"ordinary at full", 100, 1, false, false, false, false, 0, 1, 10, Fight::Ordinary},
                         Case{"challenge won", 50, 1, false, false, false, false, 60, 1, 0, Fight::Challenge}}) {
        NextLevelChecker* checker = EnterReadyCity(1, 1);
        BattleEnemies(12);
        GameManager* gm = GameManager::Instance();
        NewsQueue* news = NewsQueue::Instance();
        news->messageList.clear();
        Player()["VILLAIN_GAUGE"] = c.gauge;
        Player()["HPRATIO"] = c.hpRatio;
        MainBattleManager* battle = MainBattleManager::Instance();
        battle->isEscape = c.escape;
        battle->villainGaugeStop = c.stop;
        battle->villainGaugeBoost = c.boost;
        battle->isAfterTutorialMoratorium = c.moratorium;
        battle->isStoryBattle = c.fight == Fight::Story;
        battle->isBossBattle = c.fight == Fight::Story;
        battle->isChallengeBattle = c.fight == Fight::Challenge;
        battle->ratioRank = 0.0f;
        const int crystal = gm->nowCrystal;
        checker->CheckShowVillainGauge(true);
        EXPECT_FLOAT_EQ(Player()["VILLAIN_GAUGE"].AsFloat(), c.afterGauge) << c.what;
        EXPECT_EQ(Player()["CLEAR_BOSS"].AsInt(), c.afterBoss) << c.what;
        EXPECT_EQ(gm->nowCrystal, crystal + c.crystalGain) << c.what;
        ASSERT_EQ(news->messageList.size(), c.crystalGain > 0 ? 1u : 0u) << c.what;
        if (c.crystalGain == 100) {
            EXPECT_EQ(news->messageList.back(),
                      "인페르노 간부를 물리쳐서 <color=#ffD200ff>크리스탈 100</color>을 획득했습니다.");
        } else if (c.crystalGain == 10) {
            EXPECT_EQ(news->messageList.back(), "전투 보상으로 <color=#ffD200ff>크리스탈 10</color>을 획득했습니다.");
        }
    }
    // In the growth phase a battle leaves the gauge alone and the box stays hidden.
    NextLevelChecker* checker = EnterReadyCity(1, 2);
    Player()["VILLAIN_GAUGE"] = 30;
    checker->CheckShowVillainGauge(true);
    EXPECT_FLOAT_EQ(Player()["VILLAIN_GAUGE"].AsFloat(), 30.0f);
    EXPECT_FALSE(checker->boxVillainGauge->ActiveSelf());
}

TEST_F(LevelUpScene, AFullGaugeAfterABattleTurnsTheNextBattleIntoTheStoryBattle) {
    StartGame("");
    Player()["CITY_LEVEL"] = 1;
    Player()["CLEAR_BOSS"] = 1;
    Player()["VILLAIN_GAUGE"] = 95;
    Player()["HPRATIO"] = 1;
    if (!GameEventManager::Instance()) engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
    BattleEnemies(12);
    MainBattleManager::Instance()->isAfterBattle = true;
    EnterCity();
    NextLevelChecker* checker = NextLevelChecker::Instance();
    ASSERT_NE(checker, nullptr);
    world->RunSeconds(1.2f);
    EXPECT_FLOAT_EQ(Player()["VILLAIN_GAUGE"].AsFloat(), 100.0f);
    EXPECT_FLOAT_EQ(checker->gaugeRatio, 1.0f);
    EXPECT_EQ(checker->textGaugeValue->GetText(), "100.0 %");
    EXPECT_NEAR(checker->gaugeVillain->transform.localScale.x, 1.0f, 1e-4f);
    EXPECT_TRUE(checker->glowParticle->ActiveSelf());
    // The HUD's battle button asks the checker.
    ASSERT_TRUE(BattleLocationCalculator::bossBattleCheck);
    EXPECT_TRUE(BattleLocationCalculator::bossBattleCheck());
    EXPECT_TRUE(MainBattleManager::Instance()->isStoryBattle);
    EXPECT_TRUE(MainBattleManager::Instance()->isBossBattle);

    // A gauge below full leads to the choice of a battle location.
    Player()["VILLAIN_GAUGE"] = 42.5f;
    checker->SetVillainGauge(false);
    EXPECT_EQ(checker->textGaugeValue->GetText(), "42.5 %");
    EXPECT_FALSE(checker->glowParticle->ActiveSelf());
    EXPECT_FALSE(checker->CheckBossBattle());
    EXPECT_FALSE(MainBattleManager::Instance()->isStoryBattle);
    // The tutorial shows it full whatever the record says.
    checker->SetVillainGauge(true);
    EXPECT_TRUE(checker->CheckBossBattle());

    // The next boss's name comes from the story-event rows; past the last boss there is none.
    GameEventManager::Instance()->storyEventList = {
        {"num", "key", "name"}, {"1", "doctorBoss", "닥터"}, {"2", "twinBoss", "쌍둥이"}};
    checker->SetUIAndCheckReady();
    EXPECT_EQ(checker->textBossName->GetText(), "쌍둥이");
    EXPECT_EQ(NextLevelChecker::SetBossName(11), "");
    EXPECT_EQ(NextLevelChecker::SetBossName(5), "");  // a short table
}

TEST_F(LevelUpScene, TheVillainMarkPulsesWithTheAdditiveSpriteAtTwiceTheMainAlpha) {
    engine::GameObject* mark = engine::GameObject::Create("VillainMark");
    auto* mainSprite = engine::GameObject::Create("main", mark)->AddComponent<engine::SpriteVisual>();
    auto* additiveSprite = engine::GameObject::Create("additive", mark)->AddComponent<engine::SpriteVisual>();
    auto* blink = mark->AddComponent<BlinkVillainMark>();
    blink->main = mainSprite;
    blink->additive = additiveSprite;
    world->RunFrames(3);
    EXPECT_LT(mainSprite->Alpha(), 0.05f);
    EXPECT_LT(additiveSprite->Alpha(), 0.1f);
    struct Case {
        float seconds, mainAlpha;
    };
    for (const Case c : {Case{3.0f, 0.5f}, Case{3.0f, 0.15f}, Case{3.0f, 0.5f}}) {
        world->RunSeconds(c.seconds);
        EXPECT_NEAR(mainSprite->Alpha(), c.mainAlpha, 0.03f);
        EXPECT_NEAR(additiveSprite->Alpha(), 2.0f * c.mainAlpha, 0.06f);
    }
}
