// The start of the battle scene: the battle map built from the city block around the battle
// location, the roads that reach its centre, the first wave spawned on them, the hero's entrance and
// the mission start; and the spawner that puts enemies on the map with their stats.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "combat/units/UnitData.h"
#include "core/save/SaveDataController.h"
#include "engine/scene/Component.h"

class MainBattleController;

// The stats of one spawned enemy from its row of the enemy stat table.
struct SpawnStatInput {
    int cityLevel = 0;
    float villainGauge = 0.0f;
    float levelAffiPower = 1.0f;
    float levelAffiHealth = 1.0f;
};

class BattleMapLoader : public engine::Component {
public:
    // Seconds of the start: the hero lands, the enemies may act.
    static constexpr float kAppearWaitSeconds = 4.0f;
    static constexpr float kTitleSeconds = 5.5f;
    static constexpr float kLandingSeconds = 3.0f;
    static constexpr float kMissionStartSeconds = 8.0f;
    // World units of one battle tile, and how far from its tile an enemy appears.
    static constexpr float kTileSize = 7.0f;
    static constexpr float kSpawnSpread = 3.0f;

    engine::Ref<MainBattleController> mainBattleController;
    std::map<std::string, std::string> enemyObjDic;  // unit key -> object template key
    CsvTable enemyUnitData;
    std::vector<engine::Ref<engine::GameObject>> centerConnectedObjectList;
    engine::Ref<engine::GameObject> mapTiles;
    engine::Ref<engine::GameObject> enemyGroup;
    engine::Ref<engine::GameObject> userUnit;
    engine::Ref<engine::GameObject> grid;
    std::string smokeParticleGroupTemplate = "battle/smokeParticleGroup";
    float battleTime = 0.0f;
    float cameraLimit = 0.0f;  // half the side of the square the battle camera stays in
    float playLimit = 0.0f;    // half the side of the square inside the grey ring where the units stand

    void Start() override;
    void OnDisable() override;
    // Keeps the hero and the enemies on the map inside the ring: walks, dashes and knock-backs end at its edge.
    void LateUpdate() override;
    // The summon hook of the battle state goes with the map.
    void OnDestroy() override;

    // The N x N map from the battle grids, with its buildings and the battle's totals.
    void BuildMap();
    // The flood fill from the centre tile.
    void CheckConnectivity();

    // Spawns the wave `progressNum` of the set-up.
    void LoadEnemy(int progressNum);
    // One enemy of `enemyType` on a spawn point drawn at random.
    engine::GameObject* CreateEnemyOnTile(const std::string& enemyType, bool isSummon);
    // One enemy of `enemyType` near `tile`.
    engine::GameObject* CreateEnemy(engine::GameObject* tile, const std::string& enemyType, bool isSummon);
    // Fills the unit's stats from the table's row of `enemyType`.
    void SetEnemyUnitStat(UnitData& unit, const std::string& enemyType) const;
    // The tutorial boss's stats.
    void SetTutorialMoratoriumStat(UnitData& unit) const;
    // The spawn points: the connected road tiles (the road tiles nearest the centre when none is).
    void RefreshSpawnPoints();

    // The stats of a table row for the player's city level, villain gauge and the challenge factors.
    static UnitData StatsOfRow(const std::vector<std::string>& row, const SpawnStatInput& input);
    // The scaling rule: bosses and clones take the base times the challenge factor, the others grow
    // by `raised` per city level and by the villain gauge.
    static int ConvertStat(const std::string& enemyType, int cityLevel, float villainGaugeAffi, int originValue,
                           float raised, float challengeAffi);
    // The tile object of cell (dx, dy) among the map's tiles (null outside the map).
    engine::GameObject* TileAt(int dx, int dy) const;

private:
    void BuildTile(int dx, int dy, int column, int row);
    // The inner buildings' people, `total` in all, cut down to `cap` in proportion.
    void ShareOutPeople(int total, int cap);
    engine::Routine AppearUser();
    engine::Routine StartMission();
    engine::Routine BattleCount();
};
