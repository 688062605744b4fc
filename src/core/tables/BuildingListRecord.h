// One building of the catalogue, as a row of the shipped building table holds it.
#pragma once

#include <array>
#include <string>

// Columns of "dataCSV/buildingList", by position.
namespace BuildingListColumn {
inline constexpr int kKey = 0;
inline constexpr int kName = 1;
inline constexpr int kClass = 2;
inline constexpr int kCategory = 3;
inline constexpr int kBuildPower = 4;
inline constexpr int kMaterial = 5;
inline constexpr int kEffect1 = 6;  // EFFECT2 and EFFECT3 follow
inline constexpr int kDesc = 9;
inline constexpr int kEnemy1 = 10;
inline constexpr int kEnemy2 = 11;
inline constexpr int kCount = 12;
}  // namespace BuildingListColumn

struct BuildingListRecord {
    std::string key;                       // tile key of the building ("r1_0"); "w" is the road
    std::string name;                      // shown name
    std::string classKey;                  // "infra", "resi", "comm", "indu" or "special"
    std::string category;                  // "small", "medium", "large", or the class's only category
    int buildPower = 0;                    // build power the construction holds while it runs
    int material = 0;                      // material the construction costs
    std::array<std::string, 3> effects;    // each empty or a stat key, "_" and a number
    std::string desc;                      // description; "{0}" stands for a line break
    std::array<std::string, 2> enemyKeys;  // unit keys of the enemies a battle near it brings
};
