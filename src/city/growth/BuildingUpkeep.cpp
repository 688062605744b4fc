// City-wide building upkeep: the hourly and daily peace and experience step over every building,
// the removal of a building, site or road from its tile, and the count of finished buildings.
#include "city/growth/BuildController.h"

#include <algorithm>
#include <cmath>

#include "city/economy/CityEconomy.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "core/events/EventManager.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"

// When buildingPeaceStep is set it replaces the walk over the map entirely; the two never both run
// for one call.
void BuildController::ChangeAllBuildingPeace(bool isSatis, int days) {
    if (buildingPeaceStep) {
        buildingPeaceStep(isSatis, days);
        return;
    }
    ChangeAllBuildingPeaceOnMap(isSatis, days);
}

// With isSatis each building takes its satisfaction step and days is not used; otherwise it takes
// the safety step for that many days.
void BuildController::ChangeAllBuildingPeaceOnMap(bool isSatis, int days) {
    LocalMapLoader* loader = LocalMapLoader::instance;
    if (!loader) return;
    const std::vector<glm::vec2> listed = buildingTileVectorList;  // a collapse takes itself out
    for (const glm::vec2 position : listed) {
        // Positions are stored as floats. Rounding keeps a value such as 2.9999 on tile 3, where a
        // plain cast would give tile 2.
        const int x = static_cast<int>(std::lround(position.x));
        const int y = static_cast<int>(std::lround(position.y));
        engine::GameObject* tile = loader->TileObject(x, y);
        auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
        // A listed position without a building is logged and skipped, so the remaining buildings
        // still get their step.
        if (!building) {
            engine::Log::Errorf("({}, {}) BuildingTileScript가 없는데 호출함", x, y);
            continue;
        }
        if (isSatis) building->ChangePeaceAndExpBySatis();
        else building->ChangePeaceBySafety(days);
    }
}

// The order matters: the queue or counter is settled first, then the building undoes its effects
// while its script and old tile type still exist, then the tile becomes empty, and last the city's
// figures are computed from the new state.
void BuildController::RemoveBuilding(engine::GameObject* tile, bool isDestroy) {
    if (!tile) return;
    auto* gts = tile->GetComponent<GeneralTileScript>();
    auto* building = tile->GetComponent<BuildingTileScript>();
    if (!gts) return;
    // The key is taken now because tileType is overwritten further down, and the counter lookup
    // needs the old one. Only the first four characters count, as in "r1_0".
    const std::string key = gts->tileType.substr(0, 4);
    gts->ResetExp();

    auto* site = tile->GetComponent<ConstructionTileScript>();
    GameManager* gm = GameManager::instance;
    CityEconomy* economy = CityEconomy::instance;
    // A site still being built has a queue row and is not in its type's counter, so it gives up
    // the row. Anything else lowers the counter instead.
    if (site && site->nowConst) {
        if (gm) {
            engine::Json queue = gm->buildQueue["BUILDQUEUE"];
            for (size_t i = 0; i < queue.Count(); ++i) {
                engine::Json row = queue[i];
                if (static_cast<int>(std::lround(row["LOCATION_X"].AsFloat())) == gts->posX &&
                    static_cast<int>(std::lround(row["LOCATION_Y"].AsFloat())) == gts->posY) {
                    // The build power is read from the row, so it must be given back before the
                    // row is removed. The loop ends there, as removal shifts the later rows.
                    RemoveUsedBuildPower(row["BUILDPOWER"].AsInt());
                    queue.RemoveAt(i);
                    break;
                }
            }
        }
    } else if (WaitBuildScript* counter = WaitBuildScriptByKey(key)) {
        counter->buildingCount = std::max(counter->buildingCount - 1, 0);
    }

    // Remembered here because the building script is destroyed before the tile is considered for
    // the list of buildable ground.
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
    // The check keeps a tile that already has an empty-tile script from getting a second one.
    if (!tile->GetComponent<EmptyTileScript>()) tile->AddComponent<EmptyTileScript>();
    if (building) building->RefindContructableTileAtNearTile();
    if (site) {
        site->nowConst = false;
        engine::Destroy(site);
    }
    if (building) engine::Destroy(building);

    // The new type and the zeroed peace are set before the model is changed and the tile saved, so
    // both steps work from the final values.
    gts->tileType = isDestroy ? "edestroy" : "e0";
    gts->UpdateThisObject();
    gts->buildingPeace = 0;
    gts->peaceFromInfluence = 0;
    gts->ChangeBuildingObject();
    gts->SaveTileChange();
    // Only ground beside a road is offered for building, and the search keeps the tile from being
    // listed twice.
    if (wasNearRoad) {
        auto& list = constructableTile["e"];
        if (std::none_of(list.begin(), list.end(), [tile](const auto& t) { return t.Get() == tile; }))
            list.push_back(tile);
    }

    if (gm) {
        // The old population and capacity are kept before the figures are recomputed, so that the
        // city stays as full as it was. With 80 people in room for 200, and 150 left after the
        // removal, the population becomes 80 / 200 * 150 = 60. An old capacity of 0 gives 0 and
        // avoids the division.
        const int population = economy->currentCityPopulation;
        const int capacity = economy->cityPopulation;
        economy->BuildingStatApply(*this);
        economy->CalcAllTileSatisAndPeace();
        economy->currentCityPopulation =
            capacity == 0 ? 0
                          : RoundHalfEven(static_cast<float>(population) / static_cast<float>(capacity) *
                                          static_cast<float>(economy->cityPopulation));
        gm->dataJSON["ID"]["TOTAL_POPULATION"] = economy->currentCityPopulation;
    }
    // The total is recounted before "changeTime" goes out, so listeners find the new building
    // count and population.
    CountAllBuildings();
    EventManager::Instance().Broadcast("changeTime");
    RemoveBuildingTileObjList(gts->posX, gts->posY);
}

// Unlike a removed building, a removed road always becomes offered ground, with no test for a road
// nearby.
void BuildController::RemoveRoad(engine::GameObject* tile) {
    if (!tile) return;
    auto* gts = tile->GetComponent<GeneralTileScript>();
    if (!gts) return;
    if (auto* road = tile->GetComponent<RoadTileScript>()) {
        // The neighbours are updated and the routines stopped while the road script still exists;
        // it is destroyed only after that.
        road->CheckNearConstruct(TileCell{gts->posX, gts->posY}, true);
        road->StopAllRoutines();
        engine::Destroy(road);
    }
    if (!tile->GetComponent<EmptyTileScript>()) tile->AddComponent<EmptyTileScript>();
    gts->ChangeTileType("e", "0", "0");
    gts->ChangeBuildingObject();
    gts->SaveTileChange();
    auto& list = constructableTile["e"];
    if (std::none_of(list.begin(), list.end(), [tile](const auto& t) { return t.Get() == tile; })) list.push_back(tile);
}

// Sums the counters of all districts afresh, so the stored total cannot drift from them. The
// result is both kept in totalBuilingCount and returned.
int BuildController::CountAllBuildings() {
    int total = 0;
    for (const auto& entry : districtInfoDic.Entries()) total += entry.second.buildingCount;
    totalBuilingCount = total;
    return total;
}
