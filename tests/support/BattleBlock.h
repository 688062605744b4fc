// The city block a battle is fought on, set straight on the battle state as the battle's set-up
// copies it from the city: each cell's tile key split into class, detail and variation. For tests and
// benchmarks that build the battle scene without going through the city.
#pragma once

#include <string>
#include <vector>

#include "city/map/TileKey.h"
#include "combat/state/MainBattleManager.h"

// A 7 x 7 block, north row first: roads in a cross, houses, shops and factories of every size
// between them, a ruin and open ground.
inline const std::vector<std::vector<std::string>> kSampleBattleBlock{
    {"r1_0", "c2_1", "e0", "w1010", "i3_2", "r2_0", "c1_0"},
    {"r3_1", "e0", "r1_2", "w1010", "c3_0", "e0", "i1_0"},
    {"i2_0", "r2_1", "c1_0", "w1010", "r1_0", "i2_1", "r3_0"},
    {"w0101", "w0101", "w0101", "w1111", "w0101", "w0101", "w0101"},
    {"c3_2", "r1_0", "e0", "w1010", "edestroy", "r2_0", "c2_0"},
    {"r2_1", "i1_0", "c2_0", "w1010", "r3_1", "e0", "i3_0"},
    {"e0", "r1_0", "i2_2", "w1010", "c1_1", "r1_0", "e0"},
};

// The battle at the road (column, row) over `block` (rows north first, as many as columns).
inline void SetBattleBlock(MainBattleManager& battle, const std::vector<std::vector<std::string>>& block,
                           int column = 10, int row = 10) {
    const size_t n = block.size();
    battle.battleMapSize = static_cast<int>(n);
    battle.battleLocationVector = {column, -row, 0};
    battle._keyTileClass.assign(n, std::vector<std::string>(n));
    battle._keyTileClassDetail = battle._keyTileClassVariation = battle._keyTileClass;
    battle._keyTileRotation.assign(n, std::vector<int>(n, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) {
            const ParsedTileKey key = ParseTileKey(block[i][j]);
            battle._keyTileClass[i][j] = key.tileClass;
            battle._keyTileClassDetail[i][j] = key.detail;
            battle._keyTileClassVariation[i][j] = key.variation;
        }
}
