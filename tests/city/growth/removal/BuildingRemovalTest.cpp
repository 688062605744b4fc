// Removal of buildings, sites and ruins on the real city scene, the list of building positions, the
// count of finished buildings, and the battle-start bonuses of the special buildings.
#include "support/CityMapFixture.h"

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildingRemoval.h"
#include "city/growth/SpecialBuildingEffectScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/ui/ConstPageController.h"
#include "core/events/EventManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "items/HeroStats.h"

namespace {

class Demolition : public CityMapTest {
protected:
    // The floats are compared exactly, which works because tile coordinates are whole numbers.
    bool ListedPosition(int x, int y) const {
        for (const glm::vec2 p : CityTileLists::Instance()->buildingTileVectorList)
            if (p == glm::vec2(static_cast<float>(x), static_cast<float>(y))) return true;
        return false;
    }
};

// Counts "changeTime" and, at that moment, the city's population capacity.
class ChangeTimeProbe : public engine::Component {
public:
    int heard = 0;
    // Starts at -1, a value no expected capacity has, so a probe that heard nothing cannot pass by
    // chance.
    int capacitySeen = -1;
    // The listener is registered here and not at creation, so a test has to run a frame after
    // adding the probe before it removes anything.
    void Start() override {
        EventManager::Instance().Listen("changeTime", this,
                                        [this](const std::string&, engine::Object*, const EventParam&) {
                                            ++heard;
                                            capacitySeen = CityEconomy::Instance()->cityPopulation;
                                        });
    }
    // The handler captures `this`, so it must be gone from the event manager before the probe is.
    void OnDestroy() override { EventManager::Instance().UnlistenAll(this); }
};

}  // namespace

// Eight villas of 50 people each hold 400; with 300 living there, each villa demolished takes its 50 of
// the capacity and the people in the same share: 300 of 400 become 262 of 350 (262.5 halves to the
// even 262), then 225 of 300. The finished buildings count one fewer each time.
TEST_F(Demolition, DemolishingAFinishedBuildingRescalesThePopulationAndTellsTheCity) {
    // Each villa in row 15 gets its own road tile in row 14, so the ground it leaves behind still
    // lies beside a road and can be offered for building.
    std::vector<PlacedTile> placed;
    for (int x = 21; x <= 28; ++x) {
        placed.push_back({x, 15, "r2_0"});
        placed.push_back({x, 14, "w0101"});
    }
    const engine::Json map = MakeMap(30, 50, placed);
    EnterCity(&map, 9);
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    BuildQueue* build = BuildQueue::Instance();
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<ChangeTimeProbe>();
    // Gives the probe its Start, and with it its listener, before the first removal.
    world->RunFrames(1);
    economy->BuildingStatApply();
    ASSERT_EQ(economy->cityPopulation, 400);
    ASSERT_EQ(build->WaitBuildScriptByKey("r2_0")->buildingCount, 8);
    // Set after the stats are applied, so the run starts from exactly 300 people in a capacity of
    // 400.
    economy->currentCityPopulation = 300;

    struct Step {
        int x;
        int capacity, population, villas;
    };
    int heard = 0;
    // The second step works from the rounded figure of the first: 262 x 300 / 350 = 224.57, which
    // becomes 225.
    for (const Step step : {Step{21, 350, 262, 7}, Step{22, 300, 225, 6}}) {
        ASSERT_TRUE(ListedPosition(step.x, 15));
        // The second argument tells the two kinds of removal apart: false clears the tile to plain
        // ground, true leaves a ruin with the key "edestroy".
        BuildingRemoval::RemoveBuilding(Tile(step.x, 15), false);
        world->RunFrames(1);
        EXPECT_EQ(Gts(step.x, 15)->tileType.substr(0, 3), "e0_");
        EXPECT_EQ(Record(step.x, 15)["tileClass"], "e");
        EXPECT_EQ(Record(step.x, 15)["peace"], 0);
        EXPECT_EQ(build->WaitBuildScriptByKey("r2_0")->buildingCount, step.villas);
        EXPECT_EQ(build->totalBuilingCount, step.villas);
        EXPECT_EQ(economy->cityPopulation, step.capacity);
        EXPECT_EQ(economy->currentCityPopulation, step.population);
        // The population in the saved record has to move together with the live figure.
        EXPECT_EQ(gm->dataJSON["ID"]["TOTAL_POPULATION"].AsInt(), step.population);
        // Listeners hear it once the figures are new.
        EXPECT_EQ(probe->heard, ++heard);
        // Taken inside the handler, so it proves the order: a broadcast sent before the recount
        // would leave 400 here at the first step instead of 350.
        EXPECT_EQ(probe->capacitySeen, step.capacity);
        // The tile changes lists: its position leaves the buildings and joins the "e" ground.
        EXPECT_FALSE(ListedPosition(step.x, 15));
        EXPECT_TRUE(Listed("e", step.x, 15));
    }
    EXPECT_TRUE(ListedPosition(28, 15));
}

TEST_F(Demolition, DemolishingASiteReleasesItsBuildPowerAndItsQueueRowButNoCount) {
    const engine::Json map = MakeMap(30, 50, {{25, 14, "w0000"}});
    EnterCity(&map, 9);
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    BuildQueue* build = BuildQueue::Instance();
    // Raises the city's build power to at least 100, so the 10 this site takes fit whatever the
    // city starts with.
    economy->buildPower = std::max(economy->buildPower, 100);
    // The power in use and the house count are noted beforehand and compared as differences, so
    // the test does not depend on their starting values.
    const int used = build->usedBuildPower;
    const int counted = build->WaitBuildScriptByKey("r1_0")->buildingCount;
    // With 600 seconds to go, the row cannot fall due in the few frames run here; the removal
    // meets a site, not a finished house.
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 600, 0, 10, Tile(25, 15), true));
    world->RunFrames(2);
    ASSERT_NE(Tile(25, 15)->GetComponent<ConstructionTileScript>(), nullptr);
    ASSERT_EQ(gm->buildQueue["BUILDQUEUE"].Count(), 1u);
    EXPECT_EQ(build->usedBuildPower, used + 10);

    BuildingRemoval::RemoveBuilding(Tile(25, 15), false);
    world->RunFrames(1);
    EXPECT_EQ(gm->buildQueue["BUILDQUEUE"].Count(), 0u);
    EXPECT_EQ(build->usedBuildPower, used);
    // A site enters the count when it completes, so taking one away must leave the count as it
    // was. Lowering it here would lose a house that still stands elsewhere.
    EXPECT_EQ(build->WaitBuildScriptByKey("r1_0")->buildingCount, counted);
    EXPECT_EQ(Gts(25, 15)->m_tileClass, "e");
    EXPECT_EQ(Tile(25, 15)->GetComponent<ConstructionTileScript>(), nullptr);
}

// A building under upgrade that is demolished leaves the counts of both keys true: the city has one
// finished building fewer, and a recount of the map at the next visit agrees.
TEST_F(Demolition, DemolishingABuildingUnderUpgradeLowersTheCountOfItsOldKeyOnce) {
    const engine::Json map = MakeMap(30, 50, {{25, 15, "r1_0"}, {27, 15, "r1_0"}, {26, 15, "w0000"}});
    EnterCity(&map, 9);
    BuildQueue* build = BuildQueue::Instance();
    CityEconomy::Instance()->buildPower = std::max(CityEconomy::Instance()->buildPower, 100);
    ASSERT_EQ(build->WaitBuildScriptByKey("r1_0")->buildingCount, 2);
    const int r2 = build->WaitBuildScriptByKey("r2_0")->buildingCount;
    ASSERT_EQ(build->CountAllBuildings(), 2);

    // While the upgrade runs, the tile still counts under its old key "r1_0" and not yet under
    // "r2_0". The removal must therefore take r1_0 from 2 to 1 and leave r2_0 alone.
    ASSERT_TRUE(BuildQueue::StartConstruction("r2_0", 600, 0, 10, Gts(25, 15)->Model(), true));
    world->RunFrames(2);
    ASSERT_NE(Tile(25, 15)->GetComponent<ConstructionTileScript>(), nullptr);
    BuildingRemoval::RemoveBuilding(Tile(25, 15), false);
    world->RunFrames(1);
    EXPECT_EQ(build->WaitBuildScriptByKey("r1_0")->buildingCount, 1);
    EXPECT_EQ(build->WaitBuildScriptByKey("r2_0")->buildingCount, r2);
    EXPECT_EQ(build->totalBuilingCount, 1);
    EXPECT_EQ(GameManager::Instance()->buildQueue["BUILDQUEUE"].Count(), 0u);

    // Loading the city again counts the buildings afresh from the map, which would expose a
    // running count that had drifted from the tiles.
    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    EXPECT_EQ(BuildQueue::Instance()->WaitBuildScriptByKey("r1_0")->buildingCount, 1);
    EXPECT_EQ(BuildQueue::Instance()->CountAllBuildings(), 1);
}

TEST_F(Demolition, ACollapsedBuildingIsARuinThatCanBeBuiltOnAndTapped) {
    // The first house has a road beside it and the building at (10, 10) has none; that is the one
    // difference that decides whether its ruin is listed as ground.
    const engine::Json map = MakeMap(30, 50, {{25, 15, "r1_0"}, {25, 14, "w0000"}, {10, 10, "c1_0"}});
    EnterCity(&map, 9);
    BuildingRemoval::RemoveBuilding(Tile(25, 15), true);
    BuildingRemoval::RemoveBuilding(Tile(10, 10), true);
    world->RunFrames(1);
    EXPECT_EQ(Gts(25, 15)->tileType, "edestroy");
    EXPECT_EQ(Record(25, 15)["tileType"], "edestroy");
    EXPECT_EQ(Record(25, 15)["peace"], 0);
    EXPECT_TRUE(Listed("e", 25, 15));
    // Without a road it is not offered.
    EXPECT_EQ(Gts(10, 10)->tileType, "edestroy");
    EXPECT_FALSE(Listed("e", 10, 10));
    // The ruin's model carries a child with its own tag and box collider, which give a tap
    // something to hit and to recognise.
    engine::GameObject* pick = Tile(25, 15)->Child(0)->FindChild("destroyed");
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(pick->tag, "destroyed");
    EXPECT_NE(pick->GetComponent<engine::BoxCollider>(), nullptr);
}

// A road begun where a house stood beside a road carries that road straight on: the ground past it
// is the road's end. Ground reached past a house has no road to join yet; neither is a fault.
TEST_F(Demolition, ARoadOnTheGroundOfADemolishedHouseJoinsTheRoadBesideIt) {
    const engine::Json map = MakeMap(30, 50, {{25, 15, "r1_0"}, {25, 14, "w0000"}, {27, 15, "r1_0"}, {27, 14, "w0000"}});
    EnterCity(&map, 9);
    world->RunFrames(1);
    BuildingRemoval::RemoveBuilding(Tile(25, 15), false);
    world->RunFrames(1);
    ASSERT_TRUE(Listed("e", 25, 15));
    ASSERT_TRUE(Listed("e", 27, 16));
    // Cleared after the removal, so the check at the end sees just the messages of the two road
    // starts.
    engine::Log::Clear();
    for (const auto& [x, y] : {std::pair{25, 15}, std::pair{27, 16}}) {
        auto* ground = Tile(x, y)->GetComponent<EmptyTileScript>();
        ASSERT_NE(ground, nullptr);
        ground->StartConstructRoad();
        // A road that has just been begun has a capital W in its key; the finished roads of the
        // map above have a small one.
        EXPECT_EQ(Gts(x, y)->tileType, "W0000");
    }
    // (25, 14) and (25, 15) now form a straight line, so (25, 16) is the ground at its end and
    // moves to the list for that direction.
    EXPECT_TRUE(Listed("ewSt", 25, 16));
    EXPECT_FALSE(engine::Log::Contains("방향 설정 에러"));
}

TEST_F(Demolition, DemolishingAnInvadedBuildingEndsItsInvasion) {
    const engine::Json map = MakeMap(30, 50, {{25, 15, "r1_0"}, {25, 14, "w0000"}, {20, 15, "r1_0"}});
    EnterCity(&map, 9);
    GameManager* gm = GameManager::Instance();
    // A fresh array, so the two records added below are the only ones.
    gm->invadedBuilding["INVADED"] = engine::Json::Array();
    for (const char* key : {"25_15", "20_15"}) {
        engine::Json record = engine::Json::Object();
        // An invasion record names its tile as "x_y"; the removal has to find the right one by
        // this key.
        record["KEY"] = key;
        gm->invadedBuilding["INVADED"].Add(record);
    }
    Building(25, 15)->nowInvasion = true;
    BuildingRemoval::RemoveBuilding(Tile(25, 15), false);
    // An assertion, not an expectation, because the next line reads the first record.
    ASSERT_EQ(gm->invadedBuilding["INVADED"].Count(), 1u);
    EXPECT_EQ(gm->invadedBuilding["INVADED"][0]["KEY"].AsString(), "20_15");
}

TEST_F(Demolition, ThePositionListKeepsOneEntryAPosition) {
    CityTileLists& build = *buildOwners->tileLists;
    // Emptied first, so the sizes below count just the positions added here.
    build.buildingTileVectorList.clear();
    build.AddBuildingTileObjList(3, 4);
    build.AddBuildingTileObjList(3, 4);
    build.AddBuildingTileObjList(5, 1);
    EXPECT_EQ(build.buildingTileVectorList.size(), 2u);
    // Removing a position that is not listed must leave the others untouched.
    build.RemoveBuildingTileObjList(7, 7);
    EXPECT_EQ(build.buildingTileVectorList.size(), 2u);
    build.RemoveBuildingTileObjList(3, 4);
    ASSERT_EQ(build.buildingTileVectorList.size(), 1u);
    EXPECT_EQ(build.buildingTileVectorList[0], glm::vec2(5.0f, 1.0f));
}

TEST_F(Demolition, SpecialBuildingsGiveTheirBonusOnlyWhileTheyStand) {
    StartGame("");
    // The fraction shows that the attack is cut to 40 before the bonus is applied: at level 2, 40
    // x 1.2 gives 48, while 40.9 x 1.2 would give 49.
    HeroStats::Instance()->characterStat.Set("attack", 40.9f);
    SpecialBuildingEffectScript effects;
    SpecialBonusHero hero{150.0f, 200.0f, 40, 40, 0.0f, 0.0f};

    // Nothing stands: nothing changes.
    effects.Hospital(hero);
    effects.Plant(hero);
    effects.Casino(hero);
    effects.BusTerminal(hero);
    EXPECT_FLOAT_EQ(hero.health, 150.0f);
    EXPECT_EQ(hero.power, 40);
    EXPECT_FLOAT_EQ(hero.m_criticalRate, 0.0f);
    EXPECT_FLOAT_EQ(hero.m_dodgeRate, 0.0f);

    // Marks every special building as standing; from here on the level alone decides the size of
    // each bonus.
    for (auto& data : effects.specialBuilding) data.isConstructed = true;
    struct Case {
        int level;
        float health;  // from 150 of 200
        int power;     // from attack 40
        float critical, dodge;
    };
    // The hospital adds 5 % of 200 per level, so level 5 adds 50 and lands exactly on the full
    // health. The plant's bonus does not grow evenly: 10, 20, 50 and 100 % of the attack at levels
    // 1, 2, 3 and 5.
    for (const Case c : {Case{1, 160.0f, 44, 10.0f, 2.0f}, Case{2, 170.0f, 48, 15.0f, 5.0f},
                         Case{3, 180.0f, 60, 20.0f, 10.0f}, Case{5, 200.0f, 80, 30.0f, 50.0f}}) {
        for (auto& data : effects.specialBuilding) data.buildingLevel = c.level;
        // The hero is reset for each level so that bonuses do not pile up. Power starts at 0,
        // which shows that the plant sets it from the attack stat and does not raise the hero's
        // old value.
        hero = {150.0f, 200.0f, 0, 0, 0.0f, 0.0f};
        effects.Hospital(hero);
        effects.Plant(hero);
        effects.Casino(hero);
        effects.BusTerminal(hero);
        EXPECT_FLOAT_EQ(hero.health, c.health) << "level " << c.level;
        // The healed health also goes into the hero's stored stats, which must agree with the hero
        // in the battle.
        EXPECT_FLOAT_EQ(HeroStats::Instance()->characterStat.Get("health"), c.health) << "level " << c.level;
        EXPECT_EQ(hero.power, c.power) << "level " << c.level;
        EXPECT_EQ(hero.originPower, c.power) << "level " << c.level;
        EXPECT_FLOAT_EQ(hero.m_criticalRate, c.critical) << "level " << c.level;
        EXPECT_FLOAT_EQ(hero.m_dodgeRate, c.dodge) << "level " << c.level;
    }
    // The hospital heals level x 5 % of the full health; the healed health is rounded as a whole (halves
    // to even) and never passes the full health.
    struct HospitalCase {
        int level;
        float health, full, healed;
    };
    // In turn: 150 + 20 = 170; 195 + 20 = 215, held at 200; 150.6 + 10 = 160.6, up to 161; 150.5 +
    // 10 = 160.5, to the even 160; 151.5 + 30 = 181.5, to the even 182; and 0 + 10.25, down to 10.
    // Rounding the healing alone would leave 160.6 in the third case.
    for (const HospitalCase c : {HospitalCase{2, 150.0f, 200.0f, 170.0f}, HospitalCase{2, 195.0f, 200.0f, 200.0f},
                                 HospitalCase{1, 150.6f, 200.0f, 161.0f}, HospitalCase{1, 150.5f, 200.0f, 160.0f},
                                 HospitalCase{3, 151.5f, 200.0f, 182.0f}, HospitalCase{1, 0.0f, 205.0f, 10.0f}}) {
        effects.specialBuilding[SpecialBuildingEffectScript::hospital].buildingLevel = c.level;
        hero = {c.health, c.full, 0, 0, 0.0f, 0.0f};
        effects.Hospital(hero);
        EXPECT_FLOAT_EQ(hero.health, c.healed) << c.level << " " << c.health << " of " << c.full;
        EXPECT_FLOAT_EQ(HeroStats::Instance()->characterStat.Get("health"), c.healed) << c.health;
    }
}
