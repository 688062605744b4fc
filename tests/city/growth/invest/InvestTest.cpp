// Investment of battle loot: the offer's figures, the split over the sectors, the thresholds and the
// automatic builds, the sector levels, and the offer after a battle banking or investing the loot.
#include "app/GameScenes.h"
#include "support/CityMapFixture.h"

#include <algorithm>
#include <set>

#include "city/economy/CityEconomy.h"
#include "city/growth/InvestController.h"
#include "city/growth/InvestLocationFinder.h"
#include "city/ui/AskInvestment.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/PopUpController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITap.h"

TEST(Investment, OfferSplitThresholdAndLevels) {
    EXPECT_EQ(InvestMaterialOf(1000, 200, 3), 396);
    EXPECT_EQ(InvestMaterialOf(5, 0, 0), 0);  // 0.5 cash rounds to the even 0
    EXPECT_EQ(InvestShares({1, 2, 0, 3}, 396), (std::array<int, 4>{15, 76, 0, 305}));
    EXPECT_EQ(InvestShares({0, 0, 0, 0}, 396), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(InvestThreshold(1, 1, 4), 26);
    EXPECT_EQ(InvestThreshold(3, 3, 2), 236);
    EXPECT_EQ(InvestThreshold(0, 1, 9), 10);
    struct Case {
        int sector;
        std::vector<int> levels;
    };
    for (const Case& c : {Case{0, {1, 0, 1}}, Case{2, {1, 2, 3, 0, 1}}}) {
        int level = 0;
        for (int expected : c.levels) {
            level = NextInvestLevel(c.sector, level);
            EXPECT_EQ(level, expected) << c.sector;
        }
    }
    EXPECT_STREQ(InvestName(0, 1), "도로");
    EXPECT_STREQ(InvestName(3, 0), "공업");
}

class InvestScene : public CityMapTest {
protected:
    static AskInvestment* Ask() {
        return LocalMapUIViewController::Instance()
            ->gameObject->FindChild("AskInvestment")
            ->GetComponent<AskInvestment>();
    }
    static InvestController* Page() {
        return LocalMapUIViewController::Instance()->investPageObj->GetComponent<InvestController>();
    }
    static void SetLevels(std::array<int, 4> levels) {
        auto& prefs = engine::Platform::Get().prefs;
        for (size_t s = 0; s < 4; ++s) prefs.SetInt(kInvestPrefKeys[s], levels[s]);
    }
    // A new game coming back from a battle with this loot and hero HP ratio.
    GameManager* ReturnFromBattle(int cash, int material, int crystal, float hpRatio, bool escape) {
        StartGame("");
        GameManager* gm = GameManager::Instance();
        gm->getCash = cash;
        gm->getMaterial = material;
        gm->getCrystal = crystal;
        gm->dataJSON["ID"]["HPRATIO"] = hpRatio;
        MainBattleManager::Instance()->isAfterBattle = true;
        MainBattleManager::Instance()->isEscape = escape;
        EnterCity();
        return gm;
    }
};

TEST_F(InvestScene, TheOfferComesOnlyAfterABattleFoughtToItsEndWithLootAndBankingCreditsIt) {
    struct Case {
        int cash;
        float hp;
        bool escape;
        bool offered;
    };
    for (const Case c : {Case{1000, 0.5f, false, true}, Case{1000, 0.0f, false, false}, Case{1000, 0.5f, true, false},
                         Case{0, 0.5f, false, false}}) {
        NewRun(true);
        RegisterCityScenes();
        GameManager* gm = ReturnFromBattle(c.cash, c.cash > 0 ? 200 : 0, c.cash > 0 ? 3 : 0, c.hp, c.escape);
        const int gold = gm->nowGold;
        const int material = gm->nowMaterial;
        ASSERT_NE(Ask()->popup, nullptr);
        EXPECT_EQ(Ask()->popup->ActiveSelf(), c.offered) << c.cash << " " << c.hp << " " << c.escape;
        if (!c.offered) {
            world->RunSeconds(1.0f);
            EXPECT_EQ(gm->nowGold, gold);  // the loot is not credited without the offer
            continue;
        }
        EXPECT_EQ(Ask()->investMat, 396);
        EXPECT_EQ(Ask()->textInvestment->GetText(), "396");
        EXPECT_TRUE(gm->blockCityScroll);
        engine::TapUI("UICanvas/AskInvestment/BoxInvestment/SaveMoney");
        world->RunFrames(2);
        EXPECT_FALSE(Ask()->popup->ActiveSelf());
        EXPECT_EQ(gm->nowGold, gold + 1000);
        EXPECT_EQ(gm->nowMaterial, material + 200);
        EXPECT_EQ(gm->dataJSON["ID"]["CASH"].AsInt(), gold + 1000);
    }
}

// A slow first city frame (0.2 s, past the city's 0.1 s late step that clears the after-battle flag)
// still brings the offer: the loot is never lost.
TEST_F(InvestScene, ASlowFirstCityFrameStillOffersTheLoot) {
    StartGame("");
    GameManager* gm = GameManager::Instance();
    gm->getCash = 1000;
    gm->getMaterial = 200;
    gm->getCrystal = 3;
    gm->dataJSON["ID"]["HPRATIO"] = 0.5f;
    MainBattleManager::Instance()->isAfterBattle = true;
    MainBattleManager::Instance()->isEscape = false;
    world->LoadSceneNow("LocalMap");
    world->RunFrames(1);
    world->RunFrames(1, 0.2f);  // the city's first frame after its start
    world->RunFrames(2);
    EXPECT_FALSE(MainBattleManager::Instance()->isAfterBattle);  // the late step ran
    ASSERT_NE(Ask()->popup, nullptr);
    EXPECT_TRUE(Ask()->popup->ActiveSelf());
    EXPECT_EQ(Ask()->investMat, 396);
}

TEST_F(InvestScene, InvestedMaterialFillsTheStoresAndEachFullStoreQueuesABuildingOfItsSector) {
    GameManager* gm = ReturnFromBattle(0, 80, 0, 1.0f, false);
    gm->dataJSON["ID"]["CITY_LEVEL"] = 4;
    CityEconomy::Instance()->buildPower = 1000;
    gm->dataJSON["INVEST_MAT"]["INFRA"] = 0;
    gm->dataJSON["INVEST_MAT"]["RESI"] = 0;
    gm->dataJSON["INVEST_MAT"]["COMM"] = 0;
    gm->dataJSON["INVEST_MAT"]["INDU"] = 0;
    SetLevels({0, 1, 0, 0});
    const size_t queued = gm->buildQueue["BUILDQUEUE"].Count();
    const int material = gm->nowMaterial;
    ASSERT_TRUE(Page()->GetInvestment(80));
    // Threshold 10 + 4 x 4 = 26: three houses start and 2 stay in the store.
    EXPECT_EQ(gm->dataJSON["INVEST_MAT"]["RESI"].AsInt(), 2);
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    ASSERT_EQ(queue.Count(), queued + 3);
    for (size_t i = queued; i < queue.Count(); ++i) EXPECT_EQ(queue[i]["KEY"].AsString().substr(0, 2), "r1");
    EXPECT_EQ(gm->nowMaterial, material);  // the city's own builds charge no material

    // With no free build power the store keeps its material for the next investment.
    CityEconomy::Instance()->buildPower = 0;
    ASSERT_TRUE(Page()->GetInvestment(30));
    EXPECT_EQ(gm->dataJSON["INVEST_MAT"]["RESI"].AsInt(), 32);
    EXPECT_EQ(gm->buildQueue["BUILDQUEUE"].Count(), queued + 3);
}

TEST_F(InvestScene, InvestingWithEverySectorStoppedTellsSoAndBanksTheLoot) {
    GameManager* gm = ReturnFromBattle(1000, 200, 3, 1.0f, false);
    Page()->CheckJSON();
    SetLevels({0, 0, 0, 0});
    const int gold = gm->nowGold;
    const int crystal = gm->nowCrystal;
    Ask()->Invest();
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->message, "투자 대상이 없습니다.");
    EXPECT_EQ(gm->nowGold, gold + 1000);
    EXPECT_EQ(gm->nowCrystal, crystal + 3);
    EXPECT_FALSE(Ask()->popup->ActiveSelf());
}

TEST_F(InvestScene, TheSectorButtonsCycleTheLevelsAndShowTheirTargets) {
    EnterCity();
    // The page opens from its button on the map's side.
    ASSERT_TRUE(engine::TapUI("UICanvas/sideUI/TouchBtnInvestPage"));
    world->RunFrames(2);
    InvestController* page = Page();
    ASSERT_TRUE(page->gameObject->ActiveInHierarchy());
    // A new game starts every sector at level 1.
    EXPECT_EQ(page->investAffiArr, (std::array<int, 4>{1, 1, 1, 1}));
    const auto text = [page](int s, const char* child) {
        return page->btnInvestArr[static_cast<size_t>(s)]->FindChild(child)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(text(1, "textInvestName"), "소형 주거");
    engine::TapUI("UICanvas/InvestPage/ChangeInvestlevel0");
    world->RunFrames(2);
    EXPECT_EQ(page->investAffiArr[0], 0);
    EXPECT_EQ(engine::Platform::Get().prefs.GetInt("infraInvest"), 0);
    EXPECT_EQ(text(0, "textInvestStatus"), "<color=#898989>투자 중단</color>");
    EXPECT_EQ(text(0, "textTargeInvest"), "200");  // a stopped sector at city level 0 shows 200
    for (int i = 0; i < 3; ++i) page->ChangeInvestlevel(2);
    EXPECT_EQ(page->investAffiArr[2], 0);
    EXPECT_EQ(text(2, "textInvestName"), "상업");
}

TEST_F(InvestScene, ALargeSectorFallsBackToTheSizesUnlocked) {
    EnterCity();
    GameManager* gm = GameManager::Instance();
    InvestLocationFinder* finder = Page()->investLocationFinder.Get();
    struct Case {
        const char* unlocked;
        const char* key;
    };
    for (const Case c : {Case{"r1_0", "r1_0"}, Case{"r1_0:r2_0", "r2_0"}, Case{"r1_0:r2_0:r3_0", "r3_0"}}) {
        gm->dataJSON["ID"]["CONSTRUCTABLE"] = c.unlocked;
        finder->SplitContructableBuilding();
        EXPECT_EQ(finder->SelectBuiling("r", 3), c.key) << c.unlocked;
    }
    EXPECT_EQ(finder->SelectBuiling("infra", 1), "w");
    EXPECT_EQ(finder->SelectBuiling("infra", 2), "");
    EXPECT_EQ(finder->SelectBuiling("x", 1), "");
}

TEST_F(InvestScene, InvestingGivesUpTheCashAndCrystalsForMaterialInTheSectors) {
    GameManager* gm = ReturnFromBattle(1000, 200, 3, 1.0f, false);
    ASSERT_TRUE(Ask()->popup->ActiveSelf());
    CityEconomy::Instance()->buildPower = 0;  // nothing can start: the stores keep all of it
    const int gold = gm->nowGold;
    const int material = gm->nowMaterial;
    const int crystal = gm->nowCrystal;
    engine::TapUI("UICanvas/AskInvestment/BoxInvestment/Invest");
    world->RunFrames(2);
    EXPECT_FALSE(Ask()->popup->ActiveSelf());
    EXPECT_EQ(gm->nowGold, gold);
    EXPECT_EQ(gm->nowMaterial, material);
    EXPECT_EQ(gm->nowCrystal, crystal);
    // The material icons fly out and then away to the counter.
    engine::GameObject* icons = engine::Camera::main()->gameObject->FindChild("InvestEffect/matGroup");
    ASSERT_NE(icons, nullptr);
    world->RunSeconds(0.5f);
    EXPECT_TRUE(icons->Child(0)->ActiveSelf());
    world->RunSeconds(2.0f);
    for (const auto& icon : icons->Children()) EXPECT_FALSE(icon->ActiveSelf());
    // Every sector at level 1 (base need 10 each): a quarter of 396 each.
    const engine::Json stores = gm->dataJSON["INVEST_MAT"];
    for (const char* sector : {"INFRA", "RESI", "COMM", "INDU"}) EXPECT_EQ(stores[sector].AsInt(), 99) << sector;
}

// Where the city builds a sector's building: among the ground where a building may stand, inside the
// open area, never on a road end (the list "ewSt"), in the best band of satisfaction + 50 that holds a
// tile (75 or more, 50, 25, below).
TEST_F(InvestScene, TheCityBuildsInTheBestSatisfactionBandInsideTheOpenAreaAwayFromRoadEnds) {
    // A street of row 15 in the open area of level 0 (columns 20..30, rows 10..20), its two road ends
    // at columns 20 and 30; a road outside the open area at row 5.
    std::vector<PlacedTile> placed;
    for (int x = 21; x <= 29; ++x) placed.push_back({x, 15, "w0101"});
    placed.push_back({5, 5, "w0101"});
    const engine::Json map = MakeMap(30, 50, placed);
    EnterCity(&map, 0);
    InvestLocationFinder* finder = Page()->investLocationFinder.Get();
    ASSERT_TRUE(Listed("ewSt", 30, 15));
    ASSERT_TRUE(Listed("e", 30, 15));
    ASSERT_TRUE(Listed("e", 5, 4));
    const auto setSatis = [](int x, int y, int satis) { Gts(x, y)->rSatis = satis; };
    struct Case {
        const char* what;
        std::vector<std::pair<glm::ivec2, int>> satis;  // on top of -40 (band 10) everywhere
        std::vector<glm::ivec2> choices;                // empty: any tile beside the street
    };
    const glm::ivec2 a{22, 14}, b{24, 16}, c{27, 14};
    for (const Case& test : std::vector<Case>{
             {"75 or more", {{a, 30}, {b, 0}}, {a}},
             {"50 before 25", {{a, -10}, {b, 0}}, {b}},
             {"one band, either tile", {{a, -10}, {b, -20}, {c, -30}}, {a, b}},
             {"exactly 25 is the 25 band", {{a, -25}, {b, -26}}, {a}},
             {"all below 25", {}, {}},
         }) {
        finder->SplitContructableBuilding();
        LocalMapLoader::Instance()->ForEachTile(
            [&](engine::GameObject* tile) { tile->GetComponent<GeneralTileScript>()->rSatis = -40; });
        // Far better ground that is never chosen: a road end, and ground outside the open area.
        setSatis(30, 15, 50);
        setSatis(20, 15, 50);
        setSatis(5, 4, 50);
        setSatis(5, 6, 50);
        for (const auto& [at, satis] : test.satis) setSatis(at.x, at.y, satis);
        engine::GameObject* tile = finder->SelectBuildTile("r");
        ASSERT_NE(tile, nullptr) << test.what;
        const glm::ivec2 at{tile->GetComponent<GeneralTileScript>()->posX,
                            tile->GetComponent<GeneralTileScript>()->posY};
        if (test.choices.empty()) {
            EXPECT_TRUE((at.y == 14 || at.y == 16) && at.x >= 21 && at.x <= 29) << test.what;
        } else {
            EXPECT_NE(std::find(test.choices.begin(), test.choices.end(), at), test.choices.end())
                << test.what << ": (" << at.x << ", " << at.y << ")";
        }
    }
}

// One investment that pays for several buildings puts each on a tile of its own; the road sector lays
// a road where one may go beside the roads, inside the open area.
TEST_F(InvestScene, SeveralBuildsLandOnDifferentTilesAndTheRoadSectorLaysARoad) {
    std::vector<PlacedTile> placed;
    for (int x = 21; x <= 29; ++x) placed.push_back({x, 15, "w0101"});
    const engine::Json map = MakeMap(30, 50, placed);
    EnterCity(&map, 0);
    GameManager* gm = GameManager::Instance();
    CityEconomy::Instance()->buildPower = 1000;
    for (const char* sector : {"INFRA", "RESI", "COMM", "INDU"}) gm->dataJSON["INVEST_MAT"][sector] = 0;
    SetLevels({0, 1, 0, 0});
    ASSERT_TRUE(Page()->GetInvestment(100));  // threshold 10 at level 0: ten houses
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    ASSERT_EQ(queue.Count(), 10u);
    std::set<std::pair<int, int>> places;
    for (size_t i = 0; i < queue.Count(); ++i) {
        EXPECT_EQ(queue[i]["KEY"].AsString().substr(0, 2), "r1");
        places.insert({queue[i]["LOCATION_X"].AsInt(), queue[i]["LOCATION_Y"].AsInt()});
    }
    EXPECT_EQ(places.size(), 10u);

    // The road sector: a road site on ground beside the street, inside the open area.
    SetLevels({1, 0, 0, 0});
    ASSERT_TRUE(Page()->GetInvestment(10));
    ASSERT_EQ(queue.Count(), 11u);
    const engine::Json road = queue[10];
    EXPECT_EQ(road["KEY"].AsString(), "w");
    const int x = road["LOCATION_X"].AsInt(), y = road["LOCATION_Y"].AsInt();
    EXPECT_TRUE(LocalMapLoader::Instance()->openArea.Contains(x, y)) << x << ", " << y;
    EXPECT_EQ(Gts(x, y)->tileType, "W0000");
    EXPECT_EQ(road["TIME"].AsInt(), 100);  // the road's 10 material x 10 seconds
    EXPECT_EQ(places.count({x, y}), 0u);
}
