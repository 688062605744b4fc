// The evaluation of every road for the battle-location picker, and the battle area's helpers.
#include "city/map/BattleLocationCalculator.h"

#include <algorithm>

#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "core/state/GameMath.h"

// Cuts the block around a tile down to the cells on the map, averages the peace of its buildings
// and tells which tile classes count as buildings. The road rule uses all three, and the
// calculator runs that rule on each road tile of the loaded map. On a map 50 wide, column 0 gives
// columns 0 to 2.
BattleArea BattleAreaAround(int x, int y, int maxMapX, int maxMapY) {
    return {std::max(0, x - 2), std::min(maxMapX - 1, x + 2), std::max(0, y - 2), std::min(maxMapY - 1, y + 2)};
}

int PeaceAverage(int peaceTotal, int buildingCount) {
    if (buildingCount == 0) return 0;
    return RoundHalfEven(static_cast<float>(peaceTotal) / static_cast<float>(buildingCount));
}

bool IsBattleAreaBuilding(const std::string& tileType) {
    if (tileType.empty()) return false;
    const char kind = tileType[0];
    return kind != 'e' && kind != 'w' && kind != 'W';
}

void BattleLocationCalculator::ShowRoadPeaceAverage() {
    if (const LocalMapLoader* loader = LocalMapLoader::Instance()) {
        for (int y = 0; y < loader->maxMapY; ++y) {
            for (int x = 0; x < loader->maxMapX; ++x) {
                engine::GameObject* tile = loader->TileObject(x, y);
                if (auto* road = tile ? tile->GetComponent<RoadTileScript>() : nullptr)
                    road->CalculateSingleRoadPeace();
            }
        }
    }
    // The roads' results are dropped, so the picker shows even when no road qualified.
    if (engine::GameObject* picker = selectBattleLocationObj.Get()) picker->SetActive(true);
}
