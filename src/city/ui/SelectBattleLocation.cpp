// The battle-location picker: taps on glowing roads, the hand-over to the pre-battle page, the way back.
#include "city/ui/SelectBattleLocation.h"

#include <glm/glm.hpp>

#include "city/map/LocalMapLoader.h"
#include "core/state/ModelTint.h"
#include "city/map/RoadTileScript.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MapPick.h"
#include "combat/state/GameEventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UISystem.h"

void SelectBattleLocation::OnEnable() { tap.Reset(); }

void SelectBattleLocation::Update() {
    tap.Update(engine::Input::Get());
    if (!tap.Tapped()) return;
    const glm::vec2 pointer = engine::Input::Get().PointerPosition();
    const bool popup = PopUpController::Instance() && PopUpController::Instance()->nowPopupShowing;
    // A release over the picker's own controls is theirs, not the map's.
    const bool overUI = engine::UISystem::Get().Raycast(pointer) != nullptr;
    if (popup || overUI) return;
    engine::GameObject* tile = PickBuildingTile(pointer);
    if (tile && tile->GetComponent<RoadTileScript>()) SelectTile(tile);
}

void SelectBattleLocation::SelectTile(engine::GameObject* tile) {
    if (!tile) return;
    if (LocalMapLoader* loader = LocalMapLoader::Instance()) loader->SetBattleLocationSelect(tile);
    if (LocalMapUIViewController* hud = LocalMapUIViewController::Instance()) {
        hud->SelectBattleLocation();
        hud->ChangeBuilidngColorBlink();
    }
    SwitchRoadGlowsOff();
    if (GameEventManager::Instance()) GameEventManager::Instance()->SaveBattleLocationEnemy(tile);
    if (MainManager::Instance() && MainManager::Instance()->isTutorial && GameManager::Instance())
        GameManager::Instance()->tutorialAction = "ready";
}

void SelectBattleLocation::TouchBack() {
    if (LocalMapUIViewController* hud = LocalMapUIViewController::Instance()) hud->TouchToMain();
    SwitchRoadGlowsOff();
}

void SelectBattleLocation::SwitchRoadGlowsOff() {
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    loader->ForEachTile([&](engine::GameObject* tile) {
        const auto* road = tile ? tile->GetComponent<RoadTileScript>() : nullptr;
        engine::GameObject* part = road ? road->BattleGlowPart() : nullptr;
        if (!part) return;
        ModelTint::ChangeMaterialGlow(part, 0, false);
        if (auto* box = part->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    });
}
