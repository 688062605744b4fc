// The battle set-up: the enemies the buildings of the battle area bring, the story boss, the tutorial
// wave, and the split into waves by city level.
#include <map>
#include <numeric>

#include "combat/state/GameEventManager.h"
#include "core/state/CityTileGrid.h"
#include "core/state/MainManager.h"
#include "core/tables/BuildingCatalogue.h"
#include "support/GameTestWorld.h"

namespace {

// A city of ground with the given keys, seen through the battle set-up's window.
class FakeCity final : public CityTileGrid {
public:
    // Keyed by column, then row. A cell without an entry reads as the bare ground e0.
    std::map<std::pair<int, int>, std::string> keys;
    engine::GameObject* picked = nullptr;
    glm::ivec2 pickedCell{0};

    int Rows() const override { return 30; }
    int Columns() const override { return 50; }
    // Answers for any coordinates, also outside the 30 by 50 cells: a place off the map comes back
    // as ground, not as nullopt.
    std::optional<CityTileCell> CellAt(int x, int y) const override {
        CityTileCell cell;
        const auto found = keys.find({x, y});
        cell.tileType = found == keys.end() ? "e0" : found->second;
        // The key's first character is the class and its second the detail: r2_0 gives r and 2,
        // edestroy gives e and d. A key of one character gets the detail 0.
        cell.tileClass = cell.tileType.substr(0, 1);
        cell.tileClassDetail = cell.tileType.size() > 1 ? cell.tileType.substr(1, 1) : "0";
        return cell;
    }
    // The set-up is handed a tile object, not coordinates, so the one picked object is tied to a
    // cell here and any other tile has none.
    std::optional<glm::ivec2> CellOf(const engine::GameObject* tile) const override {
        if (tile == picked) return pickedCell;
        return std::nullopt;
    }
};

// A building key at an offset, in cells, from the picked road.
struct Placed {
    int dx, dy;
    const char* key;
};

class BattleSetUp : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        StartGame("");
        events = engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
        // One frame lets the new component start before a test calls it.
        world->RunFrames(1);
        city.picked = engine::GameObject::Create("road");
        // The grid is reached through a static pointer to this fixture's own member, so TearDown
        // has to clear it before the fixture goes.
        CityTileGrid::current = &city;
        ASSERT_NE(BuildingCatalogue::Instance(), nullptr);
    }
    void TearDown() override {
        CityTileGrid::current = nullptr;
        GameTestWorld::TearDown();
    }
    // Call it before PickAt: the enemies and waves are worked out inside that call, from the level
    // in the player record.
    void SetCityLevel(int level) { GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"] = level; }
    // Describes the whole city anew: the last layout is cleared, the road and its buildings are
    // laid, and the set-up runs at once, so its results can be read on return.
    void PickAt(glm::ivec2 road, const std::vector<Placed>& buildings) {
        city.keys.clear();
        city.pickedCell = road;
        city.keys[{road.x, road.y}] = "w0101";
        for (const Placed& b : buildings) city.keys[{road.x + b.dx, road.y + b.dy}] = b.key;
        events->SaveBattleLocationEnemy(city.picked);
    }
    // One size per wave, in wave order, so that a split reads as 10, 10, 3.
    std::vector<size_t> WaveSizes() const {
        std::vector<size_t> sizes;
        for (const auto& [number, keys] : events->waveEnemyDic) sizes.push_back(keys.size());
        return sizes;
    }
    // The dictionary holds pairs of kind and count, so its size is the number of kinds and the
    // enemies themselves have to be summed.
    int Total() const {
        int total = 0;
        for (const auto& [key, count] : events->totalEnemyDic) total += count;
        return total;
    }

    FakeCity city;
    GameEventManager* events = nullptr;
};

}  // namespace

// Totals and wave sizes are exact, while the kinds are checked against a list of allowed ones. At
// level 0 laser is not allowed, yet the four enemies still have to come, as other kinds.
TEST_F(BattleSetUp, TheBuildingsOfTheBattleAreaBringTheirEnemiesInWavesOfTheCityLevel) {
    // Every residential building lists the laser enemy, which no low city level admits.
    BuildingCatalogue::Instance()->buildingEnemyDic["r1_0"] = {"laser", "laser"};
    BuildingCatalogue::Instance()->buildingEnemyDic["r2_0"] = {"laser", "laser"};
    BuildingCatalogue::Instance()->buildingEnemyDic["r3_0"] = {"laser", "laser"};
    struct Case {
        const char* name;
        int cityLevel;
        glm::ivec2 road;
        std::vector<Placed> buildings;
        int total;
        std::vector<size_t> waves;
        std::vector<std::string> kinds;  // the kinds that may come (empty: any)
    };
    // A residential building brings as many enemies as its size digit: seven of size 3 and one of
    // size 2 make 7 * 3 + 2 = 23. The area reaches two cells from the road, so in the first case
    // the r3_0 three cells away adds nothing and the total is 1 + 1 + 2 = 4.
    const std::vector<Case> cases{
        {"level 0: two size-1 and one size-2 building", 0, {10, 10},
         {{-1, -1, "r1_0"}, {1, -1, "r1_0"}, {2, 2, "r2_0"}, {3, 0, "r3_0"}}, 4, {4}, {"experimental", "drone"}},
        {"level 6: 23 enemies in waves of 10", 6, {10, 10},
         {{-2, -2, "r3_0"}, {-1, -2, "r3_0"}, {0, -2, "r3_0"}, {1, -2, "r3_0"}, {2, -2, "r3_0"}, {-2, 2, "r3_0"},
          {-1, 2, "r3_0"}, {0, 2, "r2_0"}},
         23, {10, 10, 3}, {}},
        {"level 12 reads as level 10 for the wave and 9 for the kinds", 12, {10, 10},
         {{-2, -2, "r3_0"}, {-1, -2, "r3_0"}, {0, -2, "r3_0"}, {1, -2, "r3_0"}, {2, -2, "r3_0"}}, 15, {12, 3}, {}},
        {"roads, sites and ruins bring nothing", 0, {10, 10},
         {{-1, 0, "w1010"}, {1, 0, "W0000"}, {0, 1, "edestroy"}, {0, -1, "e0"}, {2, 2, "r1_0"}}, 1, {1}, {}},
        // Beyond the map's first column lies empty ground: the building of that column counts once.
        {"a building at the city's edge counts once", 0, {0, 10}, {{0, -1, "r1_0"}}, 1, {1}, {}},
        {"a building at the city's last row counts once", 0, {10, 29}, {{1, 0, "r2_0"}}, 2, {2}, {}},
    };
    // The cases share one GameEventManager, so enemies left over from the previous pick would show
    // as a wrong count in the next.
    for (const Case& c : cases) {
        SetCityLevel(c.cityLevel);
        PickAt(c.road, c.buildings);
        EXPECT_EQ(Total(), c.total) << c.name;
        EXPECT_EQ(WaveSizes(), c.waves) << c.name;
        EXPECT_EQ(events->waveCount, static_cast<int>(c.waves.size())) << c.name;
        // The working list must be used up once the enemies are dealt into waves.
        EXPECT_TRUE(events->totalEnemyList.empty()) << c.name;
        for (const auto& [key, count] : events->totalEnemyDic) {
            if (!c.kinds.empty()) {
                EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), key), c.kinds.end()) << c.name << ": " << key;
            }
        }
    }
}

TEST_F(BattleSetUp, TheTutorialBattleIsFiveExperimentalUnitsInOneWave) {
    MainManager::Instance()->isTutorial = true;
    // Neither the level nor the buildings have a say in the tutorial: both levels must give the
    // same five units.
    for (int level : {0, 6}) {
        SetCityLevel(level);
        PickAt({10, 10}, {{1, 1, "r3_0"}, {-1, 1, "c2_0"}});
        ASSERT_EQ(events->totalEnemyDic.size(), 1u);
        EXPECT_EQ(events->totalEnemyDic[0], (std::pair<std::string, int>{"experimental", 5}));
        EXPECT_EQ(WaveSizes(), (std::vector<size_t>{5}));
    }
    MainManager::Instance()->isTutorial = false;
}

// A challenge picks its boss by bossNum. A story battle goes by CLEAR_BOSS in the player record
// and ignores the number passed: 7 with nothing cleared still gives doctorBoss.
TEST_F(BattleSetUp, AStoryBattleIsOneWaveWithTheNextBossAndPastTheLastBossTheLastRowAnswers) {
    struct Case {
        bool challenge;
        int bossNum;
        int clearBoss;
        const char* boss;
    };
    for (const Case& c : std::vector<Case>{{false, 7, 0, "doctorBoss"},
                                           {false, 0, 9, "grandOrigin"},
                                           {false, 0, 15, "grandOrigin"},
                                           {true, 3, 0, "shadowRunner"},
                                           {true, 40, 0, "grandOrigin"}}) {
        GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"] = c.clearBoss;
        SetCityLevel(8);
        events->SaveBattleLocationStory(c.challenge, c.bossNum);
        ASSERT_EQ(events->waveEnemyDic.size(), 1u) << c.boss;
        // Waves are numbered from 1, so the single wave sits under key 1.
        EXPECT_EQ(events->waveEnemyDic[1], std::vector<std::string>{c.boss});
        EXPECT_EQ(events->waveCount, 1);
    }
}
