// The flood fill of the battle map's connectivity, from the centre tile outward.
#include "battle/CenterConnectChecker.h"

#include <cstdlib>

#include "combat/state/MainBattleManager.h"

void CenterConnectChecker::CheckNearWEType() {
    engine::GameObject* tiles = gameObject->Parent();
    if (!tiles) return;
    const MainBattleManager* battle = MainBattleManager::Instance();
    mapSize = battle ? battle->battleMapSize : 7;
    const int n = mapSize;
    thisChildCount = gameObject->SiblingIndex();
    const int p = thisChildCount % n;
    // Neighbours are found by index alone, so the side edges need a guard. With n = 7, tile 14
    // starts a row and 14 - 1 is the end of the row before; tile 20 ends one and 20 + 1 starts the
    // next.
    if (p == 0) passDirection = 3;
    if (p == n - 1) passDirection = 1;
    isChecked = true;
    const int neighbours[4] = {thisChildCount - n, thisChildCount + 1, thisChildCount + n, thisChildCount - 1};
    for (int direction = 0; direction < 4; ++direction) {
        const int index = neighbours[direction];
        if (index < 0 || index >= n * n || direction == passDirection) continue;
        engine::GameObject* near = tiles->Child(static_cast<size_t>(index));
        auto* checker = near ? near->GetComponent<CenterConnectChecker>() : nullptr;
        if (!checker || checker->isChecked) continue;
        // Marked before the class is tested, so a building tile is visited once but neither
        // connected nor followed.
        checker->isChecked = true;
        if (checker->thisTileType == "w" || checker->thisTileType == "e") NearTileCheckConnected(near);
    }
}

void CenterConnectChecker::NearTileCheckConnected(engine::GameObject* nearTileObj) {
    auto* checker = nearTileObj ? nearTileObj->GetComponent<CenterConnectChecker>() : nullptr;
    if (!checker) return;
    const int ring = (mapSize - 1) / 2;
    // Uses this tile's mapSize, so CheckNearWEType must have set it first. With 7 the ring is 3: a
    // tile at (3, 1) stays unconnected, yet the fill still goes on from it.
    checker->isConnected =
        !(std::abs(checker->thisTileVector.x) == ring || std::abs(checker->thisTileVector.y) == ring);
    checker->CheckNearWEType();
}
