// The removal of a building, site or road from its tile, with what the city's figures and the build
// queue lose by it.
#include "city/growth/BuildingRemoval.h"

#include <algorithm>
#include <cmath>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "core/events/EventManager.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"

// Turns a built tile back into empty ground and settles what depended on it. For a building or
// site, the queue or the counter is corrected first, then neighbours are told while the old
// component still exists, then the tile is retyped and saved, and only then are the city's figures
// recalculated. The flag isDestroy separates a collapse, which leaves "edestroy", from a
// demolition, which leaves "e0". Removing a road follows the same pattern but leaves the queue,
// counters and population alone.
void BuildingRemoval::RemoveBuilding(engine::GameObject* tile, bool isDestroy) {
    if (!tile) return;
    auto* gts = tile->GetComponent<GeneralTileScript>();
    auto* building = tile->GetComponent<BuildingTileScript>();
    if (!gts) return;
    // Taken now because the tile type is overwritten below; a type shorter than four characters is
    // kept whole.
    const std::string key = gts->tileType.substr(0, 4);
    gts->ResetExp();

    auto* site = tile->GetComponent<ConstructionTileScript>();
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    BuildQueue* build = BuildQueue::Instance();
    // A running site was never counted as finished, so it gives back its row and build power;
    // anything else lowers the finished count instead.
    if (site && site->nowConst) {
        if (gm) {
            engine::Json queue = gm->buildQueue["BUILDQUEUE"];
            for (size_t i = 0; i < queue.Count(); ++i) {
                engine::Json row = queue[i];
                if (static_cast<int>(std::lround(row["LOCATION_X"].AsFloat())) == gts->posX &&
                    static_cast<int>(std::lround(row["LOCATION_Y"].AsFloat())) == gts->posY) {
                    // The power has to be read before the row is removed. The loop then stops,
                    // since removal shifts the later indexes.
                    if (build) build->RemoveUsedBuildPower(row["BUILDPOWER"].AsInt());
                    queue.RemoveAt(i);
                    break;
                }
            }
        }
    } else if (WaitBuildScript* counter = build ? build->WaitBuildScriptByKey(key) : nullptr) {
        // Stops at 0, so the counter can't turn negative.
        counter->buildingCount = std::max(counter->buildingCount - 1, 0);
    }

    // Remembered here because the building is destroyed before the answer is needed.
    const bool wasNearRoad = building && building->isNearRoad;
    if (building) {
        building->AffectOtherTile(true);
        building->AddRemoveConstructableTile(true);
        // A demolished invaded building ends its invasion here; a collapse leaves that to its caller.
        if (!isDestroy && building->nowInvasion) {
            building->RemoveInvasion();
            building->nowInvasion = false;
        }
    }
    // The tile needs its empty-ground component before the search for buildable neighbours and the
    // re-offer below; a tile that already has one keeps it.
    if (!tile->GetComponent<EmptyTileScript>()) tile->AddComponent<EmptyTileScript>();
    if (building) building->RefindContructableTileAtNearTile();
    if (site) {
        site->nowConst = false;
        engine::Destroy(site);
    }
    if (building) engine::Destroy(building);

    gts->tileType = isDestroy ? "edestroy" : "e0";
    gts->UpdateThisObject();
    gts->buildingPeace = 0;
    gts->peaceFromInfluence = 0;
    gts->ChangeBuildingObject();
    gts->SaveTileChange();
    CityTileLists* tiles = CityTileLists::Instance();
    // Only ground that lay beside a road is offered for building again.
    if (wasNearRoad && tiles) {
        // The ground offers itself again, a road on it joining the road beside it.
        if (auto* empty = tile->GetComponent<EmptyTileScript>()) empty->CheckNearTile(false, kNoTile);
        tiles->AddConstructable("e", tile);
    }

    if (gm && economy) {
        // Both figures are read before the recalculation, which can change the capacity.
        const int population = economy->currentCityPopulation;
        const int capacity = economy->cityPopulation;
        if (build) build->ApplyBuildingStats();
        economy->CalcAllTileSatisAndPeace();
        // Keeps the share of occupied homes: 50 people in room for 100 become 40 when room for 80
        // is left. A former capacity of 0 gives 0 and avoids the division.
        economy->currentCityPopulation =
            capacity == 0 ? 0
                          : RoundHalfEven(static_cast<float>(population) / static_cast<float>(capacity) *
                                          static_cast<float>(economy->cityPopulation));
        gm->dataJSON["ID"]["TOTAL_POPULATION"] = economy->currentCityPopulation;
    }
    // Refreshes the stored total after the counter has changed and before listeners hear of it.
    if (build) build->CountAllBuildings();
    EventManager::Instance().Broadcast("changeTime");
    if (tiles) tiles->RemoveBuildingTileObjList(gts->posX, gts->posY);
}

// Neighbours are updated and the road's routines stopped before its component is destroyed. A tile
// without a road component skips that part but is still reset to empty ground, saved and offered
// under "e", with no condition about a road nearby.
void BuildingRemoval::RemoveRoad(engine::GameObject* tile) {
    if (!tile) return;
    auto* gts = tile->GetComponent<GeneralTileScript>();
    if (!gts) return;
    if (auto* road = tile->GetComponent<RoadTileScript>()) {
        road->CheckNearConstruct(TileCell{gts->posX, gts->posY}, true);
        road->StopAllRoutines();
        engine::Destroy(road);
    }
    if (!tile->GetComponent<EmptyTileScript>()) tile->AddComponent<EmptyTileScript>();
    gts->ChangeTileType("e", "0", "0");
    gts->ChangeBuildingObject();
    gts->SaveTileChange();
    if (CityTileLists* tiles = CityTileLists::Instance()) tiles->AddConstructable("e", tile);
}
