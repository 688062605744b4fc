// A road tile: flags from the key, joining, the ground it offers, removal check and street lamps.
#include "city/map/RoadTileScript.h"

#include <cmath>

#include <fmt/format.h>

#include "city/map/BuildingTileScript.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/clock/TimeController.h"
#include "engine/core/Log.h"

// Keeps a road's four open flags in step with its tile key and passes changes on to the cells
// around it. SetTileData reads position and flags, rebuilds the model and, after a short wait,
// runs CheckNearConstruct, which offers ground for building, opens adjoining roads through their
// MergeRoad and lets finished buildings renew their offer. MergeRoad writes the flags back into
// the key. The lamps run apart from this, in a routine that follows the clock.
void RoadTileScript::Start() { EnableLight(); }

void RoadTileScript::GetTileData() {
    generalTileScript = gameObject->GetComponent<GeneralTileScript>();
    if (GeneralTileScript* gts = generalTileScript.Get()) {
        // Rounded, not cut: a float position of 2.9999 must give cell 3, not 2.
        posX = static_cast<int>(std::lround(gts->myPosition.x));
        posY = static_cast<int>(std::lround(gts->myPosition.y));
    }
}

// GetTileData has to come first, because CheckOpenDirection returns without doing anything until
// generalTileScript is set.
void RoadTileScript::SetTileData() {
    GetTileData();
    CheckOpenDirection();
    StartRoutine(RoadConstructRoutine());
}

// Character 0 of the key is the class, so flag i sits at i + 1: "w0101" opens right and left and
// closes up and down. A shorter key or another character leaves the flag as it was.
void RoadTileScript::CheckOpenDirection() {
    GeneralTileScript* gts = generalTileScript.Get();
    if (!gts) return;
    const std::string& key = gts->tileType;
    for (size_t i = 0; i < 4 && i + 1 < key.size(); ++i) {
        if (key[i + 1] == '0') openDirectionBool[i] = false;
        else if (key[i + 1] == '1') openDirectionBool[i] = true;
    }
    gts->ChangeBuildingObject();
}

engine::Routine RoadTileScript::RoadConstructRoutine() {
    co_await engine::Wait(0.1);
    // The road passes its own cell as the caller; no neighbour can equal it, so no building is
    // skipped.
    CheckNearConstruct(TileCell{posX, posY}, false);
}

// The argument points back to where the road came from, so the opposite way is opened: (0, 1)
// gives travel (0, -1), flag 0, up. The exact float comparison holds because the steps are whole
// numbers. Other flags stay untouched, and a direction that is not a unit step is only logged.
void RoadTileScript::CheckOpenDirectionConst(glm::vec2 originOpenDirection) {
    // Ground reached past a building has no road beside it: the road opens toward its neighbours
    // once it is finished.
    if (originOpenDirection == glm::vec2(0.0f)) return;
    const glm::vec2 travel = -originOpenDirection;
    for (size_t i = 0; i < 4; ++i) {
        if (glm::vec2(kNeighbourSteps[i]) == travel) {
            openDirectionBool[i] = true;
            return;
        }
    }
    engine::Log::Errorf("({:.1f}, {:.1f})  도로 건설 중 방향 설정 에러!", originOpenDirection.x, originOpenDirection.y);
}

void RoadTileScript::CheckNearConstruct(OptionalCell callTile, bool isRemove) {
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    if (GeneralTileScript* gts = generalTileScript.Get()) {
        posX = gts->posX;
        posY = gts->posY;
    }
    // Marks the directions that leave the map before any neighbour is read. A road at (0, 0) gets
    // passDirectionY 0 (up) and passDirectionX 3 (left), so only right and down are visited.
    for (int i = 0; i < 4; ++i) {
        const glm::ivec2 step = kNeighbourSteps[static_cast<size_t>(i)];
        const int x = posX + step.x;
        const int y = posY + step.y;
        if (y < 0 || y >= loader->maxMapY) passDirectionY = i;
        if (x < 0 || x >= loader->maxMapX) passDirectionX = i;
    }
    for (int i = 0; i < 4; ++i) {
        if (i == passDirectionX || i == passDirectionY) continue;
        const glm::ivec2 step = kNeighbourSteps[static_cast<size_t>(i)];
        const int x = posX + step.x;
        const int y = posY + step.y;
        engine::GameObject* neighbour = loader->TileObject(x, y);
        GeneralTileScript* near = neighbour ? neighbour->GetComponent<GeneralTileScript>() : nullptr;
        if (!near) continue;
        // Stored before the calls below, so for a road this is the key it had before MergeRoad.
        nearTileType[static_cast<size_t>(i)] = near->tileType;
        const char kind = near->tileType.empty() ? '\0' : near->tileType[0];
        if (kind == 'e') {
            auto* empty = neighbour->GetComponent<EmptyTileScript>();
            if (!empty) continue;
            // The step from the ground back to this road: ground on the right (1, 0) is given (-1,
            // 0).
            const glm::vec2 back(-step.x, -step.y);
            if (isRemove) {
                empty->RemoveConstructableTile();
                empty->CheckNearTile(false, TileCell{posX, posY});
            } else {
                empty->AddConstructableTile(back);
                empty->AddConstructRoadTile(back, openDirectionBool[static_cast<size_t>(i)]);
            }
        } else if (kind == 'w') {
            // Two steps on is the opposite side: the road above (i = 0) opens down (2), the one on
            // the left (i = 3) gets 5, which MergeRoad folds to 1, right.
            if (auto* road = neighbour->GetComponent<RoadTileScript>()) road->MergeRoad(i + 2);
        } else if (kind == 'W' || kind == '\0') {
            // A road under construction waits for its completion.
        } else {
            auto* site = neighbour->GetComponent<ConstructionTileScript>();
            auto* building = neighbour->GetComponent<BuildingTileScript>();
            const bool building_ = site && site->nowConst;
            // A building still under construction is left out, and so is the one that asked for
            // this pass, so it is not called back.
            if (building && !building_ && !(callTile && *callTile == TileCell{x, y}))
                building->AddRemoveConstructableTile(false);
        }
    }
}

void RoadTileScript::MergeRoad(int directionInt) {
    const int k = directionInt > 3 ? directionInt - 4 : directionInt;
    if (k < 0 || k > 3) return;
    openDirectionBool[static_cast<size_t>(k)] = true;
    // A neighbour may call this before GetTileData has run here, so the component is fetched when
    // the reference is empty.
    GeneralTileScript* gts =
        generalTileScript ? generalTileScript.Get() : gameObject->GetComponent<GeneralTileScript>();
    if (!gts) return;
    generalTileScript = gts;
    const std::string key = "w" + FlagText();
    // With the same key but no model yet, the rebuild below still runs.
    if (gts->tileType == key && gts->Model()) return;  // already open that way: the model stands
    gts->tileType = key;
    gts->UpdateThisObject();
    gts->ChangeBuildingObject();
}

// Uses the position last stored by GetTileData or CheckNearConstruct. A neighbouring building with
// two roads can spare this one; a count of 1 or less blocks the removal.
bool RoadTileScript::CheckThisRoadDestroyable() const {
    LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return true;
    for (const glm::ivec2 step : kNeighbourSteps) {
        engine::GameObject* neighbour = loader->TileObject(posX + step.x, posY + step.y);
        if (!neighbour) continue;
        if (auto* building = neighbour->GetComponent<BuildingTileScript>())
            if (building->nearRoadCount <= 1) return false;
    }
    return true;
}

void RoadTileScript::EnableLight() {
    if (!IsActiveAndEnabled()) return;
    // Stopping the old routine first keeps a single one running however often this is called.
    lampRoutine.Stop();
    lampRoutine = StartRoutine(LampRoutine());
}

engine::Routine RoadTileScript::LampRoutine() {
    const auto lampOn = [] { return TimeController::Instance() && TimeController::Instance()->isLampOn; };
    // The model is looked up at every switch because ChangeBuildingObject may have replaced it
    // since the last one.
    const auto show = [this](bool on) {
        GeneralTileScript* gts =
            generalTileScript ? generalTileScript.Get() : gameObject->GetComponent<GeneralTileScript>();
        engine::GameObject* model = gts ? gts->Model() : nullptr;
        if (!model) return;
        if (engine::GameObject* lamps = model->Child(1)) lamps->SetActive(on);
        if (engine::GameObject* light = model->Child(2)) light->SetActive(on);
    };
    for (;;) {
        co_await engine::WaitUntil(lampOn);
        show(true);
        co_await engine::WaitUntil([lampOn] { return !lampOn(); });
        show(false);
    }
}

// The reverse of CheckOpenDirection: both must keep the order of kNeighbourSteps, or a merged road
// would read its own key wrongly.
std::string RoadTileScript::FlagText() const {
    std::string flags;
    for (bool open : openDirectionBool) flags += open ? '1' : '0';
    return flags;
}
