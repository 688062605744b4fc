// The debug panel's buttons and the in-game log viewer.
#include "city/ui/DebugModeScript.h"

#include <vector>

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

engine::Platform& P() { return engine::Platform::Get(); }

// Saves through ServerSave(true) on the live controller. With no controller nothing is saved, and
// the change just made stays in memory only.
void LocalSaveNow() {
    if (SaveDataController::Instance()) SaveDataController::Instance()->ServerSave(true);
}

// Hands back null after a warning when no game state exists, so every caller tests the result
// before it touches the data.
GameManager* Game() {
    if (!GameManager::Instance()) engine::Log::Warning("게임 상태가 없어 디버그 버튼이 아무것도 바꾸지 않습니다");
    return GameManager::Instance();
}

}  // namespace

// The fixed part holds 20 keys and the loops add 3 classes x 3 sizes x 5 variations = 45 more,
// from "r1_0" to "i3_4", 65 in all. Each added key brings its own leading colon, so the fixed part
// must not end with one.
std::string PresetConstructableList() {
    std::string list =
        "w:s1_0:s2_0:p1_0:p2_0:q1_0:q2_0:q3_0:b1_0:b2_0:h1_0:h2_0:g1_0:g2_0:f1_0:f2_0:t1_0:t2_0:d1_0:d2_0";
    for (char buildingClass : {'r', 'c', 'i'})
        for (int size = 1; size <= 3; ++size)
            for (int variation = 0; variation <= 4; ++variation)
                list += fmt::format(":{}{}_{}", buildingClass, size, variation);
    return list;
}

// --- The log viewer ---

void DebugLogViewer::Open() {
    if (viewerPanel) viewerPanel->SetActive(true);
    // Filled at once, so the panel does not show the old text until the next Update.
    Refresh();
}

void DebugLogViewer::Close() {
    if (viewerPanel) viewerPanel->SetActive(false);
}

// The viewer sits on the root object and not on the log panel, so it still runs while the panel is
// hidden. The active test keeps it from rebuilding the text on those frames.
void DebugLogViewer::Update() {
    if (viewerPanel && viewerPanel->ActiveSelf()) Refresh();
}

void DebugLogViewer::Refresh() {
    if (!textLog) return;
    const auto& lines = engine::Log::Lines();
    // With 30 lines stored the view starts at index 6 and shows 6 to 29; with 10 it starts at 0.
    // The comparison comes first because an unsigned 10 - 24 would wrap to a huge index.
    const size_t first = lines.size() > kShownLines ? lines.size() - kShownLines : 0;
    std::string text;
    for (size_t i = first; i < lines.size(); ++i) {
        const engine::LogLine& line = lines[i];
        if (!text.empty()) text += '\n';
        // The line's own angle brackets must not read as colour tags.
        std::string body;
        // Going byte by byte is fine for the Korean messages too: in UTF-8 the byte of '<' never
        // occurs inside a longer character, so the other bytes pass through unchanged.
        for (char ch : line.text) body += ch == '<' ? std::string("‹") : std::string(1, ch);
        // The tags are added after the replacement above, so they keep their real brackets. Lines
        // of other levels stay in the label's own colour.
        if (line.level == engine::LogLevel::Error) text += "<color=#ff6060ff>" + body + "</color>";
        else if (line.level == engine::LogLevel::Warning) text += "<color=#ffd200ff>" + body + "</color>";
        else text += body;
    }
    textLog->SetText(text);
}

// --- The panel's buttons ---

void DebugModeScript::ShowDebugBtns() {
    if (debugGroup) debugGroup->SetActive(!debugGroup->ActiveSelf());
}

// Finds the viewer on its own game object, which is why Build adds both components to the same
// root.
void DebugModeScript::ShowErrorLog() {
    if (auto* viewer = gameObject->GetComponent<DebugLogViewer>()) viewer->Open();
}

void DebugModeScript::SetCityLevel() {
    GameManager* gm = Game();
    if (!gm || !inputFieldcityLevel) return;
    int level = 0;
    // The number is parsed before anything is written, so text that is not an integer leaves the
    // record and the save as they were.
    if (!SaveDataController::ParseTableInt(inputFieldcityLevel->GetText(), level)) {
        engine::Log::Warningf("도시 레벨 '{}'은(는) 정수가 아닙니다", inputFieldcityLevel->GetText());
        return;
    }
    engine::Json record = gm->dataJSON["ID"];
    // One number goes to all four keys: entering 7 sets the level, the story event, the cleared
    // boss and the normal event to 7 together.
    for (const char* key : {"CITY_LEVEL", "STORY_EVENT", "CLEAR_BOSS", "NORMAL_EVENT"}) record[key] = level;
    LocalSaveNow();
}

// Shared by the gauge and HP buttons: writes one key of the player record and saves at once.
void DebugModeScript::SetRecordValue(const char* key, float value) {
    GameManager* gm = Game();
    if (!gm) return;
    // Whole values are stored as integers, others as floats: 100.0f becomes 100, while 0.5f casts
    // to 0, differs from it and stays 0.5. HPRATIO can therefore be either kind in the JSON. The
    // value must fit an int for the cast to be defined.
    if (value == static_cast<float>(static_cast<int>(value))) gm->dataJSON["ID"][key] = static_cast<int>(value);
    else gm->dataJSON["ID"][key] = value;
    LocalSaveNow();
}

void DebugModeScript::SetVillainGauge0() { SetRecordValue("VILLAIN_GAUGE", 0.0f); }
void DebugModeScript::SetVillainGauge100() { SetRecordValue("VILLAIN_GAUGE", 100.0f); }
// HPRATIO is a share from 0 to 1, unlike the villain gauge above, which these buttons set on a
// scale of 0 to 100.
void DebugModeScript::SetHPFull() { SetRecordValue("HPRATIO", 1.0f); }
void DebugModeScript::SetHPHalf() { SetRecordValue("HPRATIO", 0.5f); }
void DebugModeScript::SetHP0() { SetRecordValue("HPRATIO", 0.0f); }

// Wipes the stored data first, then puts the starting templates into the running game, and saves
// last. Saving before the templates are in would write the old game back.
void DebugModeScript::ResetGamedata() {
    ResetLocalData();
    auto& cloud = P().cloud;
    PlayerMarks::Delete("clearTutorial");
    cloud.Delete("betaBonus");
    PlayerMarks::Delete("initSkill");
    cloud.DeleteAll();
    // These flags live in MainManager, outside the templates loaded below, so they have to be
    // lowered separately.
    if (MainManager::Instance()) {
        MainManager::Instance()->isDataExist = false;
        MainManager::Instance()->hasSavedGame = false;
    }
    if (GameManager* gm = Game()) {
        gm->inventoryJSON = SaveDataController::LoadJSONFromResources("InventoryData");
        gm->dataJSON = SaveDataController::LoadJSONFromResources("CharacterData");
        gm->buildQueue = SaveDataController::LoadJSONFromResources("BuildQueue");
        gm->invadedBuilding = SaveDataController::LoadJSONFromResources("InvadedBuilding");
    }
    LocalSaveNow();
}

void DebugModeScript::ResetResearch() {
    GameManager* gm = Game();
    if (!gm) return;
    engine::Json research = gm->dataJSON["ID"]["RESEARCH"];
    for (int line = 1; line <= 10; ++line) research[std::to_string(line)] = 0;
    for (const char* key : {"NOW_RESEARCH", "NOW_RESEARCH_NAME", "REMAIN_TIME"}) research[key] = engine::Json::Null();
}

// All five templates are loaded into locals and checked before the first assignment, so a failure
// leaves the running game whole instead of mixing old and preset parts.
void DebugModeScript::LoadPresetGamedata() {
    GameManager* gm = Game();
    if (!gm) return;
    // Only the "map" member of this template is used, as a clone; the other four are taken whole.
    // The check below therefore tests that member, although its message names the file.
    engine::Json map = SaveDataController::LoadJSONFromResources("preset/MapData")["map"].Clone();
    engine::Json character = SaveDataController::LoadJSONFromResources("preset/CharacterData");
    engine::Json inventory = SaveDataController::LoadJSONFromResources("preset/InventoryData");
    engine::Json invaded = SaveDataController::LoadJSONFromResources("preset/InvadedBuilding");
    engine::Json queue = SaveDataController::LoadJSONFromResources("preset/BuildQueue");
    // A missing or empty preset would leave the game without a map or a player record.
    for (const auto& [name, part] :
         std::vector<std::pair<const char*, engine::Json*>>{{"preset/MapData", &map},
                                                            {"preset/CharacterData", &character},
                                                            {"preset/InventoryData", &inventory},
                                                            {"preset/InvadedBuilding", &invaded},
                                                            {"preset/BuildQueue", &queue}}) {
        if (!part->IsObject() || part->Count() == 0) {
            engine::Log::Errorf("프리셋 {} 이(가) 없거나 비어 있어 프리셋 데이터를 불러오지 않습니다", name);
            return;
        }
    }
    gm->mapDataJSON = map;
    gm->dataJSON = character;
    gm->inventoryJSON = inventory;
    gm->invadedBuilding = invaded;
    gm->buildQueue = queue;
    // Taken after dataJSON was replaced, so the edits below go to the preset's record and not to
    // the one it displaced.
    engine::Json record = gm->dataJSON["ID"];
    for (int line = 0; line <= 9; ++line) record["RESEARCH"][std::to_string(line)] = 0;
    // The generated list overrides whatever the template holds under this key.
    record["CONSTRUCTABLE"] = PresetConstructableList();
    LocalSaveNow();
}

// Calls the controller's static save, so unlike LocalSaveNow it does not look for a live instance.
void DebugModeScript::LocalSave() { SaveDataController::LocalSave(); }

// Touches the prefs only; the game held by GameManager stays as it is. ResetGamedata also uses
// this as its first step.
void DebugModeScript::ResetLocalData() {
    P().prefs.SetString("localData", "");
    P().prefs.Save();
}

void DebugModeScript::ToTitle() {
    if (engine::World* world = engine::World::Current()) world->LoadScene("Title");
}

// Leaves a remaining time of 1 and changes no other research key, so the completion itself does
// not happen here. Nothing is saved either.
void DebugModeScript::FinishResearch() {
    if (GameManager* gm = Game()) gm->dataJSON["ID"]["RESEARCH"]["REMAIN_TIME"] = 1;
}

// --- The panel's objects ---

DebugModeScript* DebugModeScript::Build(engine::GameObject* parent) {
    const engine::Color kBack{0.05f, 0.05f, 0.08f, 0.9f};
    const engine::Color kButton{0.35f, 0.25f, 0.45f, 1.0f};
    engine::GameObject* root = engine::GameObject::Create("DebugMode", parent);
    engine::RectTransform::Of(root)->SetStretch();
    auto* panel = root->AddComponent<DebugModeScript>();
    auto* viewer = root->AddComponent<DebugLogViewer>();

    shellui::MakeButton(root, "ShowDebugBtns", "디버그", kButton, {0.0f, 0.0f}, {120.0f, 48.0f}, {70.0f, 150.0f},
                        nullptr)
        ->OnClick()
        .AddListener(panel, [panel] { panel->ShowDebugBtns(); });

    engine::Image* group = shellui::Panel(root, "debugGroup", kBack, {0.0f, 0.5f}, {520.0f, 560.0f}, {280.0f, 40.0f});
    panel->debugGroup = group->gameObject;
    // One row per button: the object's name, its caption and the method it calls, so a new
    // operation needs only a new entry.
    struct Entry {
        const char* name;
        const char* caption;
        void (DebugModeScript::*operation)();
    };
    // The order here is the order on the panel, left to right and then down. The 14 entries fill
    // seven rows; an eighth, centred at -272, would stick out of the 560 high group.
    const Entry entries[] = {
        {"SetCityLevel", "레벨 적용", &DebugModeScript::SetCityLevel},
        {"SetVillainGauge0", "빌런 0", &DebugModeScript::SetVillainGauge0},
        {"SetVillainGauge100", "빌런 100", &DebugModeScript::SetVillainGauge100},
        {"SetHPFull", "HP 100%", &DebugModeScript::SetHPFull},
        {"SetHPHalf", "HP 50%", &DebugModeScript::SetHPHalf},
        {"SetHP0", "HP 0%", &DebugModeScript::SetHP0},
        {"ResetGamedata", "게임 초기화", &DebugModeScript::ResetGamedata},
        {"ResetResearch", "연구 초기화", &DebugModeScript::ResetResearch},
        {"LoadPresetGamedata", "프리셋", &DebugModeScript::LoadPresetGamedata},
        {"LocalSave", "파일 저장", &DebugModeScript::LocalSave},
        {"ResetLocalData", "로컬 삭제", &DebugModeScript::ResetLocalData},
        {"ToTitle", "타이틀", &DebugModeScript::ToTitle},
        {"FinishResearch", "연구 완료", &DebugModeScript::FinishResearch},
        {"ShowErrorLog", "로그", &DebugModeScript::ShowErrorLog},
    };
    engine::GameObject* field = engine::GameObject::Create("inputFieldcityLevel", group->gameObject);
    engine::RectTransform::Of(field)->SetFixed({0.5f, 1.0f}, {480.0f, 48.0f}, {0.0f, -34.0f});
    auto* input = field->AddComponent<engine::InputField>();
    // Limits what can be typed, but the field can still be empty, so SetCityLevel parses the text
    // itself.
    input->contentType = engine::InputField::ContentType::IntegerNumber;
    input->placeholder = "도시 레벨";
    panel->inputFieldcityLevel = input;
    int index = 0;
    for (const Entry& entry : entries) {
        // Even indexes go left, odd ones right, and the integer division moves down a row after
        // each pair: 0 is at (-122, 190), 1 at (122, 190), 2 at (-122, 124).
        const float x = index % 2 == 0 ? -122.0f : 122.0f;
        const float y = 190.0f - static_cast<float>(index / 2) * 66.0f;
        engine::Button* button = shellui::MakeButton(group->gameObject, entry.name, entry.caption, kButton,
                                                     {0.5f, 0.5f}, {230.0f, 56.0f}, {x, y}, nullptr);
        // The method pointer is copied into the lambda because `entries` is a local array that is
        // gone by the time a button is pressed.
        button->OnClick().AddListener(panel, [panel, operation = entry.operation] { (panel->*operation)(); });
        ++index;
    }
    // Starts hidden, so the first press of the toggle opens it. The toggle button hangs on the
    // root and not in this group, or it would vanish with it.
    group->gameObject->SetActive(false);

    engine::Image* logPanel = shellui::Panel(root, "ErrorLog", kBack, {0.5f, 0.5f}, {1200.0f, 600.0f});
    engine::Text* text = shellui::Label(logPanel->gameObject, "textLog", "", 18.0f, engine::Colors::white, {0.5f, 0.5f},
                                        {1160.0f, 520.0f}, {0.0f, 20.0f});
    // Anchored at the bottom, where Refresh puts the newest line.
    text->alignment = engine::Text::Anchor::LowerLeft;
    shellui::MakeButton(logPanel->gameObject, "CloseErrorLog", "닫기", kButton, {0.5f, 0.0f}, {160.0f, 44.0f},
                        {0.0f, 30.0f}, nullptr)
        ->OnClick()
        .AddListener(viewer, [viewer] { viewer->Close(); });
    viewer->viewerPanel = logPanel->gameObject;
    viewer->textLog = text;
    logPanel->gameObject->SetActive(false);
    return panel;
}

// A missing setting counts as off, and then no object is created. Otherwise the panel becomes a
// child of the HUD's own object.
DebugModeScript* BuildDebugPanel(LocalMapUIViewController& hud) {
    if (!engine::Platform::Get().settings.GetBool("debugPanel", false)) return nullptr;
    return DebugModeScript::Build(hud.gameObject);
}
