// Choosing where a construction goes: candidates and their glow, picking on the map, the preview facing a
// road, the OK/No box, and the page's side of the selection.
#include "city/ui/ConstructionTileSelect.h"

#include <algorithm>
#include <cmath>

#include "city/growth/BuildQueue.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/TileModels.h"
#include "city/ui/ConstPageController.h"
#include "core/services/SoundController.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "core/state/ModelTint.h"
#include "core/state/TutorialHook.h"
#include "core/tables/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Visual.h"
#include "engine/ui/UISystem.h"

namespace {

// The tile's pick collider: on its model for ground, on the model's first part for a building. Made
// (switched off) the first time a selection needs it.
engine::BoxCollider* PickCollider(engine::GameObject* tile) {
    // Child 0 is taken as the tile's model and the model's own child 0 as its first part. A
    // collider already on either one is reused, so the sizes below apply only to colliders made
    // here.
    engine::GameObject* model = tile ? tile->Child(0) : nullptr;
    if (!model) return nullptr;
    if (auto* box = model->GetComponent<engine::BoxCollider>()) return box;
    engine::GameObject* part = model->Child(0);
    if (part)
        if (auto* box = part->GetComponent<engine::BoxCollider>()) return box;
    const bool building = tile->GetComponent<BuildingTileScript>() != nullptr;
    engine::GameObject* holder = building && part ? part : model;
    auto* box = holder->AddComponent<engine::BoxCollider>();
    // Half the height equals the centre's y in both cases (8 and 4, 0.6 and 0.3), so each box
    // stands on the model's origin instead of reaching below it. A building's box covers 90% of
    // the cell, leaving a gap between neighbours.
    box->size =
        building ? glm::vec3(kModelCell * 0.9f, 8.0f, kModelCell * 0.9f) : glm::vec3(kModelCell, 0.6f, kModelCell);
    box->center = building ? glm::vec3(0.0f, 4.0f, 0.0f) : glm::vec3(0.0f, 0.3f, 0.0f);
    // SelectConstructionTile::Update filters its ray by these two layers, so a collider on another
    // layer would not be hit.
    holder->SetLayer(building ? kBuildingLayer : kGroundLayer);
    box->SetEnabled(false);
    return box;
}

// Picks the satisfaction figure that matches the class letter of the key. Other letters, such as
// 'w', and a missing script give the neutral 50.
int GlowLevelFor(const GeneralTileScript* gts, char classLetter) {
    if (!gts) return 50;
    if (classLetter == 'r') return gts->rSatis;
    if (classLetter == 'c') return gts->cSatis;
    if (classLetter == 'i') return gts->iSatis;
    return 50;
}

void PlaySound(const char* name) {
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX(name);
}

}  // namespace

// BoxBtnOK runs time, material and power through this same scaling when the pick is an upgrade.
int UpgradeFigure(int value) { return RoundHalfEven(static_cast<float>(value) * kUpgradeCostFactor); }

// --- The page's side of the selection ---

void ConstPageController::ShowConstructableTile(const std::string& key) {
    // The map must scroll while a tile is being chosen; ExitConstMode blocks it again when the
    // page returns.
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = false;
    if (pageObj) pageObj->SetActive(false);
    engine::UISystem::Get().SetBlur(false);
    if (btnCancelConst) btnCancelConst->SetActive(true);
    if (tileSelect) {
        tileSelect->gameObject->SetActive(true);
        tileSelect->m_buildingKey = key;
        tileSelect->constPageController = this;
    }
    // A key of up to four characters rebuilds the candidates: the tiles listed under "e" plus,
    // except for "w", buildings one step below the key. A longer key leaves
    // m_constructableTileList as it was, so the list must be filled before this call.
    if (key.size() <= 4) {
        m_constructableTileList.clear();
        if (CityTileLists* build = CityTileLists::Instance())
            for (const auto& tile : build->constructableTile["e"])
                if (tile) m_constructableTileList.push_back(tile);
        if (key != "w")
            for (const auto& tile : FindProperUpgradeTile(key)) m_constructableTileList.push_back(tile);
    }
    SetGlowConstrucableTile(true, key.substr(0, 1));
}

std::vector<engine::Ref<engine::GameObject>> ConstPageController::FindProperUpgradeTile(const std::string& key) const {
    std::vector<engine::Ref<engine::GameObject>> found;
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader || key.size() < 4) return found;
    // An upgrade is offered only for a key that is already in the unlocked list.
    if (std::find(buildableList.begin(), buildableList.end(), key) == buildableList.end()) return found;
    const ParsedTileKey wanted = ParseTileKey(key);
    loader->ForEachTile([&](engine::GameObject* tile) {
        const auto* site = tile ? tile->GetComponent<ConstructionTileScript>() : nullptr;
        const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        // Tiles with work in progress are left out.
        if (!site || !gts || site->nowConst) return;
        const ParsedTileKey have = ParseTileKey(gts->tileType);
        if (have.tileClass != wanted.tileClass || have.variation != wanted.variation) return;
        // Details are compared as single characters and must differ by exactly one: a wanted "3"
        // accepts a standing "2", but not "1" or "3". A detail of two characters, such as "12",
        // never matches.
        if (have.detail.size() != 1 || wanted.detail.size() != 1 || have.detail[0] + 1 != wanted.detail[0]) return;
        found.emplace_back(tile);
    });
    return found;
}

void ConstPageController::SetGlowConstrucableTile(bool on, const std::string& classLetter) {
    // An empty letter becomes a blank, which GlowLevelFor answers with 50; ExitConstMode passes
    // one when it switches the glow off.
    const char letter = classLetter.empty() ? ' ' : classLetter[0];
    for (const auto& ref : m_constructableTileList) {
        engine::GameObject* tile = ref.Get();
        const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        // Upgrade candidates need this flag as well as empty ground, both for switching on and for
        // switching off.
        if (!gts || !gts->isContructable) continue;
        ModelTint::ChangeMaterialConstructableTile(tile, GlowLevelFor(gts, letter), on);
        // The collider follows the tint, so a lit candidate can be hit by the picking ray and a
        // dimmed one cannot.
        if (engine::BoxCollider* box = PickCollider(tile)) box->SetEnabled(on);
    }
}

void ConstPageController::ExitConstMode() {
    // Cancel comes first because it takes away the preview and clears rayBlock itself, so the next
    // selection does not depend on ClearRayBlockLater having finished.
    if (tileSelect) tileSelect->Cancel();
    if (btnCancelConst) btnCancelConst->SetActive(false);
    if (tileSelect) tileSelect->gameObject->SetActive(false);
    if (pageObj) pageObj->SetActive(true);
    engine::UISystem::Get().SetBlur(true);
    SetGlowConstrucableTile(false, "");
    nowTryConst = true;
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
}

// --- Picking on the map ---

void SelectConstructionTile::Update() {
    // The tap tracker is fed before any early return, so it keeps following the pointer while
    // picking is blocked.
    tap.Update(engine::Input::Get());
    if (!tap.Tapped() || rayBlock) return;
    const glm::vec2 pointer = engine::Input::Get().PointerPosition();
    // A release over the HUD's controls is theirs, not the map's.
    if (engine::UISystem::Get().Raycast(pointer) != nullptr) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // With blockGround set, the ray passes over ground tiles and finds only buildings.
    const uint32_t mask = blockGround ? engine::LayerMask::Of(kBuildingLayer)
                                      : engine::LayerMask::Of(kGroundLayer) | engine::LayerMask::Of(kBuildingLayer);
    engine::RaycastHit hit;
    if (engine::Physics().Raycast(camera->ScreenPointToRay(pointer), INFINITY, mask, hit) && hit.collider) {
        // The parent is the tile when the collider sits on the model, but the model when it sits
        // on the model's first part, as with buildings. ShowPopConst sorts out which one it got.
        selectedTile = hit.collider->gameObject->Parent();
        if (selectedTile) ShowPopConst();
    }
}

void SelectConstructionTile::ShowPopConst() {
    if (boxConstPop) boxConstPop->SetActive(true);
    if (btnCancelConst) btnCancelConst->SetActive(false);
    // Further taps on the map are ignored until the box is answered or the selection is cancelled.
    rayBlock = true;
    ConstPageController* page = constPageController.Get();
    if (page) {
        page->nowTryConst = true;
        page->SetGlowConstrucableTile(false, m_buildingKey.substr(0, 1));
    }
    // A tile picked while the tutorial runs is the step it asked for.
    TutorialHook::NextStep();
    engine::GameObject* picked = selectedTile.Get();
    if (!picked) return;

    if (m_buildingKey != "w") {
        // A key longer than four characters starts out as an upgrade, but the object that was hit
        // has the last word in the branches below.
        isUpgrade = m_buildingKey.size() > 4;
        engine::GameObject* tile = picked;
        if (picked->GetComponent<GeneralTileScript>()) {
            isUpgrade = false;
        } else if (picked->Parent() && picked->Parent()->GetComponent<BuildingTileScript>()) {
            isUpgrade = true;
            // The pick was the building's model, so the tile with the scripts is one level up.
            tile = picked->Parent();
        } else if (isUpgrade) {
            tile = picked->Parent();
        }
        if (!tile) return;
        const auto* gts = tile->GetComponent<GeneralTileScript>();
        const int level = GlowLevelFor(gts, m_buildingKey[0]);
        if (isUpgrade) {
            engine::GameObject* model = tile->Child(0);
            ModelTint::ChangeMaterialGlow(model ? model->Child(0) : nullptr, level, true);
        } else {
            const ParsedTileKey key = ParseTileKey(m_buildingKey);
            engine::GameObject* preview = TileModels::Create(key.tileClass, key.detail, key.variation, picked);
            buildingPreviewObj = preview;
            if (gts && gts->m_tileClassDetail == "destroy") {
                // On a tile without a model, child 0 could be the preview just made; the
                // comparison keeps that from being hidden.
                if (engine::GameObject* ruin = picked->Child(0); ruin && ruin != preview) {
                    ruin->SetActive(false);
                    // Remembered so that RemovePreview can show the ruin again.
                    selectedTileMeshRenderer = ruin;
                }
            }
            if (preview) ModelTint::ChangeMaterialGlow(preview->Child(0), level, true);
            CheckRoadNewBuilidng();
        }
    } else {
        // A road is never an upgrade, whatever the pick before it was.
        isUpgrade = false;
        engine::GameObject* preview = TileModels::Create("e", "0", "0", picked);
        if (preview) {
            // Lifted slightly so that the overlay does not flicker against the ground surface at
            // the same height.
            preview->transform.localPosition.y += 0.001f;
            ModelTint::ChangeMaterialConstructableTile(preview, 50, true);
            ModelTint::ChangeMaterialGlow(preview, 50, true);
        }
        buildingPreviewObj = preview;
    }
}

void SelectConstructionTile::CheckRoadNewBuilidng() {
    engine::GameObject* preview = buildingPreviewObj.Get();
    engine::GameObject* tile = selectedTile.Get();
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!preview || !gts || !loader) return;
    std::array<bool, 4> isRoad{};
    for (size_t i = 0; i < 4; ++i) {
        // Neighbours beyond the map's edge are clamped back onto it: at posX 0 a step of -1 gives
        // 0 again. The inner max keeps the upper bound from falling below 0 on an empty map, which
        // std::clamp does not allow.
        const int x = std::clamp(gts->posX + kNeighbourSteps[i].x, 0, std::max(loader->maxMapX - 1, 0));
        const int y = std::clamp(gts->posY + kNeighbourSteps[i].y, 0, std::max(loader->maxMapY - 1, 0));
        engine::GameObject* near = loader->TileObject(x, y);
        const auto* nearGts = near ? near->GetComponent<GeneralTileScript>() : nullptr;
        isRoad[i] = nearGts && !nearGts->tileType.empty() && nearGts->tileType[0] == 'w';
    }
    // The flags go in the order of kNeighbourSteps, and the current yaw is cut to whole degrees,
    // so 89.9 is passed as 89.
    const int yaw = PreviewFacing(
        isRoad, [] { return engine::Random::Game().Range(0, 10); },
        static_cast<int>(preview->transform.localEulerAngles.y));
    preview->transform.localEulerAngles.y = static_cast<float>(yaw);
}

void SelectConstructionTile::RemovePreview() {
    if (engine::GameObject* preview = buildingPreviewObj.Get()) {
        preview->SetActive(false);
        // Detached before being destroyed, so that child lookups on the tile stop finding the
        // preview at once, whenever the destruction takes effect.
        preview->SetParent(nullptr);
        engine::Destroy(preview);
    }
    buildingPreviewObj = nullptr;
    if (engine::GameObject* ruin = selectedTileMeshRenderer.Get()) ruin->SetActive(true);
    selectedTileMeshRenderer = nullptr;
    // Relies on isUpgrade and selectedTile still describing the pick, so callers reset isUpgrade
    // only afterwards. The references above are cleared, which makes a second call harmless.
    if (isUpgrade) {
        if (engine::GameObject* tile = selectedTile.Get()) {
            // The pick may be the tile or its model; either way this arrives at the tile, whose
            // model's first part carries the glow.
            engine::GameObject* owner = tile->GetComponent<GeneralTileScript>() ? tile : tile->Parent();
            engine::GameObject* model = owner ? owner->Child(0) : nullptr;
            ModelTint::ChangeMaterialGlow(model ? model->Child(0) : nullptr, 0, false);
        }
    }
}

void SelectConstructionTile::BoxBtnOK() {
    PlaySound("buildStart");
    ConstPageController* page = constPageController.Get();
    if (!page) return;
    // Copied into locals, so scaling for an upgrade leaves the page's own figures unchanged. This
    // must precede ExitConstMode, whose Cancel resets isUpgrade.
    int time = page->m_needTime, material = page->m_needMaterial, power = page->m_buildPower;
    if (isUpgrade) {
        time = UpgradeFigure(time);
        material = UpgradeFigure(material);
        power = UpgradeFigure(power);
    }
    // The preview goes and a hidden ruin returns before the construction starts, so BuildQueue
    // receives the tile without the temporary model.
    RemovePreview();
    BuildQueue::StartConstruction(m_buildingKey, time, material, power, selectedTile.Get(), false);
    rayBlock = false;
    page->ExitConstMode();
    if (boxConstPop) boxConstPop->SetActive(false);
}

void SelectConstructionTile::BoxBtnNo() {
    if (boxConstPop) boxConstPop->SetActive(false);
    // Lights the same candidates again and re-enables their colliders, since the selection goes on
    // after a refusal.
    if (ConstPageController* page = constPageController.Get())
        page->SetGlowConstrucableTile(true, m_buildingKey.substr(0, 1));
    RemovePreview();
    StartRoutine(ClearRayBlockLater());
    if (btnCancelConst) btnCancelConst->SetActive(true);
}

void SelectConstructionTile::Cancel() {
    if (boxConstPop) boxConstPop->SetActive(false);
    // Must run while isUpgrade still holds, or the glow on a building picked for upgrade would
    // stay on.
    RemovePreview();
    isUpgrade = false;
    rayBlock = false;
}

engine::Routine SelectConstructionTile::ClearRayBlockLater() {
    // The short delay keeps the tap that pressed No from also counting as a pick on the map behind
    // the box.
    co_await engine::Wait(0.1);
    rayBlock = false;
}
