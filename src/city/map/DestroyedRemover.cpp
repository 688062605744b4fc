// Ruin clearing by a tap, with the material refund and its rising number.
#include "city/map/DestroyedRemover.h"

#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/events/EventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/GameModes.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/WorldText.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UISystem.h"

void DestroyedRemover::Start() {
    if (m_gridLayout) return;
    if (engine::World* world = engine::World::Current())
        if (engine::GameObject* grid = world->Find("Grid")) m_gridLayout = grid->GetComponent<TileGridLayout>();
}

void DestroyedRemover::CheckClick() {
    const engine::Input& input = engine::Input::Get();
    if (!input.PointerUp()) return;
    if (PopUpController::Instance() && PopUpController::Instance()->nowPopupShowing) return;
    // Only a player on the map clears ruins and taps the airship, never one in a page or a pick.
    if (GameModes::cityMode != GameModes::CityMode::Map) return;
    // A release on a HUD control or a popup is that control's tap alone.
    if (engine::UISystem::Get().IsPointerOverUI()) return;
    if (GameManager::Instance() && GameManager::Instance()->blockCityScroll) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics().Raycast(camera->ScreenPointToRay(input.PointerPosition()), hit) || !hit.collider) return;
    engine::GameObject* picked = hit.collider->gameObject;
    if (picked->tag != "destroyed") return;
    // The tile is the first object above the collider that carries the tile component.
    engine::GameObject* tile = picked->Parent();
    while (tile && !tile->GetComponent<GeneralTileScript>()) tile = tile->Parent();
    if (tile) ChangeTileToEmpty(tile);
}

void DestroyedRemover::ChangeTileToEmpty(engine::GameObject* tile) {
    auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gts || gts->m_tileClassDetail != "destroy") return;
    const int refund = gts->ChangeThisTileToEmptyTile();
    if (GameManager* gm = GameManager::Instance()) gm->nowMaterial += refund;
    EventManager::Instance().Broadcast("getMoney");

    engine::GameObject* effect = MakeGetEffect(refund);
    glm::vec3 at{0.0f};
    if (const TileGridLayout* grid = m_gridLayout.Get()) at = grid->CellToWorld({gts->posX, -gts->posY, 0});
    effect->transform.localPosition = at + glm::vec3(0.25f, 0.0f, -0.25f);
    StartRoutine(RiseAndVanish(effect));
}

engine::Routine DestroyedRemover::RiseAndVanish(engine::Ref<engine::GameObject> effect) {
    if (effect) engine::DOLocalMoveY(effect.Get(), 5.5f, 1.0f).SetEase(engine::Ease::OutQuint);
    co_await engine::Wait(1.0);
    if (effect) engine::Destroy(effect.Get());
}

engine::GameObject* DestroyedRemover::MakeGetEffect(int refund) {
    engine::GameObject* effect = engine::GameObject::Create("getEffect");
    engine::GameObject* label = engine::GameObject::Create("label", effect);
    engine::GameObject* icon = engine::GameObject::Create("icon", label);
    auto* mark = icon->AddComponent<engine::QuadVisual>();
    mark->size = {0.8f, 0.8f};
    mark->SetColor({0.75f, 0.85f, 0.95f, 1.0f});
    engine::GameObject* value = engine::GameObject::Create("value", label);
    auto* text = value->AddComponent<engine::WorldText>();
    text->text = std::to_string(refund);
    text->fontSize = 30.0f;
    text->bold = true;
    text->color = {0.75f, 0.85f, 0.95f, 1.0f};
    return effect;
}
