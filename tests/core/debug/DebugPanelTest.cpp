// The debug panel's buttons on a running game, the preset game, the log viewer, and the small
// scene-building scripts (light test, spinner, enable logger, early main page).
#include <fstream>

#include "city/economy/CityEconomy.h"
#include "city/ui/DebugModeScript.h"
#include "core/events/EventManager.h"
#include "core/shell/SceneTestScripts.h"
#include "core/shell/TestScript.h"
#include "core/shell/Widgets.h"
#include "engine/render/BoxVisual.h"
#include "engine/resource/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Selectable.h"
#include "support/CityMapFixture.h"
#include "support/GameTestWorld.h"

// Drives the debug panel by pressing its buttons by name on a started game, then compares the live
// player record with the copy in the local save. The fixture starts the game before it builds the
// panel, so each press acts on that game's data. Tests on the bare game world put small scripts on
// hand-made objects and call their methods directly. The last fixture enters the real city map,
// where a setting decides whether the panel exists, and checks that the preset state loads as a
// city. Game, platform stores, data folder and log are shared state, so tests seed, clear or
// restore what they depend on.
class DebugPanel : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        gm = StartGame("");
        panel = DebugModeScript::Build(shellui::MakeCanvas("DebugCanvas", 50));
        world->RunFrames(1);
    }
    // Looks under debugGroup first and then in the whole panel, since the toggle button must work
    // while the group is hidden. It invokes the click event directly, so no pointer or visible
    // button is needed. ASSERT_NE returns only from this helper: after a missing button the
    // calling test records the failure and goes on.
    void Click(const char* name) {
        engine::GameObject* object = panel->gameObject->FindChild(std::string("debugGroup/") + name, true);
        if (!object) object = panel->gameObject->FindChild(name, true);
        ASSERT_NE(object, nullptr) << name;
        object->GetComponent<engine::Button>()->OnClick().Invoke();
    }
    // Returns a handle, not a copy: writing through Record()["CASH"] changes the game's own data.
    // It is fetched anew on each call, so it still points at the right record after a reset or
    // preset has replaced the data.
    engine::Json Record() const { return gm->dataJSON["ID"]; }
    // The player record of the local save.
    engine::Json SavedRecord() {
        auto saved = engine::Json::Parse(LocalCopy());
        // Text that does not parse gives an empty Json, so a missing save shows up as a failed
        // value comparison and not as a crash.
        return saved ? (*saved)["CharacterData"]["ID"] : engine::Json();
    }

    GameManager* gm = nullptr;
    DebugModeScript* panel = nullptr;
};

TEST_F(DebugPanel, CityLevelTakesOnlyAWholeNumber) {
    struct Case {
        const char* text;
        int level;  // -1: nothing changes
    };
    // The last case is digits only but beyond a 32-bit int, whose maximum is 2147483647, so it
    // must be refused like the text that is no number.
    for (const Case c : {Case{"3", 3}, Case{"12", 12}, Case{"", -1}, Case{"abc", -1}, Case{"99999999999", -1}}) {
        SCOPED_TRACE(c.text);
        // All four keys go back to 1 before each case. Without this the 12 of the second case
        // would still stand when the third expects 1.
        for (const char* key : {"CITY_LEVEL", "STORY_EVENT", "CLEAR_BOSS", "NORMAL_EVENT"}) Record()[key] = 1;
        const int count = Record()["SAVE_COUNT"].AsInt();
        // The field is emptied first because Type enters characters as a player would, and the
        // former case's digits would otherwise remain. For "abc" the field itself drops the
        // letters, which the next check confirms.
        panel->inputFieldcityLevel->SetText("");
        panel->inputFieldcityLevel->Type(c.text);
        if (c.level < 0 && std::string(c.text) == "abc") {
            ASSERT_EQ(panel->inputFieldcityLevel->GetText(), "");
        }
        Click("SetCityLevel");
        const int expected = c.level < 0 ? 1 : c.level;
        for (const char* key : {"CITY_LEVEL", "STORY_EVENT", "CLEAR_BOSS", "NORMAL_EVENT"})
            EXPECT_EQ(Record()[key].AsInt(), expected) << key;
        // The save counter tells a refused entry from an accepted one: it rises by exactly one
        // when the level is taken and stays put when nothing may change.
        EXPECT_EQ(Record()["SAVE_COUNT"].AsInt(), c.level < 0 ? count : count + 1);
        if (c.level >= 0) {
            EXPECT_EQ(SavedRecord()["CITY_LEVEL"].AsInt(), c.level);
        }
    }
}

TEST_F(DebugPanel, GaugeAndHpButtonsSaveLocally) {
    struct Case {
        const char* button;
        const char* key;
        float value;
    };
    // Neighbouring cases for one key use different values, 100 then 0, and 0.5 then 0 then 1, so a
    // button that does nothing cannot pass on the value left by the one before it.
    for (const Case c :
         {Case{"SetVillainGauge100", "VILLAIN_GAUGE", 100.0f}, Case{"SetVillainGauge0", "VILLAIN_GAUGE", 0.0f},
          Case{"SetHPHalf", "HPRATIO", 0.5f}, Case{"SetHP0", "HPRATIO", 0.0f}, Case{"SetHPFull", "HPRATIO", 1.0f}}) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        EXPECT_FLOAT_EQ(Record()[c.key].AsFloat(), c.value);
        EXPECT_FLOAT_EQ(SavedRecord()[c.key].AsFloat(), c.value);
    }
}

TEST_F(DebugPanel, FinishResearchCompletesOnTheClocksNextStep) {
    // This handle shares the live record, so the assignments below are seen by both the game and
    // Record().
    engine::Json research = Record()["RESEARCH"];
    research["NOW_RESEARCH"] = "1";
    research["NOW_RESEARCH_NAME"] = "건물 내구도";
    research["REMAIN_TIME"] = 500;
    TimeController* clockController = StartClock();
    world->RunFrames(2);
    clockController->nowResearch = true;
    int completed = 0;
    engine::GameObject* listener = engine::GameObject::Create("Listener");
    EventManager::Instance().Listen("researchComplete", listener,
                                    [&](const std::string&, engine::Object*, const EventParam&) { ++completed; });
    Click("FinishResearch");
    // The button does not finish the research itself. It cuts the remaining 500 to 1 and leaves
    // the completion, with its event, to the clock's ordinary countdown.
    EXPECT_EQ(Record()["RESEARCH"]["REMAIN_TIME"].AsInt(), 1);
    // 1.1 s leaves room for one step of a second but not for two, so the count of 1 also shows
    // that completion is announced once.
    world->RunSeconds(1.1f);
    EXPECT_EQ(completed, 1);
    // The callback holds a reference to the local counter, while the event manager is a singleton
    // reached from everywhere. Removing the listener keeps a later broadcast from writing to a
    // variable that is gone.
    EventManager::Instance().UnlistenAll(listener);

    // Research reset: every level 0 and nothing running.
    for (int line = 1; line <= 10; ++line) research[std::to_string(line)] = 3;
    // The levels are read back through the handle taken at the start, so the reset has to change
    // the research object in place. A button that swapped in a new object would leave 3s here.
    Click("ResetResearch");
    for (int line = 1; line <= 10; ++line) EXPECT_EQ(research[std::to_string(line)].AsInt(), 0);
    for (const char* key : {"NOW_RESEARCH", "NOW_RESEARCH_NAME", "REMAIN_TIME"}) {
        // Both checks are needed: the key must remain in the record and hold null. Removing the
        // key would fail the first one.
        EXPECT_TRUE(research[key].Exists()) << key;
        EXPECT_TRUE(research[key].IsNull()) << key;
    }
}

TEST_F(DebugPanel, ResetGamedataEmptiesStoresAndKeepsTheMap) {
    auto& platform = engine::Platform::Get();
    // Each store gets a value that differs from its fresh state, so the checks after the click can
    // tell a reset from data that was never touched. The map tile is seeded for the opposite
    // reason: it has to survive.
    Record()["CASH"] = 4321;
    gm->buildQueue["BUILDQUEUE"].Add(engine::Json::Object());
    gm->mapDataJSON["3"]["3"]["tileType"] = "r1_0";
    platform.prefs.SetString("localData", "저장된 글");
    for (const char* key : {"clearTutorial", "betaBonus", "initSkill", "SAVE_DB", "policy"})
        platform.cloud.SetString(key, "x");
    MainManager::Instance()->isDataExist = true;

    Click("ResetGamedata");
    EXPECT_TRUE(platform.cloud.Keys().empty());
    EXPECT_FALSE(MainManager::Instance()->isDataExist);
    EXPECT_EQ(Record()["CASH"].AsInt(),
              SaveDataController::LoadJSONFromResources("CharacterData")["ID"]["CASH"].AsInt());
    EXPECT_EQ(gm->buildQueue, SaveDataController::LoadJSONFromResources("BuildQueue"));
    EXPECT_EQ(gm->mapDataJSON["3"]["3"]["tileType"].AsString(), "r1_0");
    // The local save that followed is the only local data now.
    engine::PreferenceStore onDisk(saveDir / "prefs.json");
    EXPECT_NE(onDisk.GetString("localData"), "저장된 글");

    Click("ResetLocalData");
    // The fallback "unset" separates a key that is stored as empty from a key that is absent; the
    // button must leave the former.
    EXPECT_EQ(platform.prefs.GetString("localData", "unset"), "");
    EXPECT_FALSE(platform.prefs.IsDirty());
}

TEST_F(DebugPanel, PresetGameReplacesTheState) {
    Click("LoadPresetGamedata");
    const engine::Json preset = SaveDataController::LoadJSONFromResources("preset/CharacterData");
    EXPECT_EQ(Record()["CITY_LEVEL"].AsInt(), preset["ID"]["CITY_LEVEL"].AsInt());
    EXPECT_EQ(Record()["CASH"].AsInt(), preset["ID"]["CASH"].AsInt());
    // The buildable list is compared with the function that composes it, not with the preset file.
    EXPECT_EQ(Record()["CONSTRUCTABLE"].AsString(), PresetConstructableList());
    for (int line = 0; line <= 9; ++line) EXPECT_EQ(Record()["RESEARCH"][std::to_string(line)].AsInt(), 0);
    EXPECT_EQ(gm->mapDataJSON, SaveDataController::LoadJSONFromResources("preset/MapData")["map"]);
    EXPECT_EQ(gm->mapDataJSON.Count(), 30u);
    EXPECT_EQ(SavedRecord()["CITY_LEVEL"].AsInt(), preset["ID"]["CITY_LEVEL"].AsInt());

    // The list: the road and the nineteen special buildings, then 45 district keys.
    const std::string list = PresetConstructableList();
    // Entries are joined by colons with none at the end, so 64 separators mean 65 entries: 1 + 19
    // + 45. The three checks after it pin the start, the seam between special and district keys,
    // and the end.
    EXPECT_EQ(std::count(list.begin(), list.end(), ':') + 1, 65);
    EXPECT_EQ(list.substr(0, 7), "w:s1_0:");
    EXPECT_TRUE(list.find(":d2_0:r1_0:r1_1:") != std::string::npos);
    EXPECT_TRUE(list.ends_with(":i3_3:i3_4"));
}

TEST_F(DebugPanel, AMissingPresetChangesNothing) {
    // A data folder whose presets lack the map.
    const std::filesystem::path data = saveDir / "data";
    std::filesystem::create_directories(data / "JSON" / "preset");
    // Four of the five preset parts are present, so the load fails on the map alone. A loader that
    // applied parts as it read them would already have replaced the player record.
    for (const char* name : {"CharacterData", "InventoryData", "BuildQueue", "InvadedBuilding"})
        std::filesystem::copy_file(
            std::filesystem::path(MAYORHERO_SOURCE_DATA_DIR) / "JSON" / "preset" / (std::string(name) + ".json"),
            data / "JSON" / "preset" / (std::string(name) + ".json"));
    const std::filesystem::path shipped = engine::Resources::DataDir();
    engine::Resources::SetDataDir(data);
    Record()["CASH"] = 4321;
    // The clone is essential: a plain assignment would share the live map, and the comparison
    // below would then hold whatever the button did.
    const engine::Json mapBefore = gm->mapDataJSON.Clone();
    Click("LoadPresetGamedata");
    // The data folder is global to the process, so it is put back right after the click, before
    // anything else loads a resource.
    engine::Resources::SetDataDir(shipped);
    EXPECT_EQ(Record()["CASH"].AsInt(), 4321);
    EXPECT_EQ(gm->mapDataJSON, mapBefore);
    EXPECT_TRUE(engine::Log::Contains("preset/MapData"));
}

TEST_F(DebugPanel, ButtonsLogViewerFileDumpAndTitle) {
    // The toggle shows and hides the buttons.
    EXPECT_FALSE(panel->debugGroup->ActiveSelf());
    Click("ShowDebugBtns");
    EXPECT_TRUE(panel->debugGroup->ActiveSelf());
    Click("ShowDebugBtns");
    EXPECT_FALSE(panel->debugGroup->ActiveSelf());

    // The log viewer shows the last lines, errors in red.
    engine::Log::Error("보이는 <오류>");
    Click("ShowErrorLog");
    auto* viewer = panel->gameObject->GetComponent<DebugLogViewer>();
    EXPECT_TRUE(viewer->viewerPanel->ActiveSelf());
    // The viewer swaps the opening bracket of a message for a lookalike, so logged text cannot
    // start a rich-text tag of its own. The closing bracket stays as it is.
    EXPECT_NE(viewer->textLog->GetText().find("<color=#ff6060ff>보이는 ‹오류></color>"), std::string::npos);

    // The file dump: each part of the save as a data file (of a city with people).
    CityEconomy::Instance()->currentCityPopulation = 10;
    Click("LocalSave");
    for (const char* part : {"MapData", "BuildQueue", "CharacterData", "InventoryData", "InvadedBuilding"})
        EXPECT_TRUE(std::filesystem::exists(saveDir / "files" / (std::string(part) + ".json"))) << part;

    // The title, directly.
    engine::SceneRegistry::Register("Title", [] { engine::GameObject::Create("ReachedTitle"); });
    Click("ToTitle");
    world->RunFrames(2);
    EXPECT_NE(world->Find("ReachedTitle"), nullptr);
}

using SceneScripts = GameTestWorld;

TEST_F(SceneScripts, LightTestGlowAndOverride) {
    engine::GameObject* sun = engine::GameObject::Create("Sun");
    engine::GameObject* group = engine::GameObject::Create("Buildings");
    std::vector<engine::BoxVisual*> boxes;
    for (int i = 0; i < 2; ++i) {
        auto* box = engine::GameObject::Create("b" + std::to_string(i), group)->AddComponent<engine::BoxVisual>();
        // Each box gets its own material. With one shared material, the loops below could not show
        // that the script reaches every box of the group.
        box->SetSharedMaterial(std::make_shared<engine::Material>());
        boxes.push_back(box);
    }
    auto* test = engine::GameObject::Create("TestScript")->AddComponent<TestScript>();
    test->sunLight = sun;
    test->buildingGroup = group;
    test->buildingObj = boxes[0]->gameObject;

    test->val = 1.7f;  // held to 1
    test->LightOn();
    EXPECT_FALSE(sun->ActiveSelf());
    for (auto* box : boxes) EXPECT_EQ(box->SharedMaterial()->emission, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    test->LightOff();
    EXPECT_TRUE(sun->ActiveSelf());
    for (auto* box : boxes) EXPECT_EQ(box->SharedMaterial()->emission, (engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
    test->val = 0.25f;
    test->ChangeMat();
    // ChangeMat is checked on the building held in buildingObj. Colour channels follow val while
    // alpha stays 1.
    EXPECT_EQ(boxes[0]->SharedMaterial()->emission, (engine::Color{0.25f, 0.25f, 0.25f, 1.0f}));

    // The first call lays a green override on the box and the second takes it away, which also
    // brings toggle back to false.
    test->ChangeMaterialColor();
    ASSERT_TRUE(boxes[0]->blockEmission.has_value());
    EXPECT_EQ(*boxes[0]->blockEmission, engine::Colors::green);
    test->ChangeMaterialColor();
    EXPECT_FALSE(boxes[0]->blockEmission.has_value());
    EXPECT_FALSE(test->toggle);

    // Quitting turns the glow off.
    test->LightOn();
    world->NotifyQuit();
    EXPECT_TRUE(sun->ActiveSelf());
}

TEST_F(SceneScripts, SpinnerEnableLoggerAndEarlyMainPage) {
    engine::GameObject* spinner = engine::GameObject::Create("Spinner");
    spinner->transform.localEulerAngles = {10.0f, 20.0f, 30.0f};
    spinner->AddComponent<Rotate>();
    world->RunFrames(1);  // its start takes the angles
    const glm::vec3 started = spinner->transform.localEulerAngles;
    world->RunSeconds(1.0f);
    EXPECT_NEAR(spinner->transform.localEulerAngles.x, 10.0f, 1e-3f);
    // The spin is about 100 degrees a second on y only. The tolerance of 2 covers a frame more or
    // less, which at 60 frames a second is 100 / 60, about 1.7 degrees.
    EXPECT_NEAR(spinner->transform.localEulerAngles.y - started.y, 100.0f, 2.0f);
    EXPECT_NEAR(spinner->transform.localEulerAngles.z, 30.0f, 1e-3f);

    engine::GameObject* checked = engine::GameObject::Create("Checked");
    checked->AddComponent<EnableChecker>();
    // No frame runs between adding the component and this check, so the message must be logged by
    // the enabling itself.
    EXPECT_TRUE(engine::Log::Contains("작동"));
    checked->SetActive(false);
    EXPECT_TRUE(engine::Log::Contains("해제"));

    auto* page = engine::GameObject::Create("MainPage")->AddComponent<MainPageScript>();
    page->uIBtnGroup = engine::GameObject::Create("uIBtnGroup");
    page->storePageObj = engine::GameObject::Create("StorePage");
    page->inventoryPageObj = engine::GameObject::Create("InventoryPage");
    page->TouchToMain();
    world->RunFrames(1);
    EXPECT_EQ(MainPageScript::Instance(), page);
    page->TouchBtnStorePage();
    EXPECT_FALSE(page->uIBtnGroup->ActiveSelf());
    EXPECT_TRUE(page->storePageObj->ActiveSelf());
    page->TouchToMain();
    EXPECT_TRUE(page->uIBtnGroup->ActiveSelf());
    EXPECT_FALSE(page->storePageObj->ActiveSelf());
    page->TouchBtnInventoryPage();
    EXPECT_TRUE(page->inventoryPageObj->ActiveSelf());

    auto* first = engine::GameObject::Create("PreLoad")->AddComponent<PreLoadObject>();
    engine::GameObject::Create("PreLoad2")->AddComponent<PreLoadObject>();
    // The second object may not take over the role, not even before the next frame has run.
    EXPECT_EQ(PreLoadObject::Instance(), first);
}

class DebugPanelInCity : public CityMapTest {};

TEST_F(DebugPanelInCity, ShownOnlyWhenTheSettingIsOn) {
    EnterCity();
    EXPECT_EQ(world->Find("UICanvas/DebugMode", true), nullptr);
    engine::Platform::Get().settings.Set("debugPanel", "true");
    // The scene is loaded again because the setting is looked at while the city is being set up;
    // changing it does not add a panel to a city that already stands.
    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    engine::GameObject* panel = world->Find("UICanvas/DebugMode", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->GetComponent<DebugModeScript>(), nullptr);
}

TEST_F(DebugPanelInCity, ThePresetGameIsACityThatLoads) {
    engine::Platform::Get().settings.Set("debugPanel", "true");
    EnterCity();
    auto* panel = world->Find("UICanvas/DebugMode", true)->GetComponent<DebugModeScript>();
    // Clearing the log here limits the error check at the end to the preset and the load that
    // follows it.
    engine::Log::Clear();
    panel->LoadPresetGamedata();
    // The preset replaces data only; the buildings on the map appear when the city scene is loaded
    // from that data.
    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    ASSERT_NE(LocalMapLoader::Instance(), nullptr);
    EXPECT_EQ(Gts(22, 14)->tileType, "r1_3");
    EXPECT_NE(Building(22, 14), nullptr);
    EXPECT_EQ(Gts(28, 16)->tileType, "i1_1");
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"].AsInt(), 3);
    for (const auto& line : engine::Log::Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}
