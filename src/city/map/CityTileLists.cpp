// The city map's tile lists: constructable tiles, building positions, and the step over every building.
#include "city/map/CityTileLists.h"

#include <algorithm>
#include <cmath>

#include "city/map/BuildingTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/clock/TimeController.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

CityTileLists::CityTileLists() {
    if (!ClaimFirst(this)) return;
    TimeController::hourlyBuildingStep = [] {
        if (Instance()) Instance()->ChangeAllBuildingPeace(true, 1);
    };
}

CityTileLists::~CityTileLists() {
    if (Instance() != this) return;
    ReleaseInstance(this);
    TimeController::hourlyBuildingStep = nullptr;
}

void CityTileLists::ResetConstructableTile() {
    constructableTile.clear();
    for (const char* name : {"e", "ew", "ewSt", "r1", "r2", "c1", "c2", "i1", "i2"}) constructableTile[name];
}

void CityTileLists::AddConstructable(const std::string& name, engine::GameObject* tile) {
    auto& list = constructableTile[name];
    if (std::none_of(list.begin(), list.end(), [tile](const auto& t) { return t.Get() == tile; })) list.push_back(tile);
}

void CityTileLists::RemoveConstructable(engine::GameObject* tile, std::initializer_list<const char*> names) {
    for (const char* name : names)
        std::erase_if(constructableTile[name],
                      [tile](const engine::Ref<engine::GameObject>& t) { return t.Get() == tile; });
}

void CityTileLists::AddBuildingTileObjList(int x, int y) {
    const glm::vec2 position(static_cast<float>(x), static_cast<float>(y));
    if (std::find(buildingTileVectorList.begin(), buildingTileVectorList.end(), position) ==
        buildingTileVectorList.end())
        buildingTileVectorList.push_back(position);
}

void CityTileLists::RemoveBuildingTileObjList(int x, int y) {
    std::erase(buildingTileVectorList, glm::vec2(static_cast<float>(x), static_cast<float>(y)));
}

void CityTileLists::ChangeAllBuildingPeace(bool isSatis, int days) {
    if (buildingPeaceStep) {
        buildingPeaceStep(isSatis, days);
        return;
    }
    ChangeAllBuildingPeaceOnMap(isSatis, days);
}

void CityTileLists::ChangeAllBuildingPeaceOnMap(bool isSatis, int days) {
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    const std::vector<glm::vec2> listed = buildingTileVectorList;  // a collapse takes itself out
    for (const glm::vec2 position : listed) {
        const int x = static_cast<int>(std::lround(position.x));
        const int y = static_cast<int>(std::lround(position.y));
        engine::GameObject* tile = loader->TileObject(x, y);
        auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
        if (!building) {
            engine::Log::Errorf("({}, {}) BuildingTileScript가 없는데 호출함", x, y);
            continue;
        }
        if (isSatis) building->ChangePeaceAndExpBySatis();
        else building->ChangePeaceBySafety(days);
    }
}
