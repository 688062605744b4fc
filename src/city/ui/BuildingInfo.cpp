// The building info mode: picking a building or road, its figures and neighbour preview in the info
// box, the glow by the information page's map mode, and demolition after a question.
#include "city/ui/BuildingInfo.h"

#include <algorithm>
#include <cmath>

#include "city/growth/BuildQueue.h"
#include "city/growth/BuildingRemoval.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "core/state/ModelTint.h"
#include "city/map/RoadTileScript.h"
#include "city/ui/InformationViewer.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MapPick.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/GameLayers.h"
#include "core/tables/GameText.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace {

// Hue of green in the figures' and icons' colours (100 of 360 degrees).
constexpr float kGreenHue = 0.2777778f;

// The pick collider of a building or road: on its model's first part, on the layer "Building".
engine::BoxCollider* InfoCollider(engine::GameObject* tile, bool create) {
    // A tile without a model, or a model without a part, gives null, and callers skip such a tile.
    engine::GameObject* model = tile ? tile->Child(0) : nullptr;
    engine::GameObject* part = model ? model->Child(0) : nullptr;
    if (!part) return nullptr;
    // A collider that is already there is returned whatever `create` says, so size, centre and
    // layer are set just once, when the box is made.
    if (auto* box = part->GetComponent<engine::BoxCollider>()) return box;
    // With `create` false the call is a plain lookup, so switching the colliders off adds none to
    // tiles that lack one.
    if (!create) return nullptr;
    const bool building = tile->GetComponent<BuildingTileScript>() != nullptr;
    auto* box = part->AddComponent<engine::BoxCollider>();
    // A building's box is 8 high and a tenth narrower than the cell, which leaves a gap between
    // neighbours. A road's box is flat and fills the cell.
    box->size =
        building ? glm::vec3(kModelCell * 0.9f, 8.0f, kModelCell * 0.9f) : glm::vec3(kModelCell, 0.6f, kModelCell);
    // The centre sits at half the height, so in the part's own space the boxes reach from 0 to 8
    // and from 0 to 0.6.
    box->center = building ? glm::vec3(0.0f, 4.0f, 0.0f) : glm::vec3(0.0f, 0.3f, 0.0f);
    part->SetLayer(kBuildingLayer);
    return box;
}

// Takes the glow off a tile: the selection's and the map overlay's, which are one tint.
void ClearTileGlow(engine::GameObject* tile) { ModelTint::TintTile(tile, 0, false); }

// Without a popup controller the answer is false, and taps go through.
bool PopupShowing() { return PopUpController::Instance() && PopUpController::Instance()->nowPopupShowing; }

// Sets text and colour together. A null label is skipped, so callers need no check of their own.
void Paint(engine::Text* label, const std::string& text, glm::vec4 color) {
    if (!label) return;
    label->SetText(text);
    label->color = color;
}

}  // namespace

// Two letters steer the result: the selected class picks which satisfaction figure of the
// influence counts, and the neighbour's first letter picks the field it lands in. With 'c'
// selected and a neighbour of class 'r', the influence's cSatis goes into fromR. At most one field
// is set, so the caller can add up the previews field by field.
AffectPreview AffectOfNeighbour(char selectedClass, const std::string& neighbourKey) {
    AffectPreview add;
    if (neighbourKey.empty()) return add;
    // A missing or non-digit character reads as 0, so a short key cannot read past its end.
    const auto digit = [&neighbourKey](size_t i) {
        return i < neighbourKey.size() && neighbourKey[i] >= '0' && neighbourKey[i] <= '9' ? neighbourKey[i] - '0' : 0;
    };
    // The neighbour's own influence, as it reaches a built building of the selected class.
    const BuildingInfluence influence = InfluenceOf(neighbourKey[0], digit(1), digit(3));
    int value = 0;
    switch (selectedClass) {
        case 'r': value = influence.rSatis; break;
        case 'c': value = influence.cSatis; break;
        case 'i': value = influence.iSatis; break;
        // Other classes have no satisfaction to influence, so their preview stays at zero.
        default: return add;
    }
    switch (neighbourKey[0]) {
        case 'r': add.fromR = value; break;
        case 'c': add.fromC = value; break;
        case 'i': add.fromI = value; break;
        // Whatever is not 'r', 'c' or 'i' is counted here, roads included.
        default: add.fromSp = value; break;
    }
    return add;
}

// An unknown size or class leaves its word empty but the space stays: a key starting "r2" gives
// "중형 주거", while an empty key gives a single space.
std::string ConvertKeyToString(const std::string& key) {
    const char size = key.size() > 1 ? key[1] : '\0';
    const char cls = key.empty() ? '\0' : key[0];
    const char* sizeWord = size == '1' ? "소형" : size == '2' ? "중형" : size == '3' ? "대형" : "";
    const char* classWord = cls == 'r' ? "주거" : cls == 'c' ? "상업" : cls == 'i' ? "공업" : "";
    return std::string(sizeWord) + " " + classWord;
}

// The hue runs evenly from red at 0 to green at 99; 50 gives about 0.14, a yellow. SetUI clamps to
// 1..99 before calling.
glm::vec4 FigureColor(int value) {
    return engine::ColorFromHSV(static_cast<float>(value) / 99.0f * kGreenHue, 1.0f, 1.0f);
}

// The sign picks the hue, red below zero and green above, and the size sets both saturation and
// brightness: 10 gives 0.6, and from 50 on it is full. The added 50 keeps even an influence of 1
// at 0.51, well apart from the black that means none.
glm::vec4 AffectIconColor(int fromValue) {
    if (fromValue == 0) return {0.0f, 0.0f, 0.0f, 1.0f};
    const float x = static_cast<float>(std::clamp(std::abs(fromValue) + 50, 0, 100)) / 100.0f;
    return engine::ColorFromHSV(fromValue < 0 ? 0.0f : kGreenHue, x, x);
}

// Any character but '2' and '3', the '\0' of a short type included, gets the smallest cap. The cap
// is thus never zero, which SetBuildingEXP relies on when it divides by it.
int InfoExpCap(char sizeDigit) { return sizeDigit == '2' ? 600 : sizeDigit == '3' ? 1000 : 300; }

// --- Life of the mode ---

void BuildingInfo::Start() {
    // ShowSelectBuildingInfo looks up names and descriptions in this table; with no matching row
    // both stay empty.
    if (const BuildingCatalogue* build = BuildingCatalogue::Instance()) buildingListCSV = build->buildingListCSV;
    // The information page re-colours the map when the box closes.
    const LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    engine::GameObject* page = hud ? hud->informationObj.Get() : nullptr;
    if (!showMap && page)
        if (auto* viewer = page->GetComponent<InformationViewer>()) {
            // The callback tests the ref on each call, so it does nothing once the viewer is gone.
            engine::Ref<InformationViewer> ref(viewer);
            showMap = [ref](const std::string& mode) {
                if (ref) ref->ShowMap(mode);
            };
        }
}

void BuildingInfo::OnEnable() {
    // OnDisable leaves this flag alone. Without the reset, leaving the mode with the box open
    // could keep picks blocked on the next visit.
    rayBlock = false;
    tap.Restart();  // the tap on the mode's button is not a tap on the building under it
    EnableBoxCollider(true);
}

void BuildingInfo::OnDisable() {
    EnableBoxCollider(false);
    if (boxInfo) boxInfo->SetActive(false);
    // The tween is stopped before the scale is zeroed, as a running one would write over the zero.
    barTween.Kill();
    if (barObj) barObj->transform.localScale.x = 0.0f;
    ClearSelectionGlow();
    // Every way out of the mode takes the information page's map overlay off with it.
    ResetBuilidngColor();
}

// Covers buildings and roads only. Calling it again with true is how tiles that got a new model
// since the last call receive their collider, because missing ones are made then.
void BuildingInfo::EnableBoxCollider(bool enable) {
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    loader->ForEachTile([&](engine::GameObject* tile) {
        if (!tile || (!tile->GetComponent<BuildingTileScript>() && !tile->GetComponent<RoadTileScript>())) return;
        if (engine::BoxCollider* box = InfoCollider(tile, enable)) box->SetEnabled(enable);
    });
}

void BuildingInfo::ClearSelectionGlow() { ClearTileGlow(selectedTile.Get()); }

// --- Taps ---

void BuildingInfo::Update() {
    // Fed before any early return, so the tracker sees every frame's input even while a popup or
    // the info box blocks picking.
    tap.Update(engine::Input::Get());
    // rayBlock is set while the info box is open and for a moment after it closes.
    if (!tap.Tapped() || PopupShowing() || rayBlock) return;
    const glm::vec2 pointer = engine::Input::Get().PointerPosition();
    // A release on one of the HUD's controls belongs to that control.
    if (engine::UISystem::Get().Raycast(pointer) != nullptr) return;
    engine::GameObject* tile = PickBuildingTile(pointer);
    if (tile && tile->GetComponent<GeneralTileScript>()) {
        // Must come before selectedTile changes, because the glow is cleared through that
        // reference and the old tile would stay lit.
        ClearSelectionGlow();
        selectedTile = tile;
        ShowSelectBuildingInfo(tile);
    }
}

// --- The info box ---

int BuildingInfo::ProperRate(const std::string& key) const {
    const engine::GameObject* tile = selectedTile.Get();
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    // 99 is the answer whenever there is no class figure: no tile, an empty key or another class.
    // The box prints a dash for those classes, but the "satis" glow still uses the 99.
    if (!gts || key.empty()) return 99;
    switch (key[0]) {
        case 'r': return gts->rSatis;
        case 'c': return gts->cSatis;
        case 'i': return gts->iSatis;
        default: return 99;
    }
}

void BuildingInfo::ShowSelectBuildingInfo(engine::GameObject* tile) {
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gts) return;
    // Set before the steps below, since ProperRate, CheckTileAffect and SetBuildingEXP all read
    // the tile from here and not from the argument.
    selectedTile = tile;
    rayBlock = true;
    // The first four characters are the key in the building table; a shorter type is used whole.
    const std::string key = gts->tileType.substr(0, 4);
    const char cls = key.empty() ? '\0' : key[0];

    std::string name, description;
    // Row 0 is skipped and the first matching row wins. Name and description come from cells 1 and
    // 9, and a row too short for them gives empty text.
    for (size_t row = 1; row < buildingListCSV.size(); ++row) {
        const std::vector<std::string>& cells = buildingListCSV[row];
        if (cells.empty() || cells[0] != key) continue;
        name = cells.size() > 1 ? cells[1] : "";
        description = cells.size() > 9 ? cells[9] : "";
        break;
    }
    std::string kind;
    // A road keeps both 99s. SetUI shows dashes for it, so they matter only as the glow in the
    // "peace" and "satis" modes.
    int satisfaction = 99, peace = 99;
    if (cls == 'w') {
        name = "도로";
    } else {
        kind = ConvertKeyToString(key);
        satisfaction = ProperRate(key);
        peace = gts->buildingPeace;
    }
    // Fills the four sums that ShowAffectBuilding turns into icon colours further down.
    CheckTileAffect(key);
    // Runs before the selected tile is tinted. Both use the same tint, so the other order would
    // wipe the new glow off a building.
    ResetBuilidngColor();

    // Stays 0 in any other map mode, and in "exp" for a tile without a BuildingTileScript; the
    // tile is tinted all the same.
    int glow = 0;
    if (mapMode == "peace") glow = peace;
    else if (mapMode == "satis") glow = satisfaction;
    else if (mapMode == "exp")
        if (const auto* building = tile->GetComponent<BuildingTileScript>()) glow = building->CalcExpRatio();
    ModelTint::TintTile(tile, glow, true);

    SetUI(name, kind, description, cls, satisfaction, peace);
    ShowAffectBuilding();
    if (boxInfo) boxInfo->SetActive(true);
    SetBuildingEXP();
}

void BuildingInfo::SetUI(const std::string& name, const std::string& kind, const std::string& description, char cls,
                         int satisfaction, int peace) {
    if (textBuildingName) textBuildingName->SetText(name);
    if (textBuildingStat) {
        textBuildingStat->SetText(WithLineBreaks(description));
    }
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    if (cls == 'r' || cls == 'c' || cls == 'i') {
        if (textBuildingType) textBuildingType->SetText(kind);
        // The figure is centred on zero and shown around 50: 0 prints 50, 30 prints 80, while 60
        // and -70 hit the limits 99 and 1.
        const int v = std::clamp(satisfaction + 50, 1, 99);
        Paint(textValue.Get(), std::to_string(v), FigureColor(v));
    } else {
        if (textBuildingType) textBuildingType->SetText("");
        Paint(textValue.Get(), "-", white);
    }
    // Only roads lose the peace figure. A special building shows a dash for satisfaction but still
    // prints its peace.
    if (cls == 'w') {
        if (textBuildingType) textBuildingType->SetText("");
        Paint(textPeaceValue.Get(), "-", white);
    } else {
        const int v = std::clamp(peace + 50, 1, 99);
        Paint(textPeaceValue.Get(), std::to_string(v), FigureColor(v));
    }
}

void BuildingInfo::ResetValue() { fromR = fromC = fromI = fromSp = 0; }

void BuildingInfo::CheckTileAffect(const std::string& key) {
    // Zeroed before the checks, so an early return leaves zeros and not the figures of the tile
    // picked before.
    ResetValue();
    const engine::GameObject* tile = selectedTile.Get();
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!gts || !loader || key.empty()) return;
    // The same block the neighbours' influence reaches when the building stands, edges included.
    for (int dy = -kInfluenceReach; dy <= kInfluenceReach; ++dy) {
        // The block is a square around the tile: a reach of 2, for example, would cover 5 x 5
        // tiles, or 24 neighbours without the centre.
        for (int dx = -kInfluenceReach; dx <= kInfluenceReach; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const int x = gts->posX + dx;
            const int y = gts->posY + dy;
            // At the map's border the block is cut off, so an edge building simply has fewer
            // neighbours.
            if (x < 0 || x >= loader->maxMapX || y < 0 || y >= loader->maxMapY) continue;
            engine::GameObject* near = loader->TileObject(x, y);
            const auto* nearGts = near ? near->GetComponent<GeneralTileScript>() : nullptr;
            if (!nearGts || nearGts->tileType.size() < 2) continue;
            const AffectPreview add = AffectOfNeighbour(key[0], nearGts->tileType);
            fromR += add.fromR;
            fromC += add.fromC;
            fromI += add.fromI;
            fromSp += add.fromSp;
        }
    }
}

void BuildingInfo::ShowAffectBuilding() {
    // For a road or special building all four sums are 0, so all four icons turn black.
    const std::pair<int, engine::Image*> icons[] = {
        {fromR, iconResi.Get()}, {fromC, iconComm.Get()}, {fromI, iconIndu.Get()}, {fromSp, iconSp.Get()}};
    for (const auto& [value, icon] : icons)
        if (icon) icon->color = AffectIconColor(value);
}

void BuildingInfo::SetBuildingEXP() {
    const engine::GameObject* tile = selectedTile.Get();
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    if (!gts || !barObj) return;
    const int cap = InfoExpCap(gts->tileType.size() > 1 ? gts->tileType[1] : '\0');
    barTween.Kill();
    // The scale runs to 100 because the bar is built 3 wide: a full bar measures 300, the width of
    // its back. With 150 of 300 points the scale is 50 and the bar is 150 wide.
    barTween = engine::DOScaleX(barObj.Get(), static_cast<float>(gts->exp) / static_cast<float>(cap) * 100.0f, 0.5f);
}

// Tiles of the classes "w", "e" and "W" are left out, so the glow of a selected road is not
// removed here; ClearSelectionGlow does that.
void BuildingInfo::ResetBuilidngColor() {
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    loader->ForEachTile([&](engine::GameObject* tile) {
        const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        if (!gts || gts->m_tileClass == "w" || gts->m_tileClass == "e" || gts->m_tileClass == "W") return;
        ClearTileGlow(tile);
    });
}

// --- Closing and demolition ---

void BuildingInfo::DeselectBuilding() {
    StartRoutine(ReleaseRayBlockLater());
    // Comes before showMap, which colours the map again. The glow and the overlay are one tint, so
    // clearing afterwards would leave a hole in the overlay at this tile. selectedTile itself
    // stays set.
    ClearSelectionGlow();
    if (boxInfo) boxInfo->SetActive(false);
    if (showMap) showMap(mapMode);
    barTween.Kill();
    // Back to empty, so that the bar grows from zero for the next building.
    if (barObj) barObj->transform.localScale.x = 0.0f;
}

engine::Routine BuildingInfo::ReleaseRayBlockLater() {
    // The short wait keeps the tap that closed the box from also picking a building behind it.
    co_await engine::Wait(0.1);
    rayBlock = false;
}

engine::Routine BuildingInfo::EnableBoxColliderLater() {
    co_await engine::Wait(0.1);
    EnableBoxCollider(true);
}

// Nothing is removed here: the tap only asks, and the work is done in the callback if the player
// agrees.
void BuildingInfo::TouchBtnDestroy() {
    engine::GameObject* tile = selectedTile.Get();
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    PopUpController* popups = PopUpController::Instance();
    if (!gts || !popups) return;
    const bool isRoad = gts->m_tileClass == "w";
    // The answer comes later, when the mode or the tile may be gone. The callback therefore holds
    // references and checks both again before it acts.
    engine::Ref<BuildingInfo> self(this);
    engine::Ref<engine::GameObject> picked(tile);
    popups->ShowPopUp(isRoad ? kRoadQuestion : kBuildingQuestion,
                      [self, picked, isRoad] {
                          BuildingInfo* info = self.Get();
                          engine::GameObject* target = picked.Get();
                          if (!info || !target || !BuildQueue::Instance()) return;
                          if (isRoad) {
                              const auto* road = target->GetComponent<RoadTileScript>();
                              if (road && !road->CheckThisRoadDestroyable()) {
                                  // A road still in use gets a message only. The return comes
                                  // before DeselectBuilding, so the box stays open on the same
                                  // road.
                                  if (PopUpController::Instance())
                                      PopUpController::Instance()->ShowSinglePop(kRoadInUse);
                                  return;
                              }
                              // Closing comes before the removal, because DeselectBuilding takes
                              // the glow off through selectedTile and needs the tile still there.
                              info->DeselectBuilding();
                              BuildingRemoval::RemoveRoad(target);
                              info->selectedTile = nullptr;
                              // The neighbouring roads get new models, whose colliders come back after a moment.
                              info->StartRoutine(info->EnableBoxColliderLater());
                          } else {
                              info->DeselectBuilding();
                              BuildingRemoval::RemoveBuilding(target, false);
                              // Cleared last, so that later calls, such as ClearSelectionGlow in
                              // OnDisable, do not work on the removed tile.
                              info->selectedTile = nullptr;
                          }
                      },
                      {});
}

// --- The mode's objects ---

namespace {

const engine::Color kBoxColor{0.08f, 0.10f, 0.16f, 0.9f};
const engine::Color kButtonColor{0.16f, 0.36f, 0.62f, 1.0f};
const engine::Color kDangerColor{0.70f, 0.20f, 0.22f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};

}  // namespace

// Creates the page under the HUD, fills the component's references as the widgets are made, and
// leaves both the page and its box hidden. Activating the root starts the mode through OnEnable.
BuildingInfo* BuildingInfo::Build(LocalMapUIViewController& hud) {
    engine::GameObject* root = engine::GameObject::Create("BuildingInfo", hud.gameObject);
    engine::RectTransform::Of(root)->SetStretch();
    auto* info = root->AddComponent<BuildingInfo>();

    shellui::Label(root, "ModeCaption", "건물을 눌러 정보를 확인하세요", 26.0f, kGold, {0.5f, 1.0f}, {600.0f, 50.0f},
                   {0.0f, -110.0f})
        ->alignment = engine::Text::Anchor::MiddleCenter;
    // The button callbacks keep this plain pointer, so the HUD must outlive them.
    LocalMapUIViewController* hudPtr = &hud;
    shellui::MakeButton(root, "TouchToMain", "돌아가기", kButtonColor, {0.0f, 0.0f}, {180.0f, 64.0f}, {110.0f, 52.0f},
                        [hudPtr] { hudPtr->TouchToMain(); });

    engine::Image* box = shellui::Panel(root, "boxInfo", kBoxColor, {1.0f, 0.5f}, {460.0f, 420.0f}, {-250.0f, 0.0f});
    engine::GameObject* boxObject = box->gameObject;
    info->boxInfo = boxObject;
    // Places a left-aligned label in the box, measured from the middle of its top edge, so a
    // negative y goes down. The value labels start empty and are filled by SetUI.
    auto label = [&](const char* name, float size, engine::Color color, glm::vec2 extent, glm::vec2 at) {
        engine::Text* text = shellui::Label(boxObject, name, "", size, color, {0.5f, 1.0f}, extent, at);
        text->alignment = engine::Text::Anchor::MiddleLeft;
        return text;
    };
    info->textBuildingName = label("textBuildingName", 30.0f, engine::Colors::white, {300.0f, 44.0f}, {-60.0f, -34.0f});
    info->textBuildingType = label("textBuildingType", 22.0f, kGold, {300.0f, 32.0f}, {-60.0f, -72.0f});
    info->textBuildingStat = label("textBuildingStat", 20.0f, engine::Colors::white, {420.0f, 90.0f}, {0.0f, -136.0f});
    // Overrides the helper's middle alignment, so a description of several lines starts at the top
    // of its area.
    info->textBuildingStat->alignment = engine::Text::Anchor::UpperLeft;
    label("SatisCaption", 22.0f, kGold, {120.0f, 34.0f}, {-150.0f, -204.0f})->SetText("만족도");
    info->textValue = label("textValue", 26.0f, engine::Colors::white, {80.0f, 34.0f}, {-50.0f, -204.0f});
    label("PeaceCaption", 22.0f, kGold, {120.0f, 34.0f}, {50.0f, -204.0f})->SetText("치안");
    info->textPeaceValue = label("textPeaceValue", 26.0f, engine::Colors::white, {80.0f, 34.0f}, {150.0f, -204.0f});

    label("ExpCaption", 22.0f, kGold, {120.0f, 30.0f}, {-150.0f, -246.0f})->SetText("경험치");
    shellui::Panel(boxObject, "ExpBack", {0.2f, 0.2f, 0.25f, 1.0f}, {0.5f, 1.0f}, {300.0f, 22.0f}, {60.0f, -246.0f})
        ->raycastTarget = false;
    engine::Image* bar =
        shellui::Panel(boxObject, "barObj", {0.35f, 0.8f, 0.45f, 1.0f}, {0.5f, 1.0f}, {3.0f, 18.0f}, {-90.0f, -246.0f});
    bar->raycastTarget = false;
    // With the pivot on the left edge the bar grows to the right only. Its x of -90 is the left
    // edge of the back, which is 300 wide around 60.
    engine::RectTransform::Of(bar->gameObject)->pivot = {0.0f, 0.5f};
    bar->gameObject->transform.localScale.x = 0.0f;
    info->barObj = bar->gameObject;

    // The four influence icons with their captions.
    const std::pair<const char*, const char*> icons[] = {
        {"iconResi", "주거"}, {"iconComm", "상업"}, {"iconIndu", "공업"}, {"iconSp", "특수"}};
    float x = -165.0f;
    // Paired with `icons` by index, so both lists must keep the same order or an icon would show
    // another class's influence.
    engine::Ref<engine::Image>* fields[] = {&info->iconResi, &info->iconComm, &info->iconIndu, &info->iconSp};
    for (size_t i = 0; i < 4; ++i) {
        engine::Image* icon = shellui::Panel(boxObject, icons[i].first, {0.0f, 0.0f, 0.0f, 1.0f}, {0.5f, 1.0f},
                                             {34.0f, 34.0f}, {x, -292.0f});
        icon->raycastTarget = false;
        *fields[i] = icon;
        label((std::string(icons[i].first) + "Caption").c_str(), 20.0f, engine::Colors::white, {70.0f, 30.0f},
              {x + 58.0f, -292.0f})
            ->SetText(icons[i].second);
        // The icons stand at -165, -55, 55 and 165, each with its caption 58 to the right.
        x += 110.0f;
    }

    shellui::MakeButton(boxObject, "TouchBtnDestroy", "철거", kDangerColor, {0.5f, 0.0f}, {180.0f, 60.0f},
                        {-100.0f, 46.0f}, [info] { info->TouchBtnDestroy(); });
    shellui::MakeButton(boxObject, "DeselectBuilding", "닫기", kButtonColor, {0.5f, 0.0f}, {180.0f, 60.0f},
                        {100.0f, 46.0f}, [info] { info->DeselectBuilding(); });
    boxObject->SetActive(false);

    root->SetActive(false);
    hud.buildingInfo = root;
    // The mode's button beside the page buttons.
    if (engine::GameObject* group = hud.uIBtnGroup.Get())
        shellui::MakeButton(group, "TouchBuildingInfoBtn", "건물 정보", kButtonColor, {0.5f, 0.0f}, {160.0f, 72.0f},
                            {708.0f, 52.0f},
                            [hudPtr] { hudPtr->FromMap(&LocalMapUIViewController::TouchBuildingInfoBtn); });
    return info;
}

void BuildBuildingInfoPage(LocalMapUIViewController& hud) { BuildingInfo::Build(hud); }
