// The city as the player arrives in it through the title and the loading page: a tap on a HUD
// button in the first frame the city shows is that button's tap.
#include <gtest/gtest.h>

#include "app/GameScenes.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/LoadingPageScript.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "support/HarnessTest.h"

class CityArrival : public HarnessTest {};

TEST_F(CityArrival, ATapInTheFirstFrameTheCityShowsPressesTheButton) {
    engine::HarnessOptions options;
    options.clock = 1798966800;
    engine::Harness& h = StartAtTitleAsReturningPlayer(options);  // the title's tap goes to the city
    h.TapXY(800, 360);

    // The page covers the city while it loads and for a while after; the first frame it lets the
    // city show through is the first the player can see the HUD in.
    const auto cityShows = [&] {
        const LoadingPageScript* page = LoadingPageScript::Instance();
        return h.world().Find("UICanvas/uIBtnGroup/TouchBtnConstPage") && page && !page->nowLoading &&
               page->background && page->background->Alpha() < 1.0f;
    };
    ASSERT_TRUE(h.RunUntil(cityShows, 30.0f));
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(LoadingPageScript::Instance()->background->Alpha(), 0.9f) << "the page has only begun to fade";
    std::string error;
    ASSERT_TRUE(h.Tap("UICanvas/uIBtnGroup/TouchBtnConstPage", &error)) << error;
    EXPECT_TRUE(hud->constPageObj->ActiveSelf());
    EXPECT_EQ(engine::UISystem::Get().LastTapped().name, "TouchBtnConstPage");
}
