// The component on every battle tile: its cell and kind, and the flood fill from the centre that
// finds the roads and ground that reach it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class CenterConnectChecker : public engine::Component {
public:
    glm::ivec3 thisTileVector{0};  // cell (dx, dy, 0) from the centre
    std::string thisTileType;      // class letter; a fallen building turns it to "e"
    bool isConnected = false;      // reached from the centre through roads and ground, not on the ring
    bool isChecked = false;        // visited by the fill
    int mapSize = 5;               // N, taken when the fill visits the tile
    int thisChildCount = 0;        // the tile's index among the map's tiles
    int passDirection = 100;       // the neighbour direction not to follow (100: none)
    bool isConstructionSite = false;  // a building still being built stands here

    // The fill step from this tile: marks and follows the four neighbours in the order up (index - N),
    // right (+1), down (+N), left (-1), through roads and empty ground only.
    void CheckNearWEType();
    // Marks one neighbour connected (unless it lies on the ring) and goes on from it.
    void NearTileCheckConnected(engine::GameObject* nearTileObj);
};
