// The full data reset played through: from the city's settings page to the title, which makes the
// game state anew and asks about the tutorial again.
#include "app/GameScenes.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/AppServices.h"
#include "core/shell/PopUpController.h"
#include "core/shell/TitleScript.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/platform/Platform.h"
#include "support/HarnessTest.h"

using ResetToTitle = HarnessTest;

TEST_F(ResetToTitle, TheTitleAsksAboutTheTutorialAgain) {
    engine::HarnessOptions options;
    options.clock = 1798966800;
    engine::Harness& h = StartHarness(options);
    RegisterGameScenes();
    auto& platform = engine::Platform::Get();
    platform.cloud.Initialize();
    platform.gameService.SignIn();
    platform.cloud.SetBool("policy", true);
    platform.cloud.SetString("clearTutorial", "tutorial_complete");
    h.world().LoadSceneNow("Title");
    h.RunFrames(3);

    // Into the city, then the settings page and its two questions.
    h.TapXY(800, 650);
    ASSERT_TRUE(h.RunUntil([] { return LocalMapUIViewController::Instance() != nullptr; }, 10.0f));
    h.RunSeconds(5.0f);
    ASSERT_NE(GameManager::Instance(), nullptr);
    GameManager::Instance()->dataJSON["ID"]["CASH"] = 4321;
    std::string error;
    for (const char* control : {"TouchBtnSettingPage", "BtnInitialize", "btnOK", "btnOK"}) {
        ASSERT_TRUE(h.Tap(control, &error)) << control << ": " << error;
        h.RunSeconds(0.2f);
    }

    // The title removes the game state; the next tap asks about the tutorial.
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.world().Find("TitleScript") != nullptr && GameManager::Instance() == nullptr; }, 10.0f));
    EXPECT_FALSE(MainManager::Instance()->isTryInit);
    EXPECT_EQ(platform.cloud.GetString("clearTutorial"), "");
    EXPECT_FALSE(platform.cloud.Has("SAVE_DB"));
    h.RunSeconds(4.0f);
    h.TapXY(800, 650);
    h.RunFrames(2);
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->message,
              "튜토리얼을 진행하시겠습니까?\n진행한 튜토리얼이 있을 경우 이어서 진행됩니다.");
}
