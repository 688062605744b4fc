// The city scene's map build: tile names, order and kinds, the open area, roads joined, the
// constructable lists, damaged saved maps, and the tutorial's first map.
#include "support/CityMapFixture.h"

#include "core/save/PlayerMarks.h"
#include "engine/core/Log.h"
#include "engine/render/Visual.h"

// One tile of each kind is placed on the map, and its name, position, components and key parts are
// checked after the build.
TEST_F(CityMapTest, TilesAreNamedByCellInRowMajorOrderWithTheComponentsOfTheirKind) {
    // MakeMap takes the rows first and then the columns, while each placed tile gives its column
    // first.
    const engine::Json map =
        MakeMap(30, 50, {{3, 4, "e0_4"}, {5, 5, "w0110"}, {8, 8, "r2_0:90"}, {12, 12, "edestroy"}});
    LocalMapLoader* loader = EnterCity(&map);
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->maxMapX, 50);
    EXPECT_EQ(loader->maxMapY, 30);

    engine::GameObject* tiles = loader->mapTiles.Get();
    ASSERT_EQ(tiles->ChildCount(), 1500u);
    // Row-major order puts column 7 of row 3 at 3 * 50 + 7 = 157. Code that finds tiles by child
    // index depends on this order.
    engine::GameObject* tile = tiles->Child(157);
    // The row is negated in the name, because rows run toward negative z.
    EXPECT_EQ(tile->name, "(7, -3, 0)");
    EXPECT_EQ(tile, Tile(7, 3));
    EXPECT_FLOAT_EQ(tile->transform.localScale.x, 0.071428575f);
    // Cells are half a unit wide and the tile stands at the centre of its cell, so column 7 gives
    // 3.75 and row 3 gives -1.75.
    EXPECT_NEAR(tile->transform.localPosition.x, 7 * 0.5f + 0.25f, 1e-5f);
    EXPECT_NEAR(tile->transform.localPosition.z, -3 * 0.5f - 0.25f, 1e-5f);

    EXPECT_NE(Tile(3, 4)->GetComponent<EmptyTileScript>(), nullptr);
    EXPECT_EQ(Tile(3, 4)->GetComponent<BuildingTileScript>(), nullptr);
    EXPECT_EQ(Tile(5, 5)->tag, "roadTile");
    EXPECT_NE(Tile(5, 5)->GetComponent<RoadTileScript>(), nullptr);
    // A key with an angle suffix is a construction site: it carries the construction component as
    // well as the building one, and no ground component.
    EXPECT_NE(Tile(8, 8)->GetComponent<ConstructionTileScript>(), nullptr);
    EXPECT_NE(Building(8, 8), nullptr);
    EXPECT_EQ(Tile(8, 8)->GetComponent<EmptyTileScript>(), nullptr);
    EXPECT_EQ(Gts(8, 8)->m_tileClassDetail, "2");
    EXPECT_EQ(Gts(12, 12)->m_tileClassDetail, "destroy");
    // A ruin counts as ground, so it has EmptyTileScript and differs from plain ground by its
    // detail and model.
    EXPECT_NE(Tile(12, 12)->GetComponent<EmptyTileScript>(), nullptr);
    EXPECT_EQ(Gts(12, 12)->Model()->name, "ruin");
    // Ground draws a fresh variation every build.
    EXPECT_EQ(Gts(0, 0)->tileType.substr(0, 3), "e0_");
}

TEST_F(CityMapTest, BuildingsFaceTheSavedRotationOrTheDefault) {
    engine::Json map = MakeMap(10, 10, {{2, 2, "r1_0"}, {6, 6, "c1_0"}});
    map["6"]["6"]["rotation"] = 270;
    EnterCity(&map);
    // The first house has no saved rotation and falls back to 180.
    EXPECT_EQ(Gts(2, 2)->m_rotateAngle, 180);
    EXPECT_EQ(Gts(6, 6)->m_rotateAngle, 270);
    // The road direction follows from the angle: 270 points to negative x.
    EXPECT_EQ(Gts(6, 6)->originRoadDirection, glm::vec2(-1.0f, 0.0f));
    EXPECT_FLOAT_EQ(Gts(6, 6)->Model()->transform.localEulerAngles.y, 270.0f);
}

TEST_F(CityMapTest, OpenAreaLocksTheTilesOutsideIt) {
    const engine::Json map = MakeMap(30, 50);
    struct Case {
        int level;
        int x;
        int y;
        bool open;
    };
    // Level 0 opens columns from 20 to 30 and rows from 10 to 20, both ends included, so column 31
    // and row 9 are the first closed ones. By level 3 the left edge has moved to column 12, and
    // level 9 opens the whole 50 x 30 map.
    for (const Case& c : std::vector<Case>{{0, 20, 10, true},
                                           {0, 30, 20, true},
                                           {0, 31, 15, false},
                                           {0, 25, 9, false},
                                           {3, 12, 6, true},
                                           {3, 11, 6, false},
                                           {9, 0, 0, true},
                                           {9, 49, 29, true}}) {
        EnterCity(&map, c.level);
        EXPECT_EQ(Gts(c.x, c.y)->isContructable, c.open) << c.level << " " << c.x << "," << c.y;
        const auto* visual = Gts(c.x, c.y)->Model()->GetComponent<engine::Visual>();
        // Comparing the two conditions checks both directions: a closed tile must show the
        // inactive material, and an open one must not.
        EXPECT_EQ(visual->SharedMaterial()->name == "inactiveGround", !c.open);
    }
}

TEST_F(CityMapTest, NeighbouringRoadsJoinLiveWhileTheirRecordsKeepTheSavedKeys) {
    const engine::Json map = MakeMap(10, 10, {{3, 3, "w0000"}, {4, 3, "w0000"}, {0, 0, "w0000"}});
    EnterCity(&map);
    // The second digit stands for the right side and the fourth for the left, so the left road
    // opens right and the right road opens left.
    EXPECT_EQ(Gts(3, 3)->tileType, "w0100");
    EXPECT_EQ(Gts(4, 3)->tileType, "w0001");
    // Joining changes only the live tiles. It is worked out again at each load, so the records
    // need not follow.
    EXPECT_EQ(Record(3, 3)["tileType"], "w0000");
    EXPECT_EQ(Record(4, 3)["tileType"], "w0000");
    // A corner road never looks outside the map.
    auto* corner = Tile(0, 0)->GetComponent<RoadTileScript>();
    EXPECT_EQ(corner->passDirectionY, 0);
    EXPECT_EQ(corner->passDirectionX, 3);
    EXPECT_EQ(Gts(0, 0)->tileType, "w0000");
}

TEST_F(CityMapTest, GroundBesideRoadsIsListedByWhetherTheRoadOpensTowardIt) {
    const engine::Json map = MakeMap(10, 10, {{3, 3, "w0100"}, {4, 3, "w0001"}, {3, 6, "r1_0"}, {3, 7, "w1000"}});
    EnterCity(&map);
    // The three flags tell which constructable lists hold the tile. The e list takes ground beside
    // a road or beside a building that touches one. The ew list takes ground at a closed side of a
    // road, and ewSt ground at an open side.
    struct Case {
        int x;
        int y;
        bool e;
        bool ew;
        bool ewSt;
    };
    for (const Case& c : std::vector<Case>{{2, 3, true, true, false},   // left of the left road: closed side
                                           {5, 3, true, true, false},   // right of the right road
                                           {3, 2, true, true, false},   // above
                                           {2, 6, true, false, false},  // beside a house that touches a road
                                           {3, 8, true, true, false},
                                           {8, 8, false, false, false}}) {
        EXPECT_EQ(Listed("e", c.x, c.y), c.e) << c.x << "," << c.y;
        EXPECT_EQ(Listed("ew", c.x, c.y), c.ew) << c.x << "," << c.y;
        EXPECT_EQ(Listed("ewSt", c.x, c.y), c.ewSt) << c.x << "," << c.y;
    }
    // The road below the house opens toward it; the ground right of it is beside a road that does not.
    EXPECT_TRUE(Building(3, 6)->isNearRoad);
    // The house has a single road, so removing (3, 7) would cut it off and is refused. No building
    // depends on the road at (3, 3), which may go.
    EXPECT_EQ(Building(3, 6)->nearRoadCount, 1);
    EXPECT_FALSE(Tile(3, 7)->GetComponent<RoadTileScript>()->CheckThisRoadDestroyable());
    EXPECT_TRUE(Tile(3, 3)->GetComponent<RoadTileScript>()->CheckThisRoadDestroyable());
}

// Counterpart of the test above: the lone road opens to the right, so (4, 3) moves from the ew
// list to ewSt and stays in e.
TEST_F(CityMapTest, ARoadOpenTowardGroundListsItAsARoadEnd) {
    const engine::Json map = MakeMap(10, 10, {{3, 3, "w0100"}});
    EnterCity(&map);
    EXPECT_TRUE(Listed("ewSt", 4, 3));
    EXPECT_FALSE(Listed("ew", 4, 3));
    EXPECT_TRUE(Listed("e", 4, 3));
}

TEST_F(CityMapTest, DamagedRecordsAreLoggedAndTheRestOfTheCityLoads) {
    // Four kinds of damage in one map: a size above the 50 x 30 limit, a key the catalogue lacks,
    // a road key that is too short, and a row with missing cells.
    engine::Json map = MakeMap(32, 52, {{4, 4, "zz9_9"}, {5, 5, "r1_0"}, {6, 6, "w01"}});
    // Columns 45 to 49 still lie inside the limited width, so their tiles must be made without a
    // record; (47, 7) is the one checked below.
    for (int x = 45; x < 52; ++x) map["7"].Remove(std::to_string(x));  // row 7 ends at column 44
    engine::Log::Clear();
    LocalMapLoader* loader = EnterCity(&map);
    EXPECT_EQ(loader->maxMapX, 50);
    EXPECT_EQ(loader->maxMapY, 30);
    EXPECT_TRUE(engine::Log::Contains("도시 크기"));
    EXPECT_TRUE(engine::Log::Contains("zz9_9"));
    EXPECT_TRUE(engine::Log::Contains("w01"));
    EXPECT_EQ(Gts(4, 4)->m_tileClass, "e");
    EXPECT_NE(Tile(4, 4)->GetComponent<EmptyTileScript>(), nullptr);
    EXPECT_EQ(Record(4, 4)["tileType"], "zz9_9");  // the record is left as it was
    EXPECT_NE(Building(5, 5), nullptr);
    // The last tile of the map exists, so the build went on to the end after the damaged cells.
    EXPECT_NE(Tile(49, 29), nullptr);
    EXPECT_TRUE(engine::Log::Contains("(47, 7) 타일의 기록이 없어"));
    EXPECT_EQ(Gts(47, 7)->m_tileClass, "e");
}

TEST_F(CityMapTest, QueueAndInvasionRecordsOutsideTheMapAreDropped) {
    const engine::Json map = MakeMap(10, 10, {{2, 2, "r1_0"}});
    // The records are added between StartGame and EnterCity because it is the map build that
    // checks them against the size of the map.
    StartGame("");
    engine::Json row = engine::Json::Object();
    row["KEY"] = "r1_0";
    row["TIME"] = 10;
    row["ORIGINTIME"] = 10;
    // The map has columns 0 to 9, so column 70 falls outside it even though the row would fit.
    row["LOCATION_X"] = 70.0f;
    row["LOCATION_Y"] = -3.0f;
    GameManager::Instance()->buildQueue["BUILDQUEUE"].Add(row);
    engine::Json invaded = engine::Json::Object();
    invaded["LOCATION_X"] = 99;
    invaded["LOCATION_Y"] = 99;
    GameManager::Instance()->invadedBuilding["INVADED"].Add(invaded);
    engine::Log::Clear();
    LocalMapLoader* loader = EnterCity(&map);
    EXPECT_TRUE(engine::Log::Contains("지도 밖"));
    // The records outside the map are dropped: they neither count nor come back in the next save.
    EXPECT_EQ(GameManager::Instance()->buildQueue["BUILDQUEUE"].Count(), 0u);
    EXPECT_EQ(GameManager::Instance()->invadedBuilding["INVADED"].Count(), 0u);
    EXPECT_EQ(loader->totalInvadedBuilding, 0);
    EXPECT_TRUE(loader->invadedBuildingList.empty());
    // The load also has to reach its last step; a dropped record must not stop it halfway.
    EXPECT_TRUE(loader->lateStepDone);
}

// A tutorial player whose tutorial has just begun ("clearTutorial" stored as "") always starts from the
// initial map with its six seeded peace values, whatever map the save held; with no mark, or one of a
// later step, or outside the tutorial, the saved map is built.
TEST_F(CityMapTest, TheTutorialsFirstVisitStartsFromTheInitialMapWithItsSeededPeace) {
    struct Case {
        const char* what;
        bool tutorial;
        const char* mark;  // null: no "clearTutorial" at all
        bool firstMap;
    };
    for (const Case& c : std::vector<Case>{{"tutorial just begun", true, "", true},
                                           {"no mark", true, nullptr, false},
                                           {"a later step", true, "tutorial_battle", false},
                                           {"not in the tutorial", false, "", false}}) {
        // Each case needs a new run: the second one expects no mark at all, right after the first
        // has stored one.
        NewRun(true);
        RegisterCityScenes();
        // The house at (5, 5) shows which map was built, because the initial map has plain ground
        // there.
        const engine::Json saved = MakeMap(30, 50, {{5, 5, "r1_0"}});
        StartGame("");
        // The flag and the mark have to be in place before EnterCity, which chooses the map from
        // them.
        MainManager::Instance()->isTutorial = c.tutorial;
        // This tests the pointer and not the text, so an empty mark is still stored and only the
        // null case leaves the key absent.
        if (c.mark) PlayerMarks::SetString("clearTutorial", c.mark);
        EnterCity(&saved);
        if (c.firstMap) {
            struct Seed {
                int x, y, peace;
            };
            for (const Seed s : {Seed{23, 14, 50}, Seed{24, 14, 50}, Seed{23, 16, 50}, Seed{24, 16, 50},
                                 Seed{27, 14, -40}, Seed{27, 16, -40}}) {
                ASSERT_NE(Building(s.x, s.y), nullptr) << c.what << " " << s.x << "," << s.y;
                EXPECT_EQ(Gts(s.x, s.y)->buildingPeace, s.peace) << c.what << " " << s.x << "," << s.y;
                // The seeded peace must be in the record as well as on the live tile, or the next
                // save would lose it.
                EXPECT_EQ(Record(s.x, s.y)["peace"].get<int>(), s.peace) << c.what;
            }
            EXPECT_EQ(Gts(5, 5)->m_tileClass, "e") << c.what;
            EXPECT_EQ(Gts(26, 15)->tileType, "w1111") << c.what;
        } else {
            EXPECT_NE(Building(5, 5), nullptr) << c.what;
            // The initial map has a building at (23, 14), so ground here shows that none of it was
            // mixed into the saved map.
            EXPECT_EQ(Gts(23, 14)->m_tileClass, "e") << c.what;
        }
        // Put back so that the tutorial flag does not outlast the case.
        MainManager::Instance()->isTutorial = false;
    }
}
