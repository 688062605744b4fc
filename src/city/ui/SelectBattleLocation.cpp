// The battle-location picker: taps on glowing roads, the hand-over to the pre-battle page, the way back.
#include "city/ui/SelectBattleLocation.h"

#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MapPick.h"
#include "combat/state/GameEventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/state/ModelTint.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UISystem.h"

namespace {

// Turns a tap on the map into the choice of a battle road. Update feeds the press gesture every
// frame and, on a release that was no drag, blocked press or touch on the UI, passes the road tile
// under the pointer to SelectTile. That keeps the tile, lets SelectLocation hand it to the loader
// and the HUD, then has the battle set-up read its enemies. Choosing and going back both end in
// ResetRoadColor, so roads must be marked again before another pick.
LocalMapUIViewController* Hud(const engine::Ref<LocalMapUIViewController>& own) {
    return own ? own.Get() : LocalMapUIViewController::Instance();
}

LocalMapLoader* Loader(const engine::Ref<LocalMapLoader>& own) { return own ? own.Get() : LocalMapLoader::Instance(); }

}  // namespace

void SelectBattleLocation::OnEnable() {
    press.Restart();  // the tap that opened the picker is not a pick
    nowDrag = false;
}

void SelectBattleLocation::Update() {
    press.threshold = Sensitivity;
    press.Update(engine::Input::Get());
    nowDrag = press.Dragging();
    if (!press.Released()) return;
    // The drag state is copied before it is cleared: the release frame still has to know whether
    // this press had become a drag, while the next press starts clean.
    const bool wasDrag = nowDrag;
    nowDrag = false;
    const PopUpController* popups = PopUpController::Instance();
    if (wasDrag || rayBlock || (popups && popups->nowPopupShowing)) return;
    const glm::vec2 pointer = engine::Input::Get().PointerPosition();
    // A release over the picker's own controls is theirs, not the map's.
    if (engine::UISystem::Get().Raycast(pointer) != nullptr) return;
    engine::GameObject* tile = PickBuildingTile(pointer);
    // Only a road is a battle location; a building's collider on the same layer picks nothing.
    if (tile && tile->GetComponent<RoadTileScript>()) SelectTile(tile);
}

void SelectBattleLocation::SelectTile(engine::GameObject* tile) {
    if (!tile) return;
    // Stored first, because SelectLocation takes no argument and reads the tile from this field.
    selectedTile = tile;
    SelectLocation();
    if (GameEventManager::Instance()) GameEventManager::Instance()->SaveBattleLocationEnemy(tile);
    if (MainManager::Instance() && MainManager::Instance()->isTutorial && GameManager::Instance())
        GameManager::Instance()->tutorialAction = "ready";
}

void SelectBattleLocation::SelectLocation() {
    if (LocalMapLoader* loader = Loader(localMapLoader)) loader->SetBattleLocationSelect(selectedTile.Get());
    if (LocalMapUIViewController* hud = Hud(lmuivc)) {
        hud->SelectBattleLocation();
        hud->ChangeBuilidngColorBlink();
    }
    ResetRoadColor();
}

void SelectBattleLocation::ReturnToMain() {
    if (LocalMapUIViewController* hud = Hud(lmuivc)) hud->TouchToMain();
    ResetRoadColor();
}

void SelectBattleLocation::ResetRoadColor() {
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    // Tiles that are no road, or a road without a glow part, are passed over. The pick collider
    // sits on the glow part, so both are switched off together.
    loader->ForEachTile([&](engine::GameObject* tile) {
        const auto* road = tile ? tile->GetComponent<RoadTileScript>() : nullptr;
        engine::GameObject* part = road ? road->BattleGlowPart() : nullptr;
        if (!part) return;
        ModelTint::ChangeMaterialGlow(part, 0, false);
        if (auto* box = part->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    });
}
