// The removal of a building, site or road from its tile, with what the city's figures and the build
// queue lose by it.
#pragma once

namespace engine {
class GameObject;
}

class BuildingRemoval {
public:
    // Demolishes a building or site (to ground), or with isDestroy turns it into a ruin.
    static void RemoveBuilding(engine::GameObject* tile, bool isDestroy);
    // Demolishes a road: its neighbours close toward it and the tile becomes ground offered for building.
    static void RemoveRoad(engine::GameObject* tile);
};
