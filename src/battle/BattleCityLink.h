// The battle map's window on the city floors above it: the city's tile models (so the battle block
// looks like the city block), construction-site models, and the city lists a fallen building leaves.
// src/app installs the city's side; without it the map is built of plain ground.
#pragma once

#include <string>

#include "engine/json/Json.h"

namespace engine {
class GameObject;
}

class BattleCityLink {
public:
    // The installed link, or null.
    static inline BattleCityLink* current = nullptr;

    virtual ~BattleCityLink() = default;
    // The city's model [tileClass][detail][variation] under `parent`; null when it has no such model.
    virtual engine::GameObject* CreateTileModel(const std::string& tileClass, const std::string& detail,
                                                const std::string& variation, engine::GameObject* parent) = 0;
    // The construction-site model of a build-queue row, its stage by the time already spent, under `parent`.
    virtual engine::GameObject* CreateConstructionSite(const engine::Json& queueRow, engine::GameObject* parent) = 0;
    // The city forgets the building position (column x, row y) of its hourly building step.
    virtual void RemoveBuildingTileObjList(int x, int y) = 0;
    // Rows left the build queue: the build power they held is free again.
    virtual void BuildQueueChanged() = 0;
};
