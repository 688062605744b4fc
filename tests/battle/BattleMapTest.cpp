// The battle map: tiles by cell and child index, the ring of scenery, buildings and sites, the flood
// fill of roads to the centre, the people at stake, the spawner and its stats, and the buildings' hit
// points, people, smoke and fall into a ruin written into the city at once; the victory's end; the
// buildings in front of the hero turned see-through.
#include <cmath>
#include <sstream>

#include "app/GameScenes.h"
#include "battle/BattleMapLoader.h"
#include "battle/BuildingHider.h"
#include "battle/BuildingSetPosition.h"
#include "battle/CenterConnectChecker.h"
#include "battle/MainBattleController.h"
#include "city/economy/CityEconomy.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "core/state/GameMath.h"
#include "combat/enemies/EnemyRigController.h"
#include "engine/anim/Skeleton.h"
#include "engine/ui/UISystem.h"
#include "city/growth/BuildQueue.h"
#include "city/map/TileKey.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/events/EventManager.h"
#include "core/state/MainManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/Visual.h"
#include "support/GameTestWorld.h"

namespace {

// The side of the battle map and its half. They must keep kN = 2 * kH + 1, so that offsets run
// from -3 to 3 and index kH is the centre row and column.
constexpr int kN = 7;
constexpr int kH = 3;

// Picture letters: b a small house, B a size-3 house, c a size-2 shop, w a road, W a road site,
// e ground, x a ruin.
const char* KeyOf(char letter) {
    // A letter without a case, 'e' among them, becomes ground, so a mistyped picture loads without
    // complaint. Blanks never get here because LoadBattle skips them.
    switch (letter) {
        case 'b': return "r1_0";
        case 'B': return "r3_0";
        case 'c': return "c2_0";
        case 'w': return "w1111";
        case 'W': return "W0000";
        case 'x': return "edestroy";
        default: return "e0";
    }
}

// Fixture for the battle scene. SetUp starts a game without loading the scene, so a test can first
// set the population, the queue, the enemies or the tutorial flag, and then call LoadBattle, which
// reads them. The tile helpers work only after that call.
class BattleMap : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        RegisterCityScenes();
        StartGame("");
        // Created by hand because the tests call SetEnemy and SetWave on it directly, before the
        // battle scene is loaded.
        events = engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
        world->RunFrames(1);
        battle = MainBattleManager::Instance();
    }

    // Loads the battle scene over a 7 x 7 picture, row 0 the northmost (dy = 3), around the road at
    // (column, row); a blank letter leaves the cell empty (beyond the city's edge).
    void LoadBattle(const std::vector<std::string>& picture, glm::ivec2 location = {10, 10}) {
        // Picture rows and city rows grow southward while the location's y grows northward, hence
        // the sign: {10, 10} is stored as (10, -10, 0).
        battle->battleLocationVector = {location.x, -location.y, 0};
        battle->_keyTileClass.assign(kN, std::vector<std::string>(kN));
        // All three grids start as empty strings of the same size, so a blank letter leaves a cell
        // with no class, detail or variation.
        battle->_keyTileClassDetail = battle->_keyTileClassVariation = battle->_keyTileClass;
        battle->_keyTileRotation.assign(kN, std::vector<int>(kN, 0));
        // Json copies share their data, so writing through this local changes the game's own map.
        // The same holds for the research, queue and map locals further down.
        engine::Json map = GameManager::Instance()->mapDataJSON;
        for (size_t i = 0; i < kN; ++i)
            for (size_t j = 0; j < kN; ++j) {
                // A blank also skips the write into the city map, so it does not clear an entry
                // that an earlier load in the same test left at that cell.
                if (picture[i][j] == ' ') continue;
                const ParsedTileKey parsed = ParseTileKey(KeyOf(picture[i][j]));
                battle->_keyTileClass[i][j] = parsed.tileClass;
                battle->_keyTileClassDetail[i][j] = parsed.detail;
                battle->_keyTileClassVariation[i][j] = parsed.variation;
                // Turns a picture index into a city cell. With the location at {10, 10}, i = 2 and
                // j = 4 give row 9 and column 11, which is the tile at dx 1, dy 1.
                const int row = location.y + static_cast<int>(i) - kH;
                const int column = location.x + static_cast<int>(j) - kH;
                // The city map gets the whole key while the grids got its parsed parts. Both must
                // describe the same cell, because a falling building later writes its ruin into
                // this map.
                map[std::to_string(row)][std::to_string(column)]["tileType"] = KeyOf(picture[i][j]);
            }
        world->LoadSceneNow("MainBattle");
        world->RunFrames(2);
        // Looked up anew on each load. A test that loads in a loop must likewise fetch its tiles,
        // buildings and enemies again instead of keeping pointers from the round before.
        loader = engine::World::Get().Find("BattleMapLoader", true)->GetComponent<BattleMapLoader>();
        flow = engine::World::Get().Find("MainBattleScript", true)->GetComponent<MainBattleController>();
    }
    // The level of research line `position` (read by position, as the game does).
    static void SetResearch(int position, int level) {
        engine::Json research = GameManager::Instance()->dataJSON["ID"]["RESEARCH"];
        const std::vector<std::string> keys = research.Keys();
        // A fatal failure here leaves only this helper, not the calling test. It keeps a position
        // past the last research line from indexing outside the keys.
        ASSERT_LT(position, static_cast<int>(keys.size()));
        research[keys[static_cast<size_t>(position)]] = level;
    }
    engine::GameObject* Tile(int dx, int dy) const { return loader->TileAt(dx, dy); }
    CenterConnectChecker* Checker(int dx, int dy) const { return Tile(dx, dy)->GetComponent<CenterConnectChecker>(); }
    BuildingSetPosition* Building(int dx, int dy) const {
        // A building is the first child of its tile. The result is null when that child is
        // something else, such as the ground model, and tests rely on this to tell houses from
        // other cells.
        engine::GameObject* child = Tile(dx, dy)->Child(0);
        return child ? child->GetComponent<BuildingSetPosition>() : nullptr;
    }
    // The connected tiles as a picture: '+' connected, '.' not.
    std::vector<std::string> Connected() const {
        std::vector<std::string> rows;
        // Runs from north to south so the rows come out in the order of LoadBattle's picture, and
        // an expected result can be written in the same layout.
        for (int dy = kH; dy >= -kH; --dy) {
            std::string line;
            for (int dx = -kH; dx <= kH; ++dx) line += Checker(dx, dy)->isConnected ? '+' : '.';
            rows.push_back(line);
        }
        return rows;
    }
    std::vector<engine::GameObject*> Enemies() const {
        std::vector<engine::GameObject*> units;
        for (const auto& child : engine::World::Get().Find("MainBattleScript/EnemyGroup", true)->Children())
            units.push_back(child.get());
        return units;
    }

    // None of these are owned. The last two stay null until LoadBattle has run.
    GameEventManager* events = nullptr;
    MainBattleManager* battle = nullptr;
    BattleMapLoader* loader = nullptr;
    MainBattleController* flow = nullptr;
};

// Fills with houses around a centre road, with the given letters at (row, column) of the picture.
std::vector<std::string> Houses(std::initializer_list<std::tuple<int, int, char>> cells) {
    std::vector<std::string> picture(kN, std::string(kN, 'b'));
    picture[kH][kH] = 'w';
    // Cells count from the north-west corner, not from the centre: {1, 3, 'w'} is the tile at dx
    // 0, dy 2. The letters go in after the centre road, so a cell given at {3, 3} would replace
    // it.
    for (const auto& [row, column, letter] : cells) picture[static_cast<size_t>(row)][static_cast<size_t>(column)] = letter;
    return picture;
}

}  // namespace

TEST_F(BattleMap, EachCellIsATileNamedByItsOffsetAtItsIndexAndPlace) {
    LoadBattle(Houses({}));
    engine::GameObject* tiles = engine::World::Get().Find("Grid/mapTiles", true);
    ASSERT_EQ(tiles->ChildCount(), 49u);
    for (int dx = -kH; dx <= kH; ++dx)
        for (int dy = -kH; dy <= kH; ++dy) {
            // Children are stored column by column from the west, each column from north to south.
            // For dx 1, dy 1 this gives (1 + 3) * 7 + (3 - 1) = 30, and for the centre 3 * 7 + 3 =
            // 24.
            engine::GameObject* tile = tiles->Child(static_cast<size_t>((dx + kH) * kN + (kH - dy)));
            // The name puts dy first, the reverse of the order TileAt takes: the tile at dx -2, dy
            // 1 is "1_-2".
            EXPECT_EQ(tile->name, std::to_string(dy) + "_" + std::to_string(dx));
            EXPECT_EQ(Checker(dx, dy)->thisTileVector, glm::ivec3(dx, dy, 0));
            const glm::vec3 at = tile->transform.Position();
            // Tiles are 7 units wide, with dx along x and dy along z.
            EXPECT_NEAR(at.x, 7.0f * static_cast<float>(dx), 1e-4f);
            EXPECT_NEAR(at.z, 7.0f * static_cast<float>(dy), 1e-4f);
        }
    // Half the width of the whole map: 7 tiles of 7 units are 49, and half of that is 24.5.
    EXPECT_FLOAT_EQ(loader->cameraLimit, 24.5f);
    // The centre is child 24 and is never connected itself.
    EXPECT_EQ(tiles->Child(24), Tile(0, 0));
    EXPECT_FALSE(Checker(0, 0)->isConnected);
}

TEST_F(BattleMap, RoadsReachTheCentreThroughRoadsGroundAndRuinsButNotThroughBuildingsSitesOrTheRingsOwnTiles) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        std::vector<std::string> connected;
    };
    // Each case pairs a picture with the tiles expected to be connected. Ground and ruins pass the
    // connection on and count as connected themselves, which is why the cell at row 2 shows '+' as
    // well. A building or a road site stops it there and leaves the road behind it unconnected.
    const std::vector<Case> cases{
        {"a road behind a building", Houses({{1, 3, 'w'}}),
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {"a road behind ground", Houses({{1, 3, 'w'}, {2, 3, 'e'}}),
         {".......", "...+...", "...+...", ".......", ".......", ".......", "......."}},
        {"a road behind a ruin", Houses({{1, 3, 'w'}, {2, 3, 'x'}}),
         {".......", "...+...", "...+...", ".......", ".......", ".......", "......."}},
        {"a road behind a road site", Houses({{1, 3, 'w'}, {2, 3, 'W'}}),
         {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
        // Two inner roads joined only through the ring: both connected, the ring's roads not.
        {"two roads joined through the ring", Houses({{4, 3, 'w'}, {5, 3, 'w'}, {6, 3, 'w'}, {6, 4, 'w'}, {6, 5, 'w'},
                                                       {5, 5, 'w'}}),
         {".......", ".......", ".......", ".......", "...+...", "...+.+.", "......."}},
    };
    // Each round loads the scene again, so no connection found in one picture carries over to the
    // next.
    for (const Case& c : cases) {
        LoadBattle(c.picture);
        EXPECT_EQ(Connected(), c.connected) << c.name;
    }
}

TEST_F(BattleMap, TheRingIsGreyScenery_InnerBuildingsAreAtStake_AndCellsBeyondTheCityArePlainGround) {
    // Well above what the few inner houses can hold, so the cap by city population does not cut
    // the sums compared below.
    CityEconomy::Instance()->currentCityPopulation = 1000;
    // The location in the city's corner: the first three rows and columns lie beyond the city.
    LoadBattle({"       ", "       ", "       ", "   wb b", "   b  b", "   b  b", "   bbbb"}, {0, 0});
    for (int dx = -kH; dx <= kH; ++dx)
        for (int dy = -kH; dy <= kH; ++dy)
            if (dx < 0 || dy > 0) {
                EXPECT_EQ(Checker(dx, dy)->thisTileType, "e") << dx << "," << dy;
                EXPECT_EQ(Building(dx, dy), nullptr);
                EXPECT_NE(Tile(dx, dy)->Child(0), nullptr);  // the ground model
            }
    int people = 0, money = 0;
    for (int dx = 0; dx <= kH; ++dx)
        for (int dy = -kH; dy <= 0; ++dy) {
            BuildingSetPosition* building = Building(dx, dy);
            if (!building) continue;
            // Only the east and south sides of the ring are tested here, because the other two lie
            // beyond the city's corner.
            const bool ring = dx == kH || dy == -kH;
            auto* box = building->gameObject->Child(0)->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            // A ring building is scenery only: its collider is off, it has no smoke group, and its
            // visual carries a block colour. An inner building is the opposite in all three.
            EXPECT_EQ(box->Enabled(), !ring) << dx << "," << dy;
            EXPECT_EQ(building->gameObject->Child(0)->tag, "Building");
            EXPECT_EQ(static_cast<bool>(building->smokeGroupObj), !ring) << dx << "," << dy;
            auto* visual = building->gameObject->Child(0)->GetComponentInChildren<engine::Visual>();
            EXPECT_EQ(visual->blockColor.has_value(), ring) << dx << "," << dy;
            // The comma joins both sums under the one condition, so ring buildings add neither
            // people nor money.
            if (!ring) people += building->buildingPeople, money += building->originBuildingValue;
        }
    EXPECT_GT(people, 0);
    EXPECT_EQ(flow->totalPeople, people);
    EXPECT_EQ(flow->totalMoney, money);
    EXPECT_EQ(flow->rewardPopulByBuilding, people / 4);
    world->RunFrames(2);
    // Inner buildings have their square on the minimap, the ring's none.
    EXPECT_TRUE(Building(0, -1)->minimapBuilding);
    EXPECT_FALSE(Building(3, -1)->minimapBuilding);
}

TEST_F(BattleMap, ThePeopleAtStakeNeverExceedTheCitysAndAQuarterOfThemIsThePopulationReward) {
    struct Case {
        int population, people, reward;
    };
    // Each population is smaller than what the 24 inner buildings would otherwise house, so the
    // total comes out at exactly the population. The reward is a whole-number division by 4: 9
    // gives 2, and 3 gives 0.
    for (const Case c : {Case{9, 9, 2}, Case{3, 3, 0}, Case{0, 0, 0}}) {
        CityEconomy::Instance()->currentCityPopulation = c.population;
        LoadBattle(Houses({{2, 2, 'B'}, {2, 4, 'B'}}));
        EXPECT_EQ(flow->totalPeople, c.people) << c.population;
        EXPECT_EQ(flow->rewardPopulByBuilding, c.reward) << c.population;
        // The buildings house no more than are at stake, so the city never loses people it lacks.
        int housed = 0;
        // Covers offsets -2 to 2 only, since the people in the ring's buildings are not at stake.
        for (int dx = 1 - kH; dx < kH; ++dx)
            for (int dy = 1 - kH; dy < kH; ++dy)
                if (BuildingSetPosition* b = Building(dx, dy)) {
                    housed += b->buildingPeople;
                    // The cap must lower the original count together with the current one, or the
                    // building would start the battle with people already missing.
                    EXPECT_EQ(b->originBuildingPeople, b->buildingPeople);
                }
        EXPECT_EQ(housed, c.people) << c.population;
    }
}

TEST_F(BattleMap, ABuildingWithAPendingConstructionAtItsCityCellIsShownAsASite) {
    engine::Json queue = GameManager::Instance()->buildQueue["BUILDQUEUE"];
    engine::Json row = engine::Json::Object();
    row["LOCATION_X"] = 11;  // column 10 + dx 1
    row["LOCATION_Y"] = 9;   // row 10 - dy 1
    row["ORIGINTIME"] = 1800;
    row["TIME"] = 0;
    row["BUILDPOWER"] = 2;
    queue.Add(row);
    // The picture holds plain houses everywhere around the centre. The queue row alone turns the
    // one at column 11, row 9 into a site, and the mirrored tile at dx -1 keeps its building.
    LoadBattle(Houses({}));
    EXPECT_TRUE(Checker(1, 1)->isConstructionSite);
    EXPECT_EQ(Building(1, 1)->gameObject->Child(0)->name, "const2");
    EXPECT_FALSE(Checker(-1, 1)->isConstructionSite);
    EXPECT_EQ(Building(-1, 1)->gameObject->Child(0)->name, "building");
}

TEST_F(BattleMap, TheFirstWaveComesOnTheConnectedRoadsOrWithNoneOnTheRoadsNearestTheCentre) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        glm::vec3 spawnTile;
    };
    // A road at row 2, column 3 is one tile north of the centre, so its units belong around z = 7.
    // Without a connected road the nearest one is the centre road itself, at the origin.
    for (const Case& c : std::vector<Case>{{"one connected road", Houses({{2, 3, 'w'}}), {0.0f, 0.0f, 7.0f}},
                                           {"no connected road", Houses({}), {0.0f, 0.0f, 0.0f}}}) {
        events->SetEnemy(true, "experimental", 12);
        events->SetWave();
        GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"] = 10;  // waves of 12
        events->SetWave();
        // Enemy and wave are set again once the city level is 10, so the wave that the scene loads
        // is built with that level.
        events->SetEnemy(true, "experimental", 12);
        events->SetWave();
        LoadBattle(c.picture);
        const std::vector<engine::GameObject*> units = Enemies();
        ASSERT_EQ(units.size(), 12u) << c.name;
        EXPECT_EQ(battle->netTotalEnemy, 12) << c.name;
        for (engine::GameObject* unit : units) {
            const glm::vec3 at = unit->transform.Position();
            // A tile reaches 3.5 units from its middle, so a spread of up to 3 still leaves the
            // unit on the expected tile.
            EXPECT_LE(std::abs(at.x - c.spawnTile.x), 3.0f) << c.name;
            EXPECT_LE(std::abs(at.z - c.spawnTile.z), 3.0f) << c.name;
        }
    }
}

// StatsOfRow is static and works from the row and the input alone, so this test needs no fixture
// and no scene.
TEST(EnemyStats, OrdinaryEnemiesGrowWithCityLevelAndGaugeBossesTakeTheirTableValuesTimesTheChallenge) {
    // Of the row's columns, the checks below use index 1 as the name, 2 as the type, 3 as the
    // power, 4 as the health, 5 as the defense and 8 as the shown name.
    const std::vector<std::string> melee{"1", "grunt", "melee", "20", "100", "1", "1.5", "1.2", "병사"};
    const std::vector<std::string> boss{"16", "doctorBoss", "boss", "30", "2500", "5", "1.8", "2", "닥터 매드"};
    const std::vector<std::string> clone{"26", "heroClone", "clone", "30", "2500", "5", "1.8", "2", "분신"};
    struct Case {
        const std::vector<std::string>* row;
        SpawnStatInput input;
        float power, health;
    };
    // The input holds city level, gauge, power factor and health factor. For melee at level 3, a
    // gauge of 100 gives 24 and 182, 40 gives about 1.2 times that, and 99.9 about 1.5 times.
    // Melee ignores the factors: at level 0, 2 and 2 still give 20 and 100. Boss and clone ignore
    // level and gauge but take the factors: 30 * 1.5 = 45 and 2500 * 2 = 5000.
    for (const Case& c : std::vector<Case>{{&melee, {3, 40.0f, 1.0f, 1.0f}, 29, 218},
                                           {&melee, {3, 100.0f, 1.0f, 1.0f}, 24, 182},
                                           {&melee, {3, 99.9f, 1.0f, 1.0f}, 36, 273},
                                           {&melee, {0, 0.0f, 2.0f, 2.0f}, 20, 100},
                                           {&boss, {9, 80.0f, 1.0f, 1.0f}, 30, 2500},
                                           {&boss, {0, 0.0f, 1.5f, 2.0f}, 45, 5000},
                                           {&clone, {5, 50.0f, 1.2f, 1.1f}, 36, 2750}}) {
        const UnitData unit = BattleMapLoader::StatsOfRow(*c.row, c.input);
        EXPECT_EQ(unit.power, c.power) << (*c.row)[1] << " level " << c.input.cityLevel << " gauge " << c.input.villainGauge;
        EXPECT_EQ(unit.health, c.health) << (*c.row)[1];
        EXPECT_EQ(unit.health100, c.health) << (*c.row)[1];
        EXPECT_EQ(unit.name, (*c.row)[1]);
        EXPECT_EQ(unit.type, (*c.row)[2]);
        // The comparisons count as 0 or 1, so this picks 1 for melee and 5 for the other types,
        // the values at index 5 of the rows.
        EXPECT_FLOAT_EQ(unit.defense, 5.0f * ((*c.row)[2] != "melee") + 1.0f * ((*c.row)[2] == "melee"));
        EXPECT_EQ(unit.viewName, (*c.row)[8]);
    }
}

TEST_F(BattleMap, TheTutorialBossHasItsOwnStatsOnlyWhileTheTutorialRuns) {
    for (const bool tutorial : {true, false}) {
        MainManager::Instance()->isTutorial = tutorial;
        // Cleared in each round, so the value checked at the end can only come from this round's
        // load.
        battle->isAfterTutorialMoratorium = false;
        events->SetEnemy(true, "doctorBoss", 1);
        events->SetWave();
        LoadBattle(Houses({{2, 3, 'w'}}));
        const std::vector<engine::GameObject*> units = Enemies();
        ASSERT_EQ(units.size(), 1u);
        const UnitData& unit = units[0]->GetComponent<EnemyAction>()->unitData;
        // The tutorial replaces all three stats. Without it the boss has 30, 2500 and 5, the same
        // as its table row at a factor of 1.
        EXPECT_EQ(unit.power, tutorial ? 10.0f : 30.0f);
        EXPECT_EQ(unit.health, tutorial ? 500.0f : 2500.0f);
        EXPECT_EQ(unit.defense, tutorial ? 0.0f : 5.0f);
        EXPECT_EQ(battle->isAfterTutorialMoratorium, tutorial);
    }
    MainManager::Instance()->isTutorial = false;
}

TEST_F(BattleMap, BuildingHitPointsByTheirSizeAndResearchHeldToTheTablesLastLevel) {
    struct Case {
        const char* size;
        int research;
        float hp;
    };
    // No battle scene is loaded. SetBuildingHP needs only the size on the component and the level
    // of the first research line.
    engine::GameObject* object = engine::GameObject::Create("building");
    auto* building = object->AddComponent<BuildingSetPosition>();
    // The last two cases lie outside the table: level 9 is held to the 5000 of level 5, and level
    // -2 to the 200 of level 0.
    for (const Case c : {Case{"1", 0, 200}, Case{"2", 0, 500}, Case{"2", 5, 5000}, Case{"3", 3, 4000},
                         Case{"2", 9, 5000}, Case{"1", -2, 200}}) {
        SetResearch(0, c.research);
        building->buildingSize = c.size;
        building->SetBuildingHP();
        EXPECT_EQ(building->hp, c.hp) << c.size << " at " << c.research;
        EXPECT_EQ(building->originHp, c.hp);
    }
    // Another size keeps its own hit points.
    building->buildingSize = "x";
    building->hp = 77.0f;
    // For an unknown size hp is left as it was but is still copied to originHp, which therefore
    // changes from the 200 of the last case to 77. Shares of damage are measured against originHp,
    // so the two must agree at the start.
    building->SetBuildingHP();
    EXPECT_EQ(building->originHp, 77.0f);
}

TEST_F(BattleMap, BuildingPeopleValueSafetyAndRewardsBySizeAndResearch) {
    struct Case {
        const char* type;
        const char* size;
        int research6;
        int needMaterial;
        int minPeople, maxPeople;
        int safety;
        int minCash, maxCash, minMat, maxMat;
    };
    engine::GameObject* object = engine::GameObject::Create("building");
    auto* building = object->AddComponent<BuildingSetPosition>();
    // Cash comes only from type c and material only from type i, while r gives neither. Size 9 is
    // unknown and yields no people, safety or rewards.
    for (const Case c : {Case{"r", "3", 5, 100, 43, 58, 15, 0, 0, 0, 0}, Case{"r", "1", 5, 0, 2, 2, 1, 0, 0, 0, 0},
                         Case{"c", "2", 0, 40, 13, 18, 3, 22, 29, 0, 0}, Case{"i", "3", 9, 40, 43, 58, 15, 0, 0, 17, 23},
                         Case{"i", "1", 0, 10, 3, 4, 1, 0, 0, 5, 6}, Case{"c", "9", 0, 10, 0, 0, 0, 0, 0, 0, 0}}) {
        SetResearch(6, c.research6);
        // People, value and rewards are drawn at random, so each case is repeated and every draw
        // must stay within its range.
        for (int draw = 0; draw < 40; ++draw) {
            building->buildingType = c.type;
            building->buildingSize = c.size;
            // Zeroed before each draw because a reward that the type does not give is expected to
            // remain 0, not to keep the amount of an earlier case.
            building->buildingRewardCash = building->buildingRewardMat = 0;
            // The safety reward is held by the battle, not by the building, so it has to restart
            // at 0 for the check to show this building's share alone.
            battle->rewardSafety = 0;
            building->SetBuildingPeopleAndValue(c.needMaterial);
            building->SetRewardValue();
            EXPECT_GE(building->buildingPeople, c.minPeople) << c.type << c.size;
            EXPECT_LE(building->buildingPeople, c.maxPeople) << c.type << c.size;
            EXPECT_EQ(building->originBuildingPeople, building->buildingPeople);
            // The value is 50 per unit of material, varied by up to 15 percent either way. A need
            // of 40 gives 2000, so results from 1700 to 2300 pass. Floor and ceil leave room for
            // rounding to whole numbers.
            EXPECT_GE(building->buildingValue, static_cast<int>(std::floor(c.needMaterial * 50 * 0.85f)));
            EXPECT_LE(building->buildingValue, static_cast<int>(std::ceil(c.needMaterial * 50 * 1.15f)));
            EXPECT_EQ(battle->rewardSafety, c.safety) << c.type << c.size;
            EXPECT_GE(building->buildingRewardCash, c.minCash);
            EXPECT_LE(building->buildingRewardCash, c.maxCash);
            EXPECT_GE(building->buildingRewardMat, c.minMat);
            EXPECT_LE(building->buildingRewardMat, c.maxMat);
        }
    }
    EXPECT_TRUE(engine::Log::Contains("건물 사이즈 설정 에러!"));
}

TEST_F(BattleMap, DamageSmokesFollowTheHitPointsLeft) {
    LoadBattle(Houses({}));
    struct Case {
        float ratio;
        std::vector<bool> shown;
    };
    // The limits are strict: exactly 0.8 shows no smoke, and exactly 0.5 and 0.2 do not yet add
    // the next one. Smokes add up, so a lower ratio keeps the earlier ones burning.
    for (const Case& c : std::vector<Case>{{0.8f, {false, false, false}},
                                           {0.79f, {true, false, false}},
                                           {0.5f, {true, false, false}},
                                           {0.49f, {true, true, false}},
                                           {0.2f, {true, true, false}},
                                           {0.19f, {true, true, true}}}) {
        // A fresh building for each ratio, so smoke lit in one round cannot satisfy the next.
        LoadBattle(Houses({}));
        BuildingSetPosition* building = Building(1, 1);
        building->hp = building->originHp * c.ratio;
        building->CheckDamageSmoke();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(building->smokeGroupObj->Child(i)->ActiveSelf(), c.shown[i]) << c.ratio << " smoke " << i;
    }
}

TEST_F(BattleMap, AFallenBuildingSinksIntoARuinTellsTheBattleAndIsARuinInTheSavedCityAtOnce) {
    engine::Json queue = GameManager::Instance()->buildQueue["BUILDQUEUE"];
    // Only the middle row, at column 11 and row 9, lies on the battle map, which spans columns and
    // rows 7 to 13. The rows before and after it are there to show that removing it keeps the
    // order of the others.
    for (const auto& [x, y, power] : {std::tuple{3, 3, 1}, std::tuple{11, 9, 4}, std::tuple{5, 5, 2}}) {
        engine::Json row = engine::Json::Object();
        row["LOCATION_X"] = x;
        row["LOCATION_Y"] = y;
        row["ORIGINTIME"] = 600;
        row["TIME"] = 300;
        row["BUILDPOWER"] = power;
        queue.Add(row);
    }
    // The rows were added straight to the data, so the build power in use has to be recalculated
    // by hand: 1 + 4 + 2 = 7.
    BuildQueue::Instance()->CalcUsedBuildPowerBuildQueue();
    ASSERT_EQ(BuildQueue::Instance()->usedBuildPower, 7);
    LoadBattle(Houses({}));
    std::vector<std::string> heard;
    // Starts at -1 so that an event never heard cannot pass for one that reported no people.
    int peopleHeard = -1;
    engine::GameObject* listener = engine::GameObject::Create("listener");
    for (const char* id : {"mission_b", "mission_p"})
        EventManager::Instance().Listen(id, listener, [&](const std::string& event, engine::Object*, const EventParam& p) {
            heard.push_back(event);
            if (event == "mission_p") peopleHeard = EventParamInt(p);
        });
    const engine::Json map = GameManager::Instance()->mapDataJSON;
    struct Case {
        int dx, dy;
        const char* oldKey;
        int column, row;
        size_t queueLeft;
        int powerLeft;
    };
    // The first building is an ordinary house, so queue and power stay at 3 and 7. The second is
    // the site with power 4, leaving 2 rows and 7 - 4 = 3.
    for (const Case c : {Case{-1, 1, "r1_0", 9, 9, 3, 7}, Case{1, 1, "r1_0", 11, 9, 2, 3}}) {
        BuildingSetPosition* building = Building(c.dx, c.dy);
        ASSERT_NE(building, nullptr);
        heard.clear();
        // Read before the fall, since the event must report the people who were in the building
        // when it fell.
        const int people = building->buildingPeople;
        building->DestroyBuilding();
        const engine::Json record = map[std::to_string(c.row)][std::to_string(c.column)];
        EXPECT_EQ(record["tileType"].AsString(), "edestroy");
        EXPECT_EQ(record["oldTileKey"].AsString(), c.oldKey);
        EXPECT_EQ(record["tileClass"].AsString(), "e");
        EXPECT_EQ(record["tileSize"].AsString(), "destroy");
        EXPECT_EQ(record["tileVariation"].AsString(), "0");
        EXPECT_TRUE(record["rotation"].IsNull());
        // Needed beside the null check, because a record without the key could also read as null.
        // The fall has to write the rotation explicitly.
        EXPECT_TRUE(record.Has("rotation"));
        EXPECT_EQ(Checker(c.dx, c.dy)->thisTileType, "e");
        // The order counts too: the fallen building is announced before its people.
        EXPECT_EQ(heard, (std::vector<std::string>{"mission_b", "mission_p"}));
        EXPECT_EQ(peopleHeard, people);
        // A site's row leaves the queue, the others stay in order, and its build power is free.
        const engine::Json rows = GameManager::Instance()->buildQueue["BUILDQUEUE"];
        EXPECT_EQ(rows.Count(), c.queueLeft);
        EXPECT_EQ(rows[0]["LOCATION_X"].AsInt(), 3);
        EXPECT_EQ(rows[rows.Count() - 1]["LOCATION_X"].AsInt(), 5);
        EXPECT_EQ(BuildQueue::Instance()->usedBuildPower, c.powerLeft);
    }
    // The building sinks and is gone after 6 s; the ruin has risen in its place.
    engine::GameObject* tile = Tile(1, 1);
    EXPECT_FALSE(tile->Child(0)->GetComponent<engine::BoxCollider>() &&
                 tile->Child(0)->Child(0)->GetComponent<engine::BoxCollider>()->Enabled());
    world->RunSeconds(6.5f);
    EXPECT_EQ(Building(1, 1), nullptr);
    bool ruin = false;
    // The ruin is searched for by name among the tile's children, and it counts only when it has
    // risen to its resting height of 0.005.
    for (const auto& child : tile->Children())
        if (child->name == "ruin") ruin = std::abs(child->transform.localPosition.y - 0.005f) < 1e-3f;
    EXPECT_TRUE(ruin);
    // Either state will do: a save still waiting, or a local copy already written.
    EXPECT_TRUE(SaveDataController::Instance()->ProgressSavePending() || !LocalCopy().empty());
}

TEST_F(BattleMap, TheVictorysEndFreezesTheLivingEnemiesInTheirIdleAndLeavesTheDeadToTheirDeath) {
    events->SetEnemy(true, "experimental", 2);
    events->SetWave();
    LoadBattle(Houses({{2, 3, 'w'}, {1, 3, 'w'}}));
    // The hero has landed and the enemies hunt it.
    world->RunSeconds(14.0f);
    std::vector<engine::GameObject*> units = Enemies();
    ASSERT_EQ(units.size(), 2u);
    auto* living = units[0]->GetComponent<EnemyAction>();
    auto* dying = units[1]->GetComponent<EnemyAction>();
    dying->unitData.health = 0.0f;
    // Health was set directly, without a hit, so the enemy needs a few steps to notice it and
    // start its death animation.
    world->RunSeconds(0.1f);
    // Gives the animation on track 0, or an empty string if the rig or its skeleton is missing. A
    // missing rig would pass the check for "not idle" below but fail the one for "idle" after the
    // battle's end.
    const auto body = [](EnemyAction* enemy) {
        auto* rig = enemy->gameObject->GetComponent<EnemyRigController>();
        return rig && rig->skelAni ? rig->skelAni->CurrentAnimationName(0) : std::string();
    };
    // Kept from before the end, since the dead enemy must go on with this same animation and not
    // be put into its idle.
    const std::string deathAnimation = body(dying);
    EXPECT_NE(body(living), "idle");  // it walks or fights
    battle->BattleEnd();
    EXPECT_TRUE(engine::UISystem::Get().Blur());
    EXPECT_TRUE(engine::World::Get().Find("UICamera/ResultCamera", true)->ActiveSelf());
    EXPECT_EQ(body(living), "idle");
    EXPECT_EQ(body(dying), deathAnimation);
    const glm::vec3 frozenAt = living->transform().Position();
    battle->isMissionEnd = true;
    world->RunSeconds(1.0f);
    // The idle animation alone would not prove a freeze, so the position is compared after a
    // further second as well.
    EXPECT_LT(glm::length(living->transform().Position() - frozenAt), 0.01f);
    // BattleEnd blurred the shared UI system, so the blur is taken off again here and does not
    // remain after the test.
    engine::UISystem::Get().SetBlur(false);
}

TEST_F(BattleMap, BuildingsInFrontOfTheHeroTurnSeeThroughWhileItIsNearAndTakeTheirLookBack) {
    LoadBattle(Houses({}));
    engine::GameObject* hero = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true);
    ASSERT_NE(hero, nullptr);
    // Switched on by hand so the test need not wait for the hero's landing.
    hero->SetActive(true);
    auto* hider = hero->GetComponent<BuildingHider>();
    ASSERT_NE(hider, nullptr);
    engine::Visual* south = Building(0, -1)->gameObject->Child(0)->GetComponentInChildren<engine::Visual>();
    engine::Visual* north = Building(0, 1)->gameObject->Child(0)->GetComponentInChildren<engine::Visual>();
    // The materials are kept as pointers because the look has to come back as the very same
    // material, not as an equal one.
    const engine::MaterialPtr southOwn = south->SharedMaterial();
    const engine::MaterialPtr northOwn = north->SharedMaterial();
    const engine::MaterialPtr hide = Building(0, -1)->matHide;
    ASSERT_NE(hide, nullptr);
    struct Step {
        float heroZ;
        bool southHidden, northHidden;
    };
    // Near the south building (in front of the hero), then near the north one (behind it), then away.
    for (const Step s : {Step{-3.0f, true, false}, Step{3.0f, false, false}, Step{0.0f, false, false},
                         Step{-3.0f, true, false}}) {
        hero->transform.SetPosition({0.0f, 0.0f, s.heroZ});
        // Setting the position only moves the hero. The triggers that hide and restore buildings
        // fire in the steps that follow.
        world->RunSeconds(0.1f);
        EXPECT_EQ(south->SharedMaterial() == hide, s.southHidden) << s.heroZ;
        EXPECT_EQ(north->SharedMaterial() == hide, s.northHidden) << s.heroZ;
        if (!s.southHidden) {
            EXPECT_EQ(south->SharedMaterial(), southOwn) << s.heroZ;
        }
        EXPECT_EQ(north->SharedMaterial(), northOwn) << s.heroZ;
    }
    // Met a second time before leaving, the building keeps the look stored first and gets it back once.
    auto* box = Building(0, -1)->gameObject->Child(0)->GetComponent<engine::BoxCollider>();
    // If this second meeting stored the material again, it would store the see-through one, and
    // leaving would then restore that and lose the building's own look for good.
    hider->OnTriggerEnter(box);
    EXPECT_EQ(hider->dic.size(), 1u);
    hero->transform.SetPosition({0.0f, 0.0f, 0.0f});
    world->RunSeconds(0.1f);
    EXPECT_EQ(south->SharedMaterial(), southOwn);
    EXPECT_TRUE(hider->dic.empty());
}

// --- Enemy hits on the battle map's buildings ---

namespace {

// An enemy attack aimed at buildings: its hit source with a raw damage, as an attack AI shows it.
struct BuildingShot {
    EnemyHitSourceColliderScript* source = nullptr;

    static BuildingShot Make(const char* name) {
        engine::GameObject* attacker = engine::GameObject::Create(std::string(name) + "Attacker");
        attacker->tag = "enemyUnit";
        BuildingShot shot;
        shot.source = engine::GameObject::Create(name)->AddComponent<EnemyHitSourceColliderScript>();
        shot.source->attacker = engine::Ref<engine::GameObject>(attacker);
        return shot;
    }
    void Hit(BuildingSetPosition* building, float raw) const {
        source->receiver = engine::Ref<engine::GameObject>(building->gameObject);
        // Set before each hit, because HitProcess replaces it with the varied damage, and a second
        // hit would otherwise vary an already varied number.
        source->dmg = raw;
        // The receiver is the building itself, but the object struck is its first child, the model
        // that carries the collider.
        source->HitProcess(building->gameObject->Child(0));
    }
};

void Stake(BuildingSetPosition* building, float hp, int people, int value) {
    // Current and original values are set alike, as in an untouched building, so that the shares
    // lost per hit can be worked out from known numbers instead of the scene's random ones.
    building->hp = building->originHp = hp;
    building->buildingPeople = building->originBuildingPeople = people;
    building->buildingValue = building->originBuildingValue = value;
}

}  // namespace

TEST_F(BattleMap, EnemyHitsWearABuildingDownWithPeopleAndMoneyLostAndTheCityPopulationFollows) {
    LoadBattle(Houses({{2, 2, 'c'}}));
    CityEconomy* economy = CityEconomy::Instance();
    economy->cityPopulation = 1000;
    economy->currentCityPopulation = 800;
    BuildingSetPosition* shop = Building(-1, 1);
    ASSERT_NE(shop, nullptr);
    Stake(shop, 500.0f, 15, 1000);
    const BuildingShot shot = BuildingShot::Make("shot");
    world->RunFrames(1);
    // Three hits take 270 to 330 in all, which leaves 170 to 230 of 500 hit points. The building
    // therefore stays up, yet is surely below the first smoke limit.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float hpBefore = shop->hp;
        const int peopleBefore = shop->buildingPeople, valueBefore = shop->buildingValue;
        const int damagedPeople = battle->damagedPeople, damagedMoney = battle->damagedMoney;
        shot.Hit(shop, 100.0f);
        const float raw = shot.source->dmg;  // the varied damage
        EXPECT_GE(raw, 90.0f);
        EXPECT_LE(raw, 110.0f);
        EXPECT_EQ(shop->hp, hpBefore - raw);
        // People: a = round(raw / 500 x 15) = 3; on half the hits 1 to 3 of them.
        const int lost = peopleBefore - shop->buildingPeople;
        EXPECT_GE(lost, 0);
        EXPECT_LE(lost, 3);
        EXPECT_EQ(battle->damagedPeople - damagedPeople, lost);
        // Money: 0.85 to 1.15 of raw / 500 x 1000 x 0.7.
        const int money = valueBefore - shop->buildingValue;
        // For a raw damage of 100 the middle is 100 / 500 * 1000 * 0.7 = 140, so a loss from 119
        // to 161 passes. The bounds are rounded to whole money as well, so a loss at the very edge
        // is not rejected.
        EXPECT_GE(money, RoundHalfEven(0.85f * raw / 500.0f * 1000.0f * 0.7f));
        EXPECT_LE(money, RoundHalfEven(1.15f * raw / 500.0f * 1000.0f * 0.7f));
        EXPECT_EQ(battle->damagedMoney - damagedMoney, money);
        world->RunSeconds(0.25f);  // past the hit lock
    }
    // The battle's total, the city's current population and the saved figure must move together,
    // or people lost in battle would return with the next load.
    EXPECT_EQ(economy->currentCityPopulation, 800 - battle->damagedPeople);
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["TOTAL_POPULATION"].AsInt(), economy->currentCityPopulation);
    // Below 0.8 of its hit points the first smoke rises, and each hit popped a number over it.
    EXPECT_LT(shop->hp / shop->originHp, 0.8f);
    EXPECT_TRUE(shop->smokeGroupObj->Child(0)->ActiveSelf());
    int numbers = 0;
    for (const auto& child : shop->gameObject->Children()) numbers += child->name == "dmgNumber";
    EXPECT_GT(numbers, 0);
}

TEST_F(BattleMap, TwoHitsOnOneBuildingInOneStepCountOnceButAnotherBuildingIsHitToo) {
    LoadBattle(Houses({}));
    BuildingSetPosition* first = Building(-1, 1);
    BuildingSetPosition* second = Building(1, 1);
    Stake(first, 500.0f, 15, 1000);
    Stake(second, 500.0f, 15, 1000);
    // Two separate sources, which shows that the lock belongs to the building struck and not to
    // the attack.
    const BuildingShot a = BuildingShot::Make("a"), b = BuildingShot::Make("b");
    world->RunFrames(1);
    a.Hit(first, 100.0f);
    const float hpAfterOne = first->hp;
    const int peopleAfterOne = first->buildingPeople, valueAfterOne = first->buildingValue;
    const int damagedPeople = battle->damagedPeople, damagedMoney = battle->damagedMoney;
    // This falls in the same step as the first hit, so it must change neither the building nor the
    // battle's totals.
    b.Hit(first, 100.0f);
    EXPECT_EQ(first->hp, hpAfterOne);
    EXPECT_EQ(first->buildingPeople, peopleAfterOne);
    EXPECT_EQ(first->buildingValue, valueAfterOne);
    EXPECT_EQ(battle->damagedPeople, damagedPeople);
    EXPECT_EQ(battle->damagedMoney, damagedMoney);
    b.Hit(second, 100.0f);
    EXPECT_LT(second->hp, 500.0f);
    // Once the lock has run out, the source refused before does damage the first building.
    world->RunSeconds(0.25f);
    b.Hit(first, 100.0f);
    EXPECT_LT(first->hp, hpAfterOne);
}

TEST_F(BattleMap, AFallingBlowBooksAllThatIsLeftAndAFallenBuildingTakesNoMore) {
    LoadBattle(Houses({}));
    CityEconomy* economy = CityEconomy::Instance();
    economy->cityPopulation = 1000;
    economy->currentCityPopulation = 500;
    BuildingSetPosition* house = Building(1, 1);
    Stake(house, 500.0f, 20, 900);
    // Lowered after Stake so that the original values stay higher. By share, a hit of 100 would
    // cost 100 / 500 * 20 = 4 people and about 126 money, but the fall must book the whole
    // remainder of 7 and 300. Even the weakest hit, 90, exceeds the 50 hit points left.
    house->hp = 50.0f;  // worn down by earlier hits
    house->buildingPeople = 7;
    house->buildingValue = 300;
    int falls = 0;
    // The listener is bound to the tile, since the building itself is removed after it has sunk.
    EventManager::Instance().Listen("mission_b", house->gameObject->Parent(),
                                    [&](const std::string&, engine::Object*, const EventParam&) { ++falls; });
    const BuildingShot shot = BuildingShot::Make("shot");
    world->RunFrames(1);
    battle->damagedPeople = battle->damagedMoney = 0;
    shot.Hit(house, 100.0f);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(battle->damagedPeople, 7);
    EXPECT_EQ(battle->damagedMoney, 300);
    EXPECT_EQ(economy->currentCityPopulation, 493);
    EXPECT_EQ(GameManager::Instance()->mapDataJSON["9"]["11"]["tileType"].AsString(), "edestroy");
    // Long enough for the hit lock to end but well short of the 6 s after which the building is
    // gone. The next hit is thus refused because the building has fallen, not because of the lock.
    world->RunSeconds(0.3f);
    shot.Hit(house, 100.0f);
    EXPECT_EQ(falls, 1);
    EXPECT_EQ(battle->damagedPeople, 7);
    EXPECT_EQ(battle->damagedMoney, 300);
}

TEST_F(BattleMap, BuildingLossesNeverEmptyTheCityAndASmallShareStillCostsOnePersonOnAboutHalfTheHits) {
    LoadBattle(Houses({}));
    CityEconomy* economy = CityEconomy::Instance();
    economy->cityPopulation = 1000;
    economy->currentCityPopulation = 1000;
    BuildingSetPosition* house = Building(1, 1);
    const BuildingShot shot = BuildingShot::Make("shot");
    world->RunFrames(1);
    // 4 of 500 hit points share out 0.12 of 15 people: round to 0, and yet one person on half the hits.
    int losses = 0;
    constexpr int kHits = 200;
    for (int i = 0; i < kHits; ++i) {
        // Restored before each hit, so every round has the same share and a loss can be counted
        // from 15.
        Stake(house, 500.0f, 15, 0);
        // The lock is released by hand, which saves running the world for a quarter of a second
        // 200 times.
        house->nowHitting = false;
        shot.Hit(house, 4.0f);
        const int lost = 15 - house->buildingPeople;
        ASSERT_LE(lost, 1);
        losses += lost;
    }
    // With an even chance the count has a standard deviation of about 7, so 25 either way is some
    // three and a half of them.
    EXPECT_NEAR(losses, kHits / 2, 25);
    // A fall never empties the city.
    EXPECT_EQ(economy->currentCityPopulation, 1000 - losses);
    // Far fewer than the 15 people in the house. Booking them all would take the city to -12, but
    // the population is held at 1, in the saved figure too.
    economy->currentCityPopulation = 3;
    Stake(house, 10.0f, 15, 0);
    house->nowHitting = false;
    shot.Hit(house, 50.0f);
    EXPECT_EQ(economy->currentCityPopulation, 1);
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["TOTAL_POPULATION"].AsInt(), 1);
}
