// Popups on screen, driven through taps in a headless run: each button closes its own popup and
// runs its own callback once, the touch flag outlives a close by 0.05 s, the blocking layer takes
// the taps meant for the scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state/MainManager.h"
#include "core/shell/PopUpController.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "support/HarnessTest.h"

namespace {

// Drives a real popup controller inside a simulated run, with a fresh harness and controller for
// each test. A test opens a popup through the controller, runs a frame, then presses a button by
// object name or calls the controller directly. Callbacks write to the test's local counters or
// lists, which show what ran and in which order. The controller's touch flag, blocking layer and
// current canvas are then compared with the popups still open. The harness must be started before
// the controller or any scene object is created.
class PopupTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        engine::HarnessOptions options;
        // Steps of 0.01 s are fine enough to look at both sides of the 0.05 s hold.
        options.frameSeconds = 0.01f;
        StartHarness(options);
        popups = PopUpController::Create();
        harness->RunFrames(1);
    }

    std::string TextOf(const engine::GameObject* canvas, const char* child) {
        engine::GameObject* object = canvas ? canvas->FindDescendant(child) : nullptr;
        auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // A failed ASSERT_TRUE leaves only this helper; the calling test records the failure and
    // carries on.
    void Tap(const char* name) {
        std::string error;
        ASSERT_TRUE(harness->Tap(name, &error)) << error;
    }

    PopUpController* popups = nullptr;
};

}  // namespace

TEST_F(PopupTest, TouchFlagHoldsFor005SecondsAfterTheClose) {
    popups->ShowSinglePop("알림");
    EXPECT_TRUE(popups->nowPopupShowing);
    // Far longer than 0.05 s: while the popup is open the flag does not run out.
    harness->RunSeconds(0.2f);
    EXPECT_TRUE(popups->nowPopupShowing);
    popups->SelectNo();
    harness->RunSeconds(0.04f);
    EXPECT_TRUE(popups->nowPopupShowing) << "0.04 s after the close";
    // The total is 0.051 s, slightly past the limit, so rounding in the summed frame times does
    // not decide the result.
    harness->RunSeconds(0.011f);
    EXPECT_FALSE(popups->nowPopupShowing) << "0.05 s after the close";
}

TEST_F(PopupTest, EachButtonRunsOnlyItsOwnCallbackOnce) {
    struct Case {
        const char* name;
        int kind;            // 0 notice, 1 question, 2 injured hero
        const char* button;  // tapped twice: the second tap finds no popup
        int okRuns, noRuns;
    };
    for (const Case& c : std::vector<Case>{{"notice OK", 0, "btnOK", 0, 1},
                                           {"question OK", 1, "btnOK", 1, 0},
                                           {"question No", 1, "btnNo", 0, 1},
                                           {"injured OK", 2, "btnOK", 1, 0},
                                           {"injured No", 2, "btnNo", 0, 0}}) {
        SCOPED_TRACE(c.name);
        // The callbacks hold references to these locals, so each case has to close its popup
        // before the next one begins.
        int ok = 0, no = 0;
        // A notice has a single callback, counted here as "no" even though its button is btnOK.
        if (c.kind == 0) popups->ShowSinglePop("건물이 완성되었습니다.", [&] { ++no; });
        if (c.kind == 1)
            popups->ShowPopUp(
                "건설하시겠습니까?", [&] { ++ok; }, [&] { ++no; });
        // Only the OK side takes a callback; closing with No therefore leaves both counters at 0.
        if (c.kind == 2) popups->ShowPopUpAD([&] { ++ok; }, 3);
        harness->RunFrames(1);
        Tap(c.button);
        EXPECT_EQ(ok, c.okRuns);
        EXPECT_EQ(no, c.noRuns);
        EXPECT_TRUE(popups->OpenPopups().empty());
        EXPECT_FALSE(harness->world().Find(c.button)) << "the popup's objects are gone";
        std::string error;
        // The button is gone, so the tap itself fails and the counts below must stay as they were.
        EXPECT_FALSE(harness->Tap(c.button, &error));
        EXPECT_EQ(ok, c.okRuns);
        EXPECT_EQ(no, c.noRuns);
        EXPECT_FALSE(popups->BlockingLayer()->ActiveSelf());
    }
}

TEST_F(PopupTest, InjuredHeroQuestionShowsTheRemainingRecoveries) {
    popups->ShowPopUpAD([] {}, 3);
    harness->RunFrames(1);
    engine::GameObject* canvas = popups->popupCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->name, "SelectPopupCanvasAD");
    EXPECT_EQ(TextOf(canvas, "textMessage"), "부상을 입어서 전투를 할 수 없습니다.");
    EXPECT_EQ(TextOf(canvas, "remainMessage"), "잔여 긴급 회복 횟수 : 3");
    // The controller's "yes" button is the object named btnOK.
    EXPECT_EQ(popups->btnYesObj.Get(), canvas->FindDescendant("btnOK"));
    EXPECT_EQ(popups->btnNoObj.Get(), canvas->FindDescendant("btnNo"));
    EXPECT_TRUE(popups->BlockingLayer()->ActiveSelf());
}

TEST_F(PopupTest, ButtonsOfAnEarlierPopupActOnItsOwnCallbacksAfterAnotherOpened) {
    std::vector<std::string> ran;
    popups->ShowPopUp(
        "첫 번째", [&] { ran.push_back("first ok"); }, [&] { ran.push_back("first no"); });
    harness->RunFrames(1);
    // Keeps hold of the first canvas, because popupCanvas moves on to the newest popup.
    engine::Ref<engine::GameObject> first = popups->popupCanvas;
    popups->ShowPopUp(
        "두 번째", [&] { ran.push_back("second ok"); }, [&] { ran.push_back("second no"); });
    harness->RunFrames(1);
    engine::Ref<engine::GameObject> second = popups->popupCanvas;
    ASSERT_TRUE(first && second && !(first == second));
    EXPECT_EQ(TextOf(second.Get(), "textMessage"), "두 번째");

    // The second popup draws over the first one.
    EXPECT_GT(second->GetComponent<engine::Canvas>()->sortingOrder,
              first->GetComponent<engine::Canvas>()->sortingOrder);

    // Clicked directly: both popups have a btnOK, and the second one lies on top.
    first->FindDescendant("btnOK")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"first ok"}));
    // Longer than the 0.05 s hold, so a flag still up afterwards is due to the second popup and
    // not to the first one's close.
    harness->RunSeconds(0.1f);
    // The reference turns false once its object is destroyed.
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(popups->nowPopupShowing) << "a popup is still open";
    EXPECT_TRUE(popups->BlockingLayer()->ActiveSelf());
    EXPECT_EQ(popups->popupCanvas.Get(), second.Get());

    Tap("btnNo");
    EXPECT_EQ(ran, (std::vector<std::string>{"first ok", "second no"}));
    harness->RunSeconds(0.06f);
    EXPECT_FALSE(popups->nowPopupShowing);
}

// The second popup opens while the first one's tap is being handled. The first close must not drop
// the flag when its 0.05 s are over, hence the 0.2 s run.
TEST_F(PopupTest, CallbackThatOpensTheNextPopupKeepsTheFlagUp) {
    popups->ShowSinglePop("첫 번째", [this] { popups->ShowSinglePop("두 번째"); });
    harness->RunFrames(1);
    Tap("btnOK");
    harness->RunSeconds(0.2f);
    EXPECT_TRUE(popups->nowPopupShowing);
    ASSERT_NE(popups->Top(), nullptr);
    EXPECT_EQ(TextOf(popups->popupCanvas.Get(), "textMessage"), "두 번째");
}

TEST_F(PopupTest, BlockingLayerTakesTapsMeantForTheScene) {
    engine::GameObject* hud = engine::GameObject::Create("HUD");
    engine::RectTransform::Of(hud)->SetStretch();
    hud->AddComponent<engine::Canvas>();
    engine::GameObject* buttonObject = engine::GameObject::Create("TouchToBuild", hud);
    engine::RectTransform::Of(buttonObject)->SetFixed({0.1f, 0.1f}, {200.0f, 100.0f});
    buttonObject->AddComponent<engine::Image>();
    int clicks = 0;
    buttonObject->AddComponent<engine::Button>()->OnClick().AddListener([&] { ++clicks; });
    harness->RunFrames(1);
    Tap("TouchToBuild");
    EXPECT_EQ(clicks, 1);

    popups->ShowSinglePop("알림");
    harness->RunFrames(1);
    // Tap still reports success here although the button gets no click, so only the counter tells
    // whether the tap arrived.
    Tap("TouchToBuild");
    EXPECT_EQ(clicks, 1) << "the layer under the popup took the tap";
    Tap("btnOK");
    // There is no wait for the 0.05 s hold: the layer stops blocking as soon as the last popup
    // closes.
    Tap("TouchToBuild");
    EXPECT_EQ(clicks, 2);
}

TEST_F(PopupTest, DuringTheTutorialOkRunsThePopupFirstThenAdvancesTheTutorial) {
    auto* main = engine::GameObject::Create("MainManager")->AddComponent<MainManager>();
    main->isTutorial = true;
    std::vector<std::string> ran;
    // Stays set for the whole test; isTutorial decides whether it runs, as the second half shows
    // with the same callback in place.
    popups->tutorialOkNext = [&] { ran.push_back("tutorial next"); };
    popups->ShowPopUp(
        "질문", [&] { ran.push_back("ok"); }, [&] { ran.push_back("no"); });
    harness->RunFrames(1);
    Tap("btnOK");
    EXPECT_EQ(ran, (std::vector<std::string>{"ok", "tutorial next"}));

    ran.clear();
    main->isTutorial = false;
    popups->ShowSinglePop("알림", [&] { ran.push_back("closed"); });
    harness->RunFrames(1);
    Tap("btnOK");
    EXPECT_EQ(ran, (std::vector<std::string>{"closed"}));
}

// SelectBlack is not a close: no callback runs and the canvas stays.
TEST_F(PopupTest, SelectBlackHidesTheLayerAndRestoresTheButtonsButKeepsThePopup) {
    int ok = 0;
    popups->ShowPopUp("질문", [&] { ++ok; }, {});
    harness->RunFrames(1);
    engine::GameObject* yes = popups->btnYesObj.Get();
    engine::GameObject* no = popups->btnNoObj.Get();
    ASSERT_TRUE(yes && no);
    // Puts both buttons in a pressed look and disables one, so that the restored state can be told
    // from the starting one.
    yes->GetComponent<engine::Image>()->sprite = "btnPressed";
    no->GetComponent<engine::Image>()->sprite = "btnPressed";
    no->GetComponent<engine::Button>()->interactable = false;

    popups->SelectBlack();
    // Had this counted as a close, the flag would have dropped within this time.
    harness->RunSeconds(0.1f);
    EXPECT_FALSE(popups->BlockingLayer()->ActiveSelf());
    EXPECT_EQ(yes->GetComponent<engine::Image>()->sprite, popups->btnSpriteYes);
    EXPECT_EQ(no->GetComponent<engine::Image>()->sprite, popups->btnSpriteNo);
    EXPECT_TRUE(no->GetComponent<engine::Button>()->interactable);
    EXPECT_TRUE(popups->popupCanvas);
    EXPECT_EQ(ok, 0);
    EXPECT_TRUE(popups->nowPopupShowing) << "the popup is still open";
}

TEST_F(PopupTest, FrontPopupGoesAboveEverythingAndCallbacksCanBeReplaced) {
    int first = 0, replaced = 0;
    popups->ShowPopUp("앱을 종료하시겠습니까?", [&] { ++first; }, {});
    harness->RunFrames(1);
    popups->SetPopUpFront();
    EXPECT_EQ(popups->popupCanvas->GetComponent<engine::Canvas>()->sortingOrder, PopUpController::kSystemUIOrder);
    // Replaces the callback of the popup already open, so the one given to ShowPopUp never runs.
    popups->OKCallback([&] { ++replaced; });
    Tap("btnOK");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(replaced, 1);
}

// The exception must not escape the tap or interrupt the close: the popup still leaves the list
// and the flag drops after the usual hold.
TEST_F(PopupTest, FailingCallbackIsLoggedAndTheGameGoesOn) {
    popups->ShowSinglePop("알림", [] { throw std::runtime_error("없는 대상"); });
    harness->RunFrames(1);
    Tap("btnOK");
    EXPECT_TRUE(engine::Log::Contains("없는 대상"));
    EXPECT_TRUE(popups->OpenPopups().empty());
    harness->RunSeconds(0.06f);
    EXPECT_FALSE(popups->nowPopupShowing);
}

// Needs no harness, as the function is called without a controller. A key ending in Ratio puts "
// %" after the value, and the unlisted key "attack" gives an empty line.
TEST(PopupText, ItemStatLines) {
    struct Case {
        const char* key;
        const char* value;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{{"hp", "7", "체력 7 증가"},
                                           {"hpRatio", "5", "체력 5 % 증가"},
                                           {"health", "120", "최대생명력 120 증가"},
                                           {"healthRatio", "3", "최대생명력 3 % 증가"},
                                           {"attack", "9", ""}})
        EXPECT_EQ(PopUpController::itemDataKeyToDesc(c.key, c.value), c.line) << c.key;
}
