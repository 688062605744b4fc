// The settings page in the city: what it shows when it opens, graphics, post-processing, volumes,
// links, the way back, and the full data reset with its two questions.
#include <fstream>

#include "city/map/LocalMapCameraController.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/SettingPage.h"
#include "core/services/SoundController.h"
#include "core/shell/PopUpController.h"
#include "core/state/NewsQueue.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Selectable.h"
#include "support/CityMapFixture.h"

// Runs the settings page inside a real city. Tests work the page through its controls and read the
// effect where it lands: preferences, sound sources, cloud store, popups and game state.
class SettingPageScene : public CityMapTest {
protected:
    // The city with the sound service, and the settings page opened from the HUD.
    SettingPage* OpenSettings() {
        // Both steps are skipped when already done, so a test may prepare its own sound service or
        // city first. The sound service comes first because the opened page shows the volumes of
        // its sources.
        if (!SoundController::Instance()) SoundController::Create();
        if (!LocalMapLoader::Instance()) EnterCity();
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        EXPECT_TRUE(hud && hud->settingPageObj);
        // The EXPECT above only records the failure, as a fatal check cannot be used in a function
        // that returns a value. Null is returned instead, and every caller asserts on it.
        if (!hud || !hud->settingPageObj) return nullptr;
        hud->TouchBtnSettingPage();
        world->RunFrames(1);
        return hud->settingPageObj->GetComponent<SettingPage>();
    }
    // A failed ASSERT here leaves this helper only; the calling test goes on to its next line.
    static void Click(SettingPage* page, const char* name) {
        // The name may also be a path, such as "boxInformation/HideInformation".
        engine::GameObject* object = page->gameObject->FindChild(name, true);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->GetComponent<engine::Button>()->Click()) << name;
    }
};

TEST_F(SettingPageScene, OpensWithTheSavedGraphicsAndTheSourceVolumes) {
    struct Case {
        int graphic;
        bool high;
    };
    // Saved quality 4 must open with the high toggle on, 0 with the low one. Both toggles are
    // checked, so a page with neither or both switched on fails.
    for (const Case c : {Case{4, true}, Case{0, false}}) {
        SCOPED_TRACE(c.graphic);
        engine::Platform::Get().prefs.SetInt("graphic", c.graphic);
        engine::Platform::Get().prefs.SetInt("postprocessing", 1);
        SoundController::Create();
        // Set on the sources before the page opens, since the sliders must show the sources. The
        // two values differ, so swapped sliders would be noticed.
        SoundController::Instance()->BGMSource().SetVolume(0.25f);
        SoundController::Instance()->sfxSource().SetVolume(0.75f);
        SettingPage* page = OpenSettings();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->toggleGraphicHigh->IsOn(), c.high);
        EXPECT_EQ(page->toggleGraphicLow->IsOn(), !c.high);
        EXPECT_TRUE(MainManager::Instance()->enablePP);  // read back from "postprocessing"
        EXPECT_EQ(page->textPostprocessing->GetText(), "켜짐");
        EXPECT_FLOAT_EQ(page->sliderBGM->Value(), 0.25f);
        EXPECT_FLOAT_EQ(page->sliderSFX->Value(), 0.75f);
        // Closes the page and rebuilds the city, so the second case opens a new page that has to
        // read the preferences again.
        LocalMapUIViewController::Instance()->TouchToMain();
        world->LoadSceneNow("LocalMap");
        world->RunSeconds(0.3f);
    }
}

TEST_F(SettingPageScene, ControlsChangeGraphicsSwitchAndVolumes) {
    SettingPage* page = OpenSettings();
    ASSERT_NE(page, nullptr);
    auto& prefs = engine::Platform::Get().prefs;

    // The high toggle: quality 4 at 1080 lines, saved as "graphic"; low: back to 0.
    page->toggleGraphicHigh->SetIsOn(true);
    EXPECT_EQ(engine::Screen::qualityLevel, 4);
    EXPECT_EQ(prefs.GetInt("graphic"), 4);
    EXPECT_FALSE(page->toggleGraphicLow->IsOn());
    page->toggleGraphicHigh->SetIsOn(false);  // a tap on the chosen one keeps it
    EXPECT_TRUE(page->toggleGraphicHigh->IsOn());
    page->toggleGraphicLow->SetIsOn(true);
    EXPECT_FALSE(page->toggleGraphicHigh->IsOn());
    EXPECT_EQ(engine::Screen::qualityLevel, 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(prefs.GetInt("graphic", -1), 0);

    // Post-processing flips the app's flag, the preference and the city camera.
    const bool before = MainManager::Instance()->enablePP;
    Click(page, "TogglePostprocessing");
    EXPECT_EQ(MainManager::Instance()->enablePP, !before);
    EXPECT_EQ(prefs.GetInt("postprocessing"), before ? 0 : 1);
    auto* camera = world->Find("MainCamera")->GetComponent<LocalMapCameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->postProcessingEnabled, !before);
    // Either way the switch reads: its caption is never drawn on a white button.
    for (int flip = 0; flip < 2; ++flip) {
        const engine::Color button = page->imageGraphicPostprocessingBtn->color;
        // White adds up to 3.0. A pale 0.9 grey gives 2.7 and fails, a 0.5 grey gives 1.5 and
        // passes.
        EXPECT_LT(button.r + button.g + button.b, 2.0f) << "a pale button hides its white caption";
        Click(page, "TogglePostprocessing");
    }

    // Sliders: the source volume and the preference.
    page->sliderBGM->SetValue(0.3f);
    page->sliderSFX->SetValue(0.6f);
    EXPECT_FLOAT_EQ(SoundController::Instance()->BGMSource().Volume(), 0.3f);
    EXPECT_FLOAT_EQ(SoundController::Instance()->sfxSource().Volume(), 0.6f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("BGMVolume"), 0.3f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("SFXVolume"), 0.6f);

    // The information box.
    Click(page, "ShowInformation");
    EXPECT_TRUE(page->boxInformation->ActiveSelf());
    Click(page, "boxInformation/HideInformation");
    EXPECT_FALSE(page->boxInformation->ActiveSelf());

    // Back: the news and scrolling resume, the page goes, and hiding it writes the preferences.
    NewsQueue::Instance()->canShowMessage = false;
    LocalMapUIViewController::Instance()->returnMain = false;
    Click(page, "TouchBack");
    EXPECT_TRUE(LocalMapUIViewController::Instance()->returnMain);
    EXPECT_TRUE(NewsQueue::Instance()->canShowMessage);
    EXPECT_FALSE(GameManager::Instance()->blockCityScroll);
    EXPECT_FALSE(page->gameObject->ActiveSelf());
    EXPECT_TRUE(LocalMapUIViewController::Instance()->uIBtnGroup->ActiveSelf());
    // Nothing is left unsaved, and the second store opened on the same file below confirms that
    // the value reached the disk.
    EXPECT_FALSE(prefs.IsDirty());
    engine::PreferenceStore onDisk(saveDir / "prefs.json");
    EXPECT_FLOAT_EQ(onDisk.GetFloat("BGMVolume"), 0.3f);
}

// The volumes chosen on the page are the sources' volumes at the next start of the app; without a
// saved choice the sources keep their own.
TEST_F(SettingPageScene, SavedVolumesAreAppliedAtTheNextStart) {
    SettingPage* page = OpenSettings();
    ASSERT_NE(page, nullptr);
    page->sliderBGM->SetValue(0.2f);
    page->sliderSFX->SetValue(0.4f);
    // Leaving the page is what writes the preferences, and the next run can only find what was
    // written.
    Click(page, "TouchBack");

    // The next start: a new world and a new sound service over sources at their own volumes.
    NewRun();
    // Both sources start at full volume, so 0.2 and 0.4 below can only come from the saved choice.
    engine::AudioService::Get().Music().SetVolume(1.0f);
    engine::AudioService::Get().Effects().SetVolume(1.0f);
    SoundController::Create();
    EXPECT_FLOAT_EQ(SoundController::Instance()->BGMSource().Volume(), 0.2f);
    EXPECT_FLOAT_EQ(SoundController::Instance()->sfxSource().Volume(), 0.4f);

    // This run has no saved volumes. ApplySavedVolumes must then leave the 0.9 alone and not put a
    // default in its place.
    NewRun(true);
    SoundController::Create();
    SoundController::Instance()->BGMSource().SetVolume(0.9f);
    SoundController::Instance()->ApplySavedVolumes();
    EXPECT_FLOAT_EQ(SoundController::Instance()->BGMSource().Volume(), 0.9f);
}

TEST_F(SettingPageScene, LinksGoToTheHostsOfTheSettings) {
    auto& platform = engine::Platform::Get();
    // Both hosts are set before the page opens. The expected addresses are a host plus a fixed
    // path, for example policyHost followed by "/terms.html".
    platform.settings.Set("communityHost", "https://cafe.example.com");
    platform.settings.Set("policyHost", "https://policy.example.com");
    SettingPage* page = OpenSettings();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* button;
        const char* address;
    };
    for (const Case c : {Case{"linkCafe", "https://cafe.example.com/teamtevmarr"},
                         Case{"ShowTerm", "https://policy.example.com/terms.html"},
                         Case{"ShowPolicy", "https://policy.example.com/privacy.html"}}) {
        Click(page, c.button);
        // The browser is asked for its last address only, so the check follows every click;
        // otherwise the next link would hide a wrong one.
        EXPECT_EQ(platform.browser.LastOpened(), c.address) << c.button;
    }
}

TEST_F(SettingPageScene, DeclinedResetChangesNothing) {
    SettingPage* page = OpenSettings();
    ASSERT_NE(page, nullptr);
    GameManager* gm = GameManager::Instance();
    // A marker that differs from a new game's cash, so even a partial reset would show.
    gm->dataJSON["ID"]["CASH"] = 4321;
    auto& cloud = engine::Platform::Get().cloud;
    cloud.SetString("clearTutorial", "tutorial_complete");
    cloud.SetString("SAVE_DB", "{}");
    PopUpController* popups = PopUpController::Instance();

    // The number says which question gets the no. The second pass answers yes to the first
    // question, proving that one yes alone changes nothing.
    for (int declineAt : {1, 2}) {
        SCOPED_TRACE(declineAt);
        Click(page, "BtnInitialize");
        ASSERT_NE(popups->Top(), nullptr);
        EXPECT_EQ(popups->Top()->message, kResetFirstQuestion);
        if (declineAt == 1) {
            popups->SelectNo();
        } else {
            popups->SelectYes();
            // Accepting the first question must bring up the second at once, before any frame
            // runs.
            ASSERT_NE(popups->Top(), nullptr);
            EXPECT_EQ(popups->Top()->message, kResetSecondQuestion);
            popups->SelectNo();
        }
        // Gives a reset or a scene change that had wrongly begun time to show itself before the
        // state is compared.
        world->RunSeconds(0.2f);
        EXPECT_EQ(popups->Top(), nullptr);
        EXPECT_EQ(gm->dataJSON["ID"]["CASH"].AsInt(), 4321);
        EXPECT_EQ(cloud.GetString("clearTutorial"), "tutorial_complete");
        EXPECT_TRUE(cloud.Has("SAVE_DB"));
        EXPECT_FALSE(MainManager::Instance()->isTryInit);
        // The loader is still there, so the player has not left the city.
        EXPECT_NE(LocalMapLoader::Instance(), nullptr);
    }
}

TEST_F(SettingPageScene, ResetReplacesTheTreesAndLeavesForTheTitle) {
    bool titleReached = false;
    // A small scene takes the title's place and only notes that it was reached. The real title
    // removes the game state, which this test still reads through gm afterwards.
    engine::SceneRegistry::Register("Title", [&] {
        titleReached = true;
        engine::GameObject::Create("ReachedTitle");
    });
    SettingPage* page = OpenSettings();
    ASSERT_NE(page, nullptr);
    GameManager* gm = GameManager::Instance();
    // These lines put one mark in each of three trees: cash, a queue row and a map tile. Each must
    // be gone after the reset.
    gm->dataJSON["ID"]["CASH"] = 4321;
    gm->buildQueue["BUILDQUEUE"].Add(engine::Json::Object());
    gm->mapDataJSON["3"]["3"]["tileType"] = "r1_0";
    auto& cloud = engine::Platform::Get().cloud;
    cloud.SetString("clearTutorial", "tutorial_complete");
    cloud.SetString("SAVE_DB", "{}");
    cloud.SetBool("HAS_SAVE_DB", true);
    // Unlike the keys around it, this counter must survive the reset, so it is given a
    // recognisable value.
    cloud.SetLong("SAVE_COUNT", 12);
    MainManager::Instance()->isDataExist = true;

    Click(page, "BtnInitialize");
    PopUpController::Instance()->SelectYes();
    PopUpController::Instance()->SelectYes();

    // Checked before any frame runs: the cloud keys and flags change within the second yes, not
    // with the scene change.
    EXPECT_EQ(cloud.GetString("clearTutorial"), "");
    EXPECT_FALSE(cloud.Has("SAVE_DB"));
    EXPECT_FALSE(cloud.Has("HAS_SAVE_DB"));
    EXPECT_EQ(cloud.GetLong("SAVE_COUNT"), 12);
    EXPECT_FALSE(MainManager::Instance()->isDataExist);
    // Still set here because the real title is what clears it, and that scene is replaced in this
    // test.
    EXPECT_TRUE(MainManager::Instance()->isTryInit);
    // The scene change takes effect as frames run, not inside the click.
    world->RunFrames(2);
    EXPECT_TRUE(titleReached);

    // The trees as a new game has them, the first map with its seeded peace and an empty queue.
    const engine::Json record = gm->dataJSON["ID"];
    // Compared with the shipped resource and not with a fixed number, so a new starting amount
    // does not break the test.
    EXPECT_EQ(record["CASH"].AsInt(), SaveDataController::LoadJSONFromResources("CharacterData")["ID"]["CASH"].AsInt());
    EXPECT_EQ(gm->inventoryJSON, SaveDataController::LoadJSONFromResources("InventoryData"));
    EXPECT_EQ(gm->invadedBuilding, SaveDataController::LoadJSONFromResources("InvadedBuilding"));
    EXPECT_EQ(gm->buildQueue["BUILDQUEUE"].Count(), 0u);
    // The running money figure is held apart from the record and must be reset with it, or the old
    // amount would remain in play.
    EXPECT_EQ(gm->nowGold, record["CASH"].AsInt());
    EXPECT_EQ(gm->mapDataJSON["3"]["3"]["tileType"].AsString(), "e0");
    // Four cells start peaceful at 50 and two hostile at -40. These are looked up by row, then
    // column, and a failure prints the pair.
    for (auto [row, column, peace] : {std::tuple{"14", "23", 50},
                                      {"14", "24", 50},
                                      {"16", "23", 50},
                                      {"16", "24", 50},
                                      {"14", "27", -40},
                                      {"16", "27", -40}})
        EXPECT_EQ(gm->mapDataJSON[row][column]["peace"].AsInt(), peace) << row << "," << column;
    // Exactly 30 rows, so rows left over from the old map or missing from the new one are noticed.
    EXPECT_EQ(gm->mapDataJSON.Count(), 30u);

    // The city's closing save wrote the reset trees.
    const std::string local = LocalCopy();
    auto saved = engine::Json::Parse(local);
    ASSERT_TRUE(saved.has_value()) << local;
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["CASH"].AsInt(), record["CASH"].AsInt());
}
