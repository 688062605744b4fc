// A construction site: stage models by elapsed time, the building's influence from the start, and
// the finished building.
#include "city/map/ConstructionTileScript.h"

#include "city/economy/CityEconomy.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/TileModels.h"
#include "core/state/GameManager.h"

std::string ConstructionStageFor(int elapsed) {
    if (elapsed < 600) return "0";
    if (elapsed <= 1200) return "1";
    return "2";
}

engine::Json ConstructionTileScript::QueueRow() const {
    auto* gts = gameObject->GetComponent<GeneralTileScript>();
    GameManager* gm = GameManager::Instance();
    if (gm && gts) {
        const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
        for (size_t i = queue.Count(); i-- > 0;) {
            const engine::Json candidate = queue[i];
            if (candidate["LOCATION_X"].AsFloat() == gts->myPosition.x &&
                candidate["LOCATION_Y"].AsFloat() == gts->myPosition.y)
                return candidate;
        }
    }
    return engine::Json::Object();
}

void ConstructionTileScript::StartConstruction() {
    nowConst = true;
    refresh.Stop();
    refresh = StartRoutine(RefreshStage());
    auto* building = gameObject->GetComponent<BuildingTileScript>();
    if (!building) building = gameObject->AddComponent<BuildingTileScript>();
    building->AffectOtherTile(false);
    if (CityEconomy* economy = CityEconomy::Instance()) economy->CalcAllTileSatisAndPeace();
}

engine::Routine ConstructionTileScript::RefreshStage() {
    for (;;) {
        // The row is looked up again each time: rows before it may have left the queue meanwhile.
        ChangeConstObjStatic(QueueRow());
        co_await engine::Wait(1.0);
    }
}

engine::GameObject* ConstructionTileScript::ChangeConstObjStatic(const engine::Json& row) {
    const int elapsed = row["ORIGINTIME"].AsInt() - row["TIME"].AsInt();
    if (elapsed == 0) oldState.clear();
    newState = elapsed == 0 ? "0" : ConstructionStageFor(elapsed);
    if (newState == oldState) return nullptr;
    auto* gts = gameObject->GetComponent<GeneralTileScript>();
    if (!gts) return nullptr;
    gts->RemoveBuildingObject();
    engine::GameObject* model = TileModels::Create("e", "const", newState, gameObject);
    TileModels::Create("e", "0", "0", gameObject);
    oldState = newState;
    return model;
}

void ConstructionTileScript::FinishConstruction() {
    nowConst = false;
    if (auto* empty = gameObject->GetComponent<EmptyTileScript>()) engine::Destroy(empty);
    if (auto* gts = gameObject->GetComponent<GeneralTileScript>()) {
        gts->UpdateThisObject();
        gts->ChangeBuildingObject();
        gts->SaveTileChange();
    }
    auto* building = gameObject->GetComponent<BuildingTileScript>();
    refresh.Stop();
    oldState.clear();
    if (building) building->AddRemoveConstructableTile(false);
}
