// The long-lived owners of the city's buildings, made together and taken down together, and the
// persistent object of the scenes that keeps them.
#pragma once

#include <memory>

#include "city/growth/BuildQueue.h"
#include "city/growth/BuildingUnlockOffers.h"
#include "city/map/CityTileLists.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/scene/Component.h"

// The building catalogue (loaded), the map's tile lists, the build queue with its counters (zeroed
// from the catalogue) and the unlock offers. Each claims its role when it is the first of its kind.
class CityBuildOwners {
public:
    CityBuildOwners();

    std::unique_ptr<BuildingCatalogue> catalogue;
    std::unique_ptr<CityTileLists> tileLists;
    std::unique_ptr<BuildQueue> queue;
    std::unique_ptr<BuildingUnlockOffers> offers;
};

// Keeps the city's building owners alive on a persistent object of the scenes: it makes them (and
// the unlock offers from the player record) when none exist, runs the build queue's frame, and gives
// them up with the object, which a full data reset takes down.
class CityBuildOwnersHost : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<CityBuildOwners> owned;
};
