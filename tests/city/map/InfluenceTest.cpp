// Buildings' influence over their square, the hourly peace and experience step, collapse, the
// automatic upgrade, the daily safety loss, and a city that loads, saves and loads unchanged.
#include "support/CityMapFixture.h"

#include "city/economy/CityEconomy.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"

namespace {

// The three satisfaction values of one tile, read together so that a test can compare them or
// subtract another tile's share.
struct Satis {
    int r, c, i;
};

// Copies the values as they stand now; a later change to the tile does not reach the copy.
Satis SatisOf(GeneralTileScript* tile) { return {tile->rSatis, tile->cSatis, tile->iSatis}; }

}  // namespace

// Visits every tile and sorts it by its distance from the two houses. The houses are far enough
// apart that their squares never overlap, so each tile shows the influence of one house at most.
TEST_F(CityMapTest, AHouseGivesItsSquareSatisfactionInTheMiddleAndAtACorner) {
    const engine::Json map = MakeMap(30, 50, {{10, 10, "r1_0"}, {0, 0, "r1_0"}});
    EnterCity(&map);
    int middle = 0;
    int corner = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            const Satis s = SatisOf(Gts(x, y));
            // The square reaches two tiles each way. The house's own tile is left out because a
            // house gives itself nothing, so that tile falls to the last branch, which expects
            // zero.
            const bool nearMiddle = std::abs(x - 10) <= 2 && std::abs(y - 10) <= 2 && !(x == 10 && y == 10);
            const bool nearCorner = x <= 2 && y <= 2 && !(x == 0 && y == 0);
            if (nearMiddle) {
                ++middle;
                EXPECT_EQ(s.r, 1);
                EXPECT_EQ(s.c, 5);
                EXPECT_EQ(s.i, -1);
            } else if (nearCorner) {
                ++corner;
                EXPECT_EQ(s.c, 5);
            } else {
                EXPECT_EQ(s.r, 0) << x << "," << y;
                EXPECT_EQ(s.c, 0) << x << "," << y;
            }
        }
    // The counts prove that both branches were reached: 5 x 5 less the house is 24, and at the
    // corner only 3 x 3 less the house, 8, lies on the map.
    EXPECT_EQ(middle, 24);
    EXPECT_EQ(corner, 8);
}

TEST_F(CityMapTest, InfluenceOfTheTableAndItsRemovalRestoreTheSquareExactly) {
    struct Case {
        const char* key;
        Satis satis;
        int peace;
        int reach;
    };
    for (const Case& c : std::vector<Case>{{"r3_2", {0, 20, 10}, 0, 2},
                                           {"c2_1", {10, -2, 2}, 0, 2},
                                           {"i1_0", {-5, -1, 5}, 0, 2},
                                           {"q3_0", {50, 0, 0}, 0, 2},
                                           {"b2_0", {0, 50, 0}, 0, 2},
                                           {"h1_0", {0, 0, 20}, 0, 2},
                                           {"g1_0", {0, 0, 0}, 10, 2},
                                           {"g2_0:90", {0, 0, 0}, 30, 3}}) {
        // The r1_1 house two columns to the right receives the peace under test, but it also
        // spreads its own 1, 5 and -1. The checks below have to take that share out.
        const engine::Json map = MakeMap(20, 20, {{10, 10, c.key}, {12, 10, "r1_1"}});
        EnterCity(&map);
        // With reach 2 this is (12, 8), still inside the house's square, so the house's 5 is
        // subtracted below. With reach 3 it is (13, 7), three rows from the house, and nothing is
        // subtracted.
        GeneralTileScript* inside = Gts(10 + c.reach, 10 - c.reach);
        GeneralTileScript* outside = Gts(10 + c.reach + 1, 10);
        // Column 14 is four away from the building under test and two from the house, so only the
        // house reaches it.
        const Satis houseOnly = SatisOf(Gts(14, 10));  // what the other house gives there
        EXPECT_EQ(inside->cSatis - (c.reach == 2 ? 5 : 0), c.satis.c) << c.key;
        EXPECT_EQ(outside->rSatis - houseOnly.r, 0) << c.key;
        // (10, 12) is a corner of both squares, so the two influences add up: for c2_1 the r value
        // is 10 + 1 and the i value is 2 - 1.
        EXPECT_EQ(Gts(10, 12)->rSatis, c.satis.r + 1) << c.key;
        EXPECT_EQ(Gts(10, 12)->iSatis, c.satis.i - 1) << c.key;
        EXPECT_EQ(Gts(12, 10)->buildingPeace, c.peace) << c.key;  // the other house's live peace

        // Passing true withdraws what the building gave. Only the house's 1, 5 and -1 may remain,
        // so the removal has to subtract exactly what the load added.
        Building(10, 10)->AffectOtherTile(true);
        EXPECT_EQ(Gts(10, 12)->rSatis, 1) << c.key;
        EXPECT_EQ(Gts(10, 12)->cSatis, 5) << c.key;
        EXPECT_EQ(Gts(10, 12)->iSatis, -1) << c.key;
        EXPECT_EQ(Gts(12, 10)->buildingPeace, 0) << c.key;
        // The influence share is kept apart from the live peace and must return to zero along with
        // it, or later saves would work from a wrong share.
        EXPECT_EQ(Gts(12, 10)->peaceFromInfluence, 0) << c.key;
    }
}

TEST_F(CityMapTest, HourlyStepMovesPeaceAndExperienceBySatisfaction) {
    struct Case {
        int satis;
        bool invaded;
        int peaceChange;
        int expChange;
    };
    const engine::Json map = MakeMap(10, 10, {{5, 5, "r1_0"}});
    // The cases sit on both sides of each threshold: -25 costs 1 and -26 costs 2, while 24 earns 1
    // experience and 25 earns 2. An invasion takes 3 more peace on top of the satisfaction loss,
    // so -30 gives -2 - 3 = -5, and leaves the experience loss at 2.
    for (const Case& c : std::vector<Case>{{-25, false, -1, -1},
                                           {-26, false, -2, -2},
                                           {0, false, 0, 1},
                                           {25, false, 0, 2},
                                           {24, false, 0, 1},
                                           {-1, false, -1, -1},
                                           {-30, true, -5, -2}}) {
        EnterCity(&map);
        GeneralTileScript* tile = Gts(5, 5);
        // Set after EnterCity, because loading the city works these values out itself. The
        // starting 10 and 100 leave room for the losses, so no limit hides a wrong step.
        tile->rSatis = c.satis;
        tile->buildingPeace = 10;
        tile->exp = 100;
        Building(5, 5)->nowInvasion = c.invaded;
        // True with 1 runs one hourly step; the daily test below passes false and a number of
        // days.
        CityTileLists::Instance()->ChangeAllBuildingPeace(true, 1);
        EXPECT_EQ(tile->buildingPeace, 10 + c.peaceChange) << c.satis;
        EXPECT_EQ(tile->exp, 100 + c.expChange) << c.satis;
        // No neighbour gives peace on this map, so the record and the live value stay equal. With
        // influence they differ, as the reload test at the end shows.
        EXPECT_EQ(Record(5, 5)["peace"], 10 + c.peaceChange);
        EXPECT_EQ(Record(5, 5)["exp"], 100 + c.expChange);
    }
    // An invaded special building loses 3 and gains no experience; experience never goes below 0.
    const engine::Json special = MakeMap(10, 10, {{5, 5, "q1_0"}, {1, 1, "r1_0"}});
    EnterCity(&special);
    Building(5, 5)->nowInvasion = true;
    Gts(1, 1)->rSatis = -30;
    CityTileLists::Instance()->ChangeAllBuildingPeace(true, 1);
    EXPECT_EQ(Gts(5, 5)->buildingPeace, -3);
    EXPECT_EQ(Gts(5, 5)->exp, 0);
    EXPECT_EQ(Gts(1, 1)->exp, 0);
}

TEST_F(CityMapTest, PeaceAtMinusFiftyCollapsesTheBuildingWithOneNewsLine) {
    engine::Json map = MakeMap(10, 10, {{2, 2, "r1_0"}, {6, 6, "c1_0"}, {8, 2, "i1_0"}});
    // Both buildings land exactly on -50: -48 loses 2 at satisfaction -30, and -49 loses 1 at -10.
    // The i1_0 building only falls from 0 to -1 and has to survive.
    map["2"]["2"]["peace"] = -48;
    map["6"]["6"]["peace"] = -49;
    EnterCity(&map);
    // Each building is judged by the satisfaction of its own class, so the three tiles need three
    // different fields set.
    Gts(2, 2)->rSatis = -30;
    Gts(6, 6)->cSatis = -10;
    Gts(8, 2)->iSatis = -10;
    // Cleared so that the count below sees only the news of this step.
    NewsQueue::Instance()->messageList.clear();
    CityTileLists::Instance()->ChangeAllBuildingPeace(true, 1);
    world->RunFrames(1);
    EXPECT_EQ(Gts(2, 2)->tileType, "edestroy");
    EXPECT_EQ(Gts(6, 6)->tileType, "edestroy");
    EXPECT_EQ(Record(2, 2)["tileType"], "edestroy");
    // The record keeps the former key because the tile itself now says only edestroy; the refund
    // is worked out from it.
    EXPECT_EQ(Record(2, 2)["oldTileKey"], "r1_0");
    EXPECT_EQ(Building(2, 2), nullptr);
    EXPECT_NE(Tile(2, 2)->GetComponent<EmptyTileScript>(), nullptr);
    EXPECT_NE(Building(8, 2), nullptr);
    // Two buildings collapse in the same step, yet the line may appear only once.
    EXPECT_EQ(std::count(NewsQueue::Instance()->messageList.begin(), NewsQueue::Instance()->messageList.end(),
                         std::string(kCollapseNews)),
              1);
    // The ruin is cleared for 40 % to 49 % of the house's material.
    const int material = BuildingCatalogue::Instance()->FindBuilding("r1_0")->material;
    const int refund = Gts(2, 2)->ChangeThisTileToEmptyTile();
    // Integer division rounds both bounds down, and the extra 1 allows for a refund rounded up. A
    // material of 99 gives 39 to 49.
    EXPECT_GE(refund, material * 40 / 100);
    EXPECT_LE(refund, material * 49 / 100 + 1);
    EXPECT_EQ(Gts(2, 2)->tileType.substr(0, 3), "e0_");
    // An old key the catalogue lacks gives nothing back but still leaves ground.
    Record(6, 6)["oldTileKey"] = "zz1_0";
    engine::Log::Clear();
    EXPECT_EQ(Gts(6, 6)->ChangeThisTileToEmptyTile(), 0);
    EXPECT_TRUE(engine::Log::Contains("철거 건물 회수 key를 찾을 수 없음"));
    EXPECT_EQ(Record(6, 6)["tileType"].get<std::string>().substr(0, 3), "e0_");
}

TEST_F(CityMapTest, ExperienceAtTheLimitQueuesTheNextSizeForFree) {
    engine::Json map = MakeMap(10, 10, {{5, 5, "r1_0"}, {2, 2, "r3_0"}});
    // The first house goes from 299 to 300 and reaches its limit. The second would go from 999 to
    // 1001, because satisfaction 30 earns 2.
    map["5"]["5"]["exp"] = 299;
    map["2"]["2"]["exp"] = 999;
    EnterCity(&map);
    const int material = GameManager::Instance()->nowMaterial;
    Gts(5, 5)->rSatis = 10;
    Gts(2, 2)->rSatis = 30;
    CityTileLists::Instance()->ChangeAllBuildingPeace(true, 1);
    engine::Json queue = GameManager::Instance()->buildQueue["BUILDQUEUE"];
    // One entry only: the size 3 house must queue nothing.
    ASSERT_EQ(queue.Count(), 1u);
    EXPECT_EQ(queue[0]["KEY"].AsString(), "r2_0");
    EXPECT_EQ(queue[0]["TIME"].AsInt(), 1200);
    EXPECT_EQ(queue[0]["BUILDPOWER"].AsInt(), 0);
    EXPECT_FLOAT_EQ(queue[0]["LOCATION_X"].AsFloat(), 5.0f);
    // The upgrade uses neither build power nor material, unlike a construction ordered by the
    // player.
    EXPECT_EQ(GameManager::Instance()->nowMaterial, material);
    EXPECT_EQ(Gts(5, 5)->exp, 0);
    EXPECT_EQ(Record(5, 5)["exp"], 0);
    // The tile takes the new key at once, with the default rotation of 180 as its suffix, while
    // the construction is still running.
    EXPECT_EQ(Gts(5, 5)->tileType, "r2_0:180");
    EXPECT_TRUE(Tile(5, 5)->GetComponent<ConstructionTileScript>()->nowConst);
    // The larger house's influence stands in place of the smaller one's.
    EXPECT_EQ(Gts(5, 7)->cSatis, 10);
    // Size 3 stays at its limit.
    EXPECT_EQ(Gts(2, 2)->exp, 1000);
}

TEST_F(CityMapTest, DailySafetyLossFollowsTheSafetyRatio) {
    struct Case {
        int supply;
        int demand;
        int days;
        int startPeace;
        int endPeace;
    };
    const engine::Json map = MakeMap(10, 10, {{5, 5, "r1_0"}});
    // At 30 % a day costs 1 peace and at 20 % it costs 2, so two days give -2 and -4; 60 % costs
    // nothing. From -48 the loss stops at -49, short of the -50 at which the hourly step collapses
    // a building. Zero demand has no ratio and leaves peace alone.
    for (const Case& c : std::vector<Case>{
             {30, 100, 2, 0, -2}, {20, 100, 2, 0, -4}, {60, 100, 2, 0, 0}, {10, 100, 1, -48, -49}, {0, 0, 3, 5, 5}}) {
        EnterCity(&map);
        CityEconomy::Instance()->safetySupply = c.supply;
        CityEconomy::Instance()->safetyDemand = c.demand;
        Gts(5, 5)->buildingPeace = c.startPeace;
        CityTileLists::Instance()->ChangeAllBuildingPeace(false, c.days);
        EXPECT_EQ(Gts(5, 5)->buildingPeace, c.endPeace) << c.supply << "/" << c.demand;
        EXPECT_EQ(Record(5, 5)["peace"], c.endPeace);
        EXPECT_NE(Building(5, 5), nullptr);
    }
}

TEST_F(CityMapTest, EnteringTheCityAgainChangesNoSavedFigure) {
    // Houses beside peace-giving buildings, a road and a site: everything spread again at each load.
    engine::Json map = MakeMap(30, 50,
                               {{20, 12, "g2_0"},
                                {22, 12, "r1_0"},
                                {23, 12, "g1_0"},
                                {21, 13, "w0000"},
                                {22, 13, "w0000"},
                                {24, 12, "c1_0"},
                                {25, 12, "i2_0"}});
    map["12"]["22"]["peace"] = 12;
    map["12"]["24"]["peace"] = -30;
    map["12"]["25"]["peace"] = 45;
    EnterCity(&map);
    EXPECT_EQ(Gts(22, 12)->buildingPeace, 50);   // 12 + 30 + 10, held at 50
    EXPECT_EQ(Gts(24, 12)->buildingPeace, -20);  // -30 + 10: the large one is four columns away
    // These totals are built up again during a load, so influence counted twice would show here.
    const auto figures = [] {
        CityEconomy* economy = CityEconomy::Instance();
        return std::vector<int>{economy->peaceSupply,    economy->satisfactionSum, economy->satisfactionAll,
                                economy->cityPopulation, economy->electricDemand,  economy->jobSupply};
    };
    // Ground draws a new variation at each build, so e0_ keys are cut to e0 before comparing. The
    // edit is made on a copy, and edestroy does not match the prefix.
    const auto records = [] {
        nlohmann::ordered_json map = GameManager::Instance()->mapDataJSON.Raw();
        for (auto& row : map.items())
            for (auto& cell : row.value().items())
                if (cell.value()["tileType"].get<std::string>().rfind("e0", 0) == 0) cell.value()["tileType"] = "e0";
        return map.dump();
    };
    SaveDataController::Instance()->ServerSave(true);
    const std::string firstRecords = records();
    const std::vector<int> firstFigures = figures();
    // The saved peace leaves out the influence. Saving the live 50 would lose the original 12 and
    // add the neighbours' share again at the next load.
    EXPECT_EQ(Record(22, 12)["peace"], 12);
    EXPECT_EQ(Record(24, 12)["peace"], -30);

    NewRun();
    // LocalCopy is read after NewRun, so the save has to outlast the new run. EnterCity then gets
    // no map and builds the one in that save.
    StartGame(LocalCopy());
    EnterCity();
    SaveDataController::Instance()->ServerSave(true);
    EXPECT_EQ(records(), firstRecords);
    EXPECT_EQ(figures(), firstFigures);
    EXPECT_EQ(Gts(22, 12)->buildingPeace, 50);
    // Had the live -20 been saved, this load would have made it -10.
    EXPECT_EQ(Gts(24, 12)->buildingPeace, -20);

    // A peace step after the load moves the saved peace by the step alone.
    Gts(24, 12)->cSatis = -10;
    CityTileLists::Instance()->ChangeAllBuildingPeace(true, 1);
    EXPECT_EQ(Gts(24, 12)->buildingPeace, -21);
    // Both values fall by 1 and stay 10 apart, the share that comes from g1_0.
    EXPECT_EQ(Record(24, 12)["peace"], -31);
}
