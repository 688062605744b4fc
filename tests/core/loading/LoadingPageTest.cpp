// The loading page through a real scene change in a headless run: the cover, the tip, the bar and
// its percentage, the black-only form, and the close that stops the music and holds the page 3 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/services/SoundController.h"
#include "core/shell/LoadingPageScript.h"
#include "engine/audio/AudioService.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/HarnessTest.h"

namespace {

// Runs the loading page in a headless harness and samples its cover, bar and texts at chosen
// moments of a scene change. The fixture registers a tiny target scene, starts the harness, and
// only then creates the sound controller and the page, which need a running world. A load goes
// from StartLoading through fade, progress and scene switch, and stays open until EndLoading
// closes it. Frames last 0.01 s, so times in the tests are placed just before or after a boundary,
// and most waits build on the time already run.
class LoadingPageTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        engine::SceneRegistry::Register("LoadingTestCity", [] { engine::GameObject::Create("CityRoot"); });
        engine::HarnessOptions options;
        options.frameSeconds = 0.01f;
        StartHarness(options);
        sound = SoundController::Create();
        page = LoadingPageScript::Create();
        harness->RunFrames(1);
    }

    // Looks at the part's own active flag, not at its transparency, and counts a missing part as
    // not shown.
    bool Shown(const engine::Component* part) const { return part && part->gameObject->ActiveSelf(); }
    float BlackAlpha() const { return page->black->Alpha(); }
    std::string Percentage() const { return page->textPercentage->GetText(); }

    SoundController* sound = nullptr;
    LoadingPageScript* page = nullptr;
};

}  // namespace

TEST_F(LoadingPageTest, BarFollowsTheLoadFromItsFirstStepOn) {
    // The flag is set by hand so that progress can be fed in directly, without a scene load moving
    // the bar as well.
    page->nowLoading = true;
    page->ShowLoadProgress(0.0f);
    harness->RunFrames(1);
    // Puts the bar at its first step, the value it must not fall below.
    page->loadingBar->gameObject->transform.localScale.x = 0.2f;

    page->ShowLoadProgress(0.1f);  // 0.11 of the way: below the first step, the bar stays
    harness->RunSeconds(0.15f);
    EXPECT_FLOAT_EQ(page->BarScale(), 0.2f);
    EXPECT_EQ(Percentage(), "20 %");

    // Progress is measured against 0.9, the value at which a load counts as ready: 0.45 / 0.9 =
    // 0.5, hence the bar at half and "50 %".
    page->ShowLoadProgress(0.45f);
    harness->RunSeconds(0.05f);
    EXPECT_GT(page->BarScale(), 0.2f);
    EXPECT_LT(page->BarScale(), 0.5f) << "the bar moves over 0.1 s";
    harness->RunSeconds(0.07f);
    EXPECT_FLOAT_EQ(page->BarScale(), 0.5f);
    EXPECT_EQ(Percentage(), "50 %");

    // At 0.9 the fraction is 1, and the return value reports that the load is ready.
    EXPECT_TRUE(page->ShowLoadProgress(0.9f));
    harness->RunSeconds(0.12f);
    EXPECT_FLOAT_EQ(page->BarScale(), 1.0f);
    EXPECT_EQ(Percentage(), "100 %");
}

TEST_F(LoadingPageTest, CarriesThePlayerIntoTheNextSceneWithATip) {
    engine::GameObject::Create("TitleRoot");
    page->StartLoading("LoadingTestCity", "이 동  중", "NOW MOVING");
    EXPECT_TRUE(page->IsBusy());
    const auto& tips = LoadingPageScript::Tips();
    ASSERT_GE(tips.size(), 20u);
    // Any tip from the list will do, so the test does not depend on which one is picked.
    EXPECT_NE(std::find(tips.begin(), tips.end(), page->tipText->GetText()), tips.end());
    EXPECT_EQ(page->textloading->GetText(), "이 동  중");

    harness->RunSeconds(0.5f);
    EXPECT_GT(BlackAlpha(), 0.2f);
    EXPECT_LT(BlackAlpha(), 1.0f) << "fading to black over 1 s";
    // Brings the total to 0.995 s, a hair before the fade ends, when the cover is nearly opaque
    // and the old scene must still exist.
    harness->RunSeconds(0.495f);
    EXPECT_GT(BlackAlpha(), 0.98f) << "covered after 1 s";
    EXPECT_TRUE(harness->world().Find("TitleRoot")) << "the old scene still runs under the cover";
    harness->RunSeconds(1.05f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0.0f) << "the page shows through after 2 s";
    EXPECT_FLOAT_EQ(page->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(page->background->Alpha(), 1.0f);
    EXPECT_TRUE(page->nowLoading);
    // The bar waits at its first step of 0.2 once the page is visible, before the target scene has
    // arrived.
    harness->RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(page->BarScale(), 0.2f);
    EXPECT_EQ(Percentage(), "20 %");

    ASSERT_TRUE(harness->RunUntil([&] { return harness->world().Find("CityRoot") != nullptr; }, 5.0f));
    EXPECT_FALSE(harness->world().Find("TitleRoot"));
    EXPECT_EQ(harness->world().ActiveSceneName(), "LoadingTestCity");
    EXPECT_TRUE(LoadingPageScript::Instance() == page) << "the page survives the change of scene";
    harness->RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(page->BarScale(), 1.0f);
    EXPECT_EQ(Percentage(), "100 %");
    EXPECT_TRUE(page->nowLoading) << "until the new scene closes the page";
}

TEST_F(LoadingPageTest, EndLoadingStopsTheMusicAtOnceAndHoldsThePageThreeSeconds) {
    page->StartLoading("LoadingTestCity", "전 투 종 료", "BATTLE END");
    ASSERT_TRUE(harness->RunUntil([&] { return harness->world().ActiveSceneName() == "LoadingTestCity"; }, 8.0f));
    harness->RunSeconds(0.2f);
    sound->PlayBGM("titleBGM", true);
    ASSERT_TRUE(sound->BGMSource().IsPlaying());

    page->EndLoading();
    EXPECT_FALSE(sound->BGMSource().IsPlaying()) << "the music stops at once";
    // Stops 0.05 s short of the three-second hold, so a page that starts to fade early is caught
    // here.
    harness->RunSeconds(2.95f);
    EXPECT_TRUE(page->nowLoading);
    EXPECT_FLOAT_EQ(page->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(page->background->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(page->loadingBar->Alpha(), 1.0f);
    harness->RunSeconds(0.55f);  // 3.5 s: fading in the 4th second
    // The flag drops when the fade starts, while the page is still partly visible; the half-way
    // alpha below shows that both are true at once.
    EXPECT_FALSE(page->nowLoading);
    EXPECT_GT(page->canvasGroup->alpha, 0.0f);
    EXPECT_LT(page->canvasGroup->alpha, 1.0f);
    harness->RunSeconds(1.5f);  // 5 s
    EXPECT_FLOAT_EQ(page->canvasGroup->alpha, 0.0f);
    EXPECT_FLOAT_EQ(page->background->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(page->loadingBar->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0.0f);
    EXPECT_EQ(Percentage(), "0 %");
    EXPECT_FALSE(page->IsBusy());
    EXPECT_FALSE(page->black->raycastTarget) << "the idle page lets touches through";
}

TEST_F(LoadingPageTest, BlackFormShowsOnlyTheCover) {
    // The text "BLACK" is not displayed: it selects the form in which the cover alone is used.
    page->StartLoading("LoadingTestCity", "BLACK", "NOW MOVING");
    harness->RunFrames(1);
    EXPECT_FALSE(Shown(page->tipText.Get()));
    EXPECT_FALSE(Shown(page->loadingBar.Get()));
    EXPECT_FALSE(Shown(page->background.Get()));
    EXPECT_FALSE(Shown(page->textPercentage.Get()));
    EXPECT_FALSE(Shown(page->textloading.Get()));
    // An ordinary load has lifted the cover by 2 s, so at 2.5 s a black screen shows that this
    // form skips that step.
    harness->RunSeconds(2.5f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 1.0f) << "the cover stays black through the load";
    EXPECT_FLOAT_EQ(page->canvasGroup->alpha, 0.0f);
    ASSERT_TRUE(harness->RunUntil([&] { return harness->world().ActiveSceneName() == "LoadingTestCity"; }, 5.0f));
    EXPECT_FLOAT_EQ(BlackAlpha(), 1.0f);

    // The next ordinary load shows the whole page again.
    page->EndLoading();
    // The hold takes 3 s and the fade 1 s; the extra 0.1 s makes sure the page is idle, as a
    // request to a busy page is ignored.
    harness->RunSeconds(4.1f);
    page->StartLoading("LoadingTestCity", "이 동  중", "NOW MOVING");
    harness->RunFrames(1);
    EXPECT_TRUE(Shown(page->tipText.Get()));
    EXPECT_TRUE(Shown(page->loadingBar.Get()));
    EXPECT_TRUE(Shown(page->background.Get()));
    EXPECT_TRUE(Shown(page->textPercentage.Get()));
}

TEST_F(LoadingPageTest, UnknownSceneOrSecondRequestStartsNothing) {
    // The scene name is checked before anything is shown, so a wrong name leaves the page idle and
    // leaves only a log line behind.
    page->StartLoading("NoSuchScene", "이 동  중", "NOW MOVING");
    EXPECT_TRUE(engine::Log::Contains("NoSuchScene"));
    EXPECT_FALSE(page->IsBusy());
    harness->RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(BlackAlpha(), 0.0f) << "the screen is never covered for a scene that does not exist";

    page->StartLoading("LoadingTestCity", "이 동  중", "NOW MOVING");
    harness->RunSeconds(0.5f);
    // Cleared so that the match below can only come from the second request.
    engine::Log::Clear();
    page->StartLoading("LoadingTestCity", "시 나 리 오", "SCENARIO");
    EXPECT_TRUE(engine::Log::Contains("무시"));
    EXPECT_EQ(page->textloading->GetText(), "이 동  중");
    // The refused request must not disturb the running one, which still has to reach its scene.
    ASSERT_TRUE(harness->RunUntil([&] { return harness->world().ActiveSceneName() == "LoadingTestCity"; }, 8.0f));
}

TEST_F(LoadingPageTest, SecondPageDestroysItselfAndTheFirstKeepsTheRole) {
    LoadingPageScript* duplicate = LoadingPageScript::Create();
    harness->RunFrames(1);
    EXPECT_EQ(LoadingPageScript::Instance(), page);
    // The duplicate may already be destroyed after the frame, so its pointer is only compared and
    // never followed.
    EXPECT_NE(LoadingPageScript::Instance(), duplicate);
}
