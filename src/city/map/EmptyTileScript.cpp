// Empty ground and ruins: the constructable lists, road sites and finished roads, building starts.
#include "city/map/EmptyTileScript.h"

#include "city/map/BuildingTileScript.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "city/map/TileModels.h"
#include "core/state/BuildingCounts.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

std::vector<engine::Ref<engine::GameObject>>* ListOf(const char* name) {
    return CityTileLists::Instance() ? &CityTileLists::Instance()->constructableTile[name] : nullptr;
}

void AddOnce(const char* name, engine::GameObject* tile) {
    if (CityTileLists* tiles = CityTileLists::Instance()) tiles->AddConstructable(name, tile);
}

}  // namespace

void EmptyTileScript::AddConstructableTile(glm::vec2 direction) {
    m_originRoadDirection = direction;
    AddOnce("e", gameObject);
}

void EmptyTileScript::AddConstructRoadTile(glm::vec2 direction, bool open) {
    m_originRoadDirection = direction;
    AddOnce(open ? "ewSt" : "ew", gameObject);
}

void EmptyTileScript::RemoveConstructableTile() {
    for (const char* name : {"e", "ew", "ewSt"}) {
        if (auto* list = ListOf(name))
            std::erase_if(*list, [this](const auto& t) { return t.Get() == gameObject || !t; });
    }
}

void EmptyTileScript::SaveLocationToJSON() {
    GameManager* gm = GameManager::Instance();
    auto* gts = gameObject->GetComponent<GeneralTileScript>();
    if (!gm || !gts) return;
    engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    if (!queue.IsArray() || queue.Count() == 0) return;
    engine::Json last = queue[queue.Count() - 1];
    last["LOCATION_X"] = gts->myPosition.x;
    last["LOCATION_Y"] = gts->myPosition.y;
}

void EmptyTileScript::StartConstructRoad() {
    SaveLocationToJSON();
    ChangeTileObjectToRoadConst();
    auto* road = gameObject->GetComponent<RoadTileScript>();
    if (!road) road = gameObject->AddComponent<RoadTileScript>();
    road->GetTileData();
    road->CheckOpenDirectionConst(m_originRoadDirection);
    if (auto* gts = gameObject->GetComponent<GeneralTileScript>())
        road->CheckNearConstruct(TileCell{gts->posX, gts->posY}, false);
}

void EmptyTileScript::ChangeTileObjectToRoadConst() {
    RemoveConstructableTile();
    auto* gts = gameObject->GetComponent<GeneralTileScript>();
    if (!gts) return;
    gts->tileType = "W0000";
    gts->m_tileClass = "W";
    gts->RemoveBuildingObject();
    TileModels::Create("e", "roadConst", "0", gameObject);
}

void EmptyTileScript::ConstructBuilding(const std::string& key) {
    // The queued building is placed on its tile: its not-yet-placed count goes down.
    if (CityBuildingCounts* counts = CityBuildingCounts::current)
        if (WaitBuildScript* counter = counts->DistrictCounts().Find(key)) counter->buildingCountConst -= 1;
    SaveLocationToJSON();
    auto* site = gameObject->GetComponent<ConstructionTileScript>();
    if (!site) site = gameObject->AddComponent<ConstructionTileScript>();
    auto* gts = gameObject->GetComponent<GeneralTileScript>();
    if (!gts) return;
    gts->tileType = key;
    CheckNearTile(true, kNoTile);
    ChoiceOneDirection();
    gts->originRoadDirection = m_originRoadDirection;
    gts->UpdateThisObject();
    gts->RotateBuilding(gts->Model());
    site->StartConstruction();
    gts->SaveTileChange();
}

void EmptyTileScript::CheckNearTile(bool isBuilding, OptionalCell callTile) {
    roadVectorList.clear();
    buildingVectorList.clear();
    bool flag = false;
    LocalMapLoader* loader = LocalMapLoader::Instance();
    auto* gts = gameObject->GetComponent<GeneralTileScript>();
    if (!loader || !gts) return;
    for (const glm::ivec2 step : kNeighbourSteps) {
        const TileCell cell{gts->posX + step.x, gts->posY + step.y};
        engine::GameObject* neighbour = loader->TileObject(cell.x, cell.y);
        auto* near = neighbour ? neighbour->GetComponent<GeneralTileScript>() : nullptr;
        if (!near || near->tileType.empty()) continue;
        const bool isCaller = callTile && *callTile == cell;
        const char kind = near->tileType[0];
        if (kind == 'w' || kind == 'W') {
            if (!isCaller) {
                roadVectorList.emplace_back(step);
                flag = true;
            }
        } else if (kind != 'e') {
            buildingVectorList.push_back(near->originRoadDirection);
            auto* building = neighbour->GetComponent<BuildingTileScript>();
            if (!isCaller && building && building->isNearRoad) flag = true;
        }
    }
    // A road built here joins the road beside it; beside buildings alone it has none to join yet.
    if (flag && !isBuilding)
        AddConstructableTile(roadVectorList.empty() ? glm::vec2(0.0f) : glm::vec2(roadVectorList.front()));
}

void EmptyTileScript::ChoiceOneDirection() {
    engine::Random& random = engine::Random::Game();
    if (!roadVectorList.empty()) {
        m_originRoadDirection =
            roadVectorList[static_cast<size_t>(random.Range(0, static_cast<int>(roadVectorList.size())))];
    } else if (!buildingVectorList.empty()) {
        m_originRoadDirection =
            buildingVectorList[static_cast<size_t>(random.Range(0, static_cast<int>(buildingVectorList.size())))];
    } else {
        engine::Log::Errorf("{} 건설 방향 설정 오류! 건설할 방향을 지정하지 못함", Name());
    }
}

void EmptyTileScript::ConstructRoad() {
    LocalMapLoader* loader = LocalMapLoader::Instance();
    auto* gts = gameObject->GetComponent<GeneralTileScript>();
    if (!loader || !gts) return;
    for (size_t i = 0; i < 4; ++i) {
        const glm::ivec2 step = kNeighbourSteps[i];
        engine::GameObject* neighbour = loader->TileObject(gts->posX + step.x, gts->posY + step.y);
        auto* near = neighbour ? neighbour->GetComponent<GeneralTileScript>() : nullptr;
        if (near && !near->tileType.empty() && near->tileType[0] == 'w') openDirectionBool[i] = true;
    }
    roadType.clear();
    for (bool open : openDirectionBool) roadType += open ? '1' : '0';
    gts->tileType = "w" + roadType;
    gts->m_tileClass = "w";
    gts->m_tileClassDetail = roadType;
    gts->m_tileClassVariation = "0";
    auto* road = gameObject->GetComponent<RoadTileScript>();
    if (!road) road = gameObject->AddComponent<RoadTileScript>();
    gameObject->tag = "roadTile";
    engine::Destroy(this);
    gts->UpdateThisObject();
    road->SetTileData();
    gts->SaveTileChange();
}
