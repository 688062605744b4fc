// MainManager: the back key and its exit question, the graphics presets, and the count-up of labels.
#include "support/TitleTestKit.h"

#include "combat/state/MainBattleManager.h"
#include "core/services/SoundController.h"
#include "core/shell/NumberCountUp.h"
#include "core/shell/Widgets.h"
#include "core/state/GameModes.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace {
// The services as the splash makes them, and a frame for MainManager's start.
engine::Harness& Services(engine::Harness& h) {
    // NewRun only builds the harness and registers the scenes, so the tests ask for MainManager
    // and the popups after this call. What the manager reads at its start, such as the graphics
    // preferences, has to be stored before it.
    EnsureAppServices(false);
    h.RunFrames(2);
    return h;
}

// Presses Escape, lets the given number of frames pass with it down, then gives the release a
// frame of its own, so that two calls in a row count as two separate presses.
void HoldBack(engine::Harness& h, int frames) {
    engine::Input::Get().InjectKey(engine::Key::Escape, true);
    h.RunFrames(frames);
    engine::Input::Get().InjectKey(engine::Key::Escape, false);
    h.RunFrames(1);
}
}  // namespace

using MainManagerRun = TitleRun;

TEST_F(MainManagerRun, BackKeyHeldAsksOnceThenClosesThenAsksAgain) {
    engine::Harness& h = Services(NewRun());
    MainManager* main = MainManager::Instance();
    PopUpController* popups = PopUpController::Instance();

    // Eight frames with the key down still leave one popup: the question comes from the press, not
    // from each frame the key is held.
    HoldBack(h, 8);
    ASSERT_EQ(popups->OpenPopups().size(), 1u);
    EXPECT_EQ(TopPopupText(), "게임을 종료하시겠습니까?");
    EXPECT_TRUE(main->nowEscapeBtn);

    // No on the question clears the flag and puts the back key back in step.
    ASSERT_TRUE(h.Tap("btnNo"));
    EXPECT_FALSE(main->nowEscapeBtn);
    EXPECT_FALSE(main->backBtnToggle);
    EXPECT_TRUE(popups->OpenPopups().empty());
    EXPECT_FALSE(h.world().QuitRequested());

    // So the next press asks again over another open question, and the press after answers only the
    // quit question; the other question keeps waiting for its own answer.
    int noRuns = 0, okRuns = 0;
    // Both answers count their runs, so a back key that answered this question instead of the quit
    // question would show in the counters.
    popups->ShowPopUp(
        "다른 질문", [&] { ++okRuns; }, [&] { ++noRuns; });
    h.RunFrames(1);
    HoldBack(h, 3);
    ASSERT_EQ(popups->OpenPopups().size(), 2u);
    EXPECT_EQ(TopPopupText(), "게임을 종료하시겠습니까?");
    // The quit question lies on top, and this press takes away that one alone. Neither callback of
    // the question below may run.
    HoldBack(h, 3);
    ASSERT_EQ(popups->OpenPopups().size(), 1u);
    EXPECT_EQ(TopPopupText(), "다른 질문");
    EXPECT_EQ(noRuns, 0);
    EXPECT_EQ(okRuns, 0);

    // And the press after that asks again; OK quits.
    HoldBack(h, 1);
    ASSERT_EQ(TopPopupText(), "게임을 종료하시겠습니까?");
    ASSERT_TRUE(h.Tap("btnOK"));
    EXPECT_TRUE(h.world().QuitRequested());
}

TEST_F(MainManagerRun, BackPressWithAStaleToggleAndNoQuestionOpenAsksToQuit) {
    engine::Harness& h = Services(NewRun());
    // The flag says a question is open while the popup list is empty. The press has to go by the
    // list; trusting the flag would make it a closing press with nothing to close, and the player
    // would have to press twice.
    MainManager::Instance()->backBtnToggle = true;  // out of step: no quit question is open
    HoldBack(h, 2);
    EXPECT_EQ(TopPopupText(), "게임을 종료하시겠습니까?");
    // Still true, but now in step, since the question really is open. The second press then closes
    // it and clears the flag.
    EXPECT_TRUE(MainManager::Instance()->backBtnToggle);
    HoldBack(h, 2);
    EXPECT_TRUE(PopUpController::Instance()->OpenPopups().empty());
    EXPECT_FALSE(MainManager::Instance()->backBtnToggle);
}

TEST_F(MainManagerRun, GraphicsPresetsFromThePreferences) {
    struct Case {
        const char* name;
        int displayWidth, displayHeight;
        int graphic;  // -1: missing
        int postprocessing;
        int quality, width, height;
        bool enablePP;
    };
    // The low preset fixes the height at 720 and keeps the display's shape: 2400 x 1080 gives 2400
    // * 720 / 1080 = 1600, and 2960 x 1440 gives 1480. The high preset takes the display's own
    // size. A missing graphic value counts as low, a missing postprocessing value as off.
    for (const Case& c : std::vector<Case>{
             {"first run", 2400, 1080, -1, -1, 0, 1600, 720, false},
             {"low", 2400, 1080, 0, 1, 0, 1600, 720, true},
             {"high", 2400, 1080, 4, 0, 4, 2400, 1080, false},
             {"any other value is high", 2400, 1080, 2, 1, 4, 2400, 1080, true},
             {"16:9 display, low", 1920, 1080, 0, -1, 0, 1280, 720, false},
             {"tall phone, low", 2960, 1440, 0, -1, 0, 1480, 720, false},
         }) {
        SCOPED_TRACE(c.name);
        // The display size is static and outlives each harness, so every case sets it, and the end
        // of the test puts back 2400 x 1080.
        engine::Screen::displayWidth = c.displayWidth;
        engine::Screen::displayHeight = c.displayHeight;
        NewRun();
        auto& prefs = engine::Platform::Get().prefs;
        // Stored between NewRun, which empties the save directory, and Services, where the manager
        // applies the presets. A value of -1 leaves the key unwritten.
        if (c.graphic >= 0) prefs.SetInt("graphic", c.graphic);
        if (c.postprocessing >= 0) prefs.SetInt("postprocessing", c.postprocessing);
        Services(*harness);
        EXPECT_EQ(engine::Screen::qualityLevel, c.quality);
        EXPECT_EQ(engine::Screen::width, c.width);
        EXPECT_EQ(engine::Screen::height, c.height);
        EXPECT_TRUE(engine::Screen::fullScreen);
        // The preset in use is written back, so a missing value becomes 0 and a stored 2 becomes
        // 4.
        EXPECT_EQ(prefs.GetInt("graphic", -1), c.quality);
        EXPECT_EQ(MainManager::Instance()->enablePP, c.enablePP);
    }
    // The settings page switches presets at any time.
    MainManager::Instance()->SetGraphicLow();
    EXPECT_EQ(engine::Screen::height, 720);
    EXPECT_EQ(engine::Platform::Get().prefs.GetInt("graphic", -1), 0);
    engine::Screen::displayWidth = 2400;
    engine::Screen::displayHeight = 1080;
    // Applied again so that the render size, too, follows the restored display: 1600 x 720.
    MainManager::Instance()->SetGraphicLow();
}

TEST_F(MainManagerRun, CountUpRollsTheLabelToItsTarget) {
    engine::Harness& h = Services(NewRun());
    auto* label = engine::GameObject::Create("Gold")->AddComponent<engine::Text>();
    // No start value is passed to the count-up; it sets out from the number the label shows,
    // thousands separators included.
    label->SetText("12,345");
    MainManager::Instance()->CountUpDownNumber(label, 10000);
    h.RunSeconds(0.5f);
    // Strictly between both ends, so the label is neither untouched nor already at its target
    // after half a second.
    int32_t halfway = ShownNumber(label->GetText());
    EXPECT_LT(halfway, 12345);
    EXPECT_GT(halfway, 10000);
    // With the first half second this makes 1.1 s, by which the roll has to be over and the target
    // shown exactly.
    h.RunSeconds(0.6f);
    EXPECT_EQ(label->GetText(), "10,000");

    MainManager::Instance()->CountUpDownNumber(label, 0);
    h.RunSeconds(1.1f);
    EXPECT_EQ(label->GetText(), "0");

    // A label destroyed midway ends its count-up without writing.
    MainManager::Instance()->CountUpDownNumber(label, 5000);
    h.RunSeconds(0.3f);
    engine::Destroy(label->gameObject);
    // Runs past the moment the count-up would have finished, so a late write to the destroyed
    // label would happen here.
    h.RunSeconds(1.0f);
    EXPECT_EQ(h.world().Find("Gold"), nullptr);
    EXPECT_EQ(MainManager::NumberFormat(1234567), "1,234,567");
}

// Every button clicks when released, except the tutorial's blockers and anything during a battle.
TEST_F(MainManagerRun, ButtonsClickOutsideBattlesAndTutorialBlockers) {
    engine::Harness& h = Services(NewRun());
    // The battle manager exists in every case, so its presence alone must not silence a button;
    // the nowBattle flag decides.
    engine::GameObject::Create("MainBattleManager")->AddComponent<MainBattleManager>();
    engine::GameObject* canvas = shellui::MakeCanvas("TestCanvas", 0);
    struct Case {
        const char* name;
        const char* tag;
        bool inBattle;
        bool clicks;
    };
    // The first row is the plain button that clicks. The others each bring one reason for silence:
    // the name "block", the tag "tutorialBlock", and a running battle.
    for (const Case& c : std::vector<Case>{{"btnStore", "Untagged", false, true},
                                           {"block", "Untagged", false, false},
                                           {"btnNext", "tutorialBlock", false, false},
                                           {"btnSkill", "Untagged", true, false}}) {
        SCOPED_TRACE(c.name);
        engine::Button* button = shellui::MakeButton(canvas, c.name, "누름", engine::Colors::gray, {0.5f, 0.5f},
                                                     {200.0f, 80.0f}, {0.0f, 0.0f}, {});
        button->gameObject->tag = c.tag;
        GameModes::nowBattle = c.inBattle;
        // Emptied before each tap, or the click of the first case would still be standing in the
        // silent ones.
        SoundController::Instance()->lastSFXName.clear();
        ASSERT_TRUE(h.Tap(std::string("TestCanvas/") + c.name));
        EXPECT_EQ(SoundController::Instance()->lastSFXName == "clickBtn", c.clicks);
        // All the buttons share one spot on the canvas, so the old one goes, with a frame to take
        // effect, before the next is made.
        engine::Destroy(button->gameObject);
        h.RunFrames(1);
    }
}
