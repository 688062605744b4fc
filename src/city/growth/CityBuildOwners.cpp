// The long-lived owners of the city's buildings and the persistent object that keeps them.
#include "city/growth/CityBuildOwners.h"

#include "core/state/GameStateHolders.h"
#include "engine/time/Time.h"

// Members are made in the order they are declared and destroyed in reverse, so the catalogue
// outlives the others. It must be loaded before the queue sets up its counters from it.
CityBuildOwners::CityBuildOwners()
    : catalogue(std::make_unique<BuildingCatalogue>()),
      tileLists(std::make_unique<CityTileLists>()),
      queue(std::make_unique<BuildQueue>()),
      offers(std::make_unique<BuildingUnlockOffers>()) {
    catalogue->LoadCatalogue();
    queue->WaitBuildInitialize(*catalogue);
}

void CityBuildOwnersHost::Awake() {
    engine::DontDestroyOnLoad(gameObject);
    // If a build queue already exists, this host makes nothing and its owned stays null, so
    // destroying it leaves the existing owners alone.
    if (BuildQueue::Instance()) return;
    HoldGameState(gameObject);
    owned = std::make_unique<CityBuildOwners>();
    owned->offers->SetUnlockableBuilding();
}

void CityBuildOwnersHost::Update() {
    if (BuildQueue* build = BuildQueue::Instance()) build->UpdateBuildQueue(engine::Time::deltaTime);
}

void CityBuildOwnersHost::OnDestroy() { owned.reset(); }
