// Off-screen pictures of the city HUD, the construction page and a construction site, read back from
// the PNGs (MAYORHERO_GROWTH_SHOTS names a folder to keep them in).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <SDL_image.h>

#include "city/map/CityTileLists.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/CityScenes.h"
#include "city/ui/ConstPageController.h"
#include "city/ui/LocalMapUIViewController.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlOffscreen.h"
#include "support/OffscreenCity.h"

namespace {

// Drives one running city through three UI states and takes a picture after each. The states build
// on one another, so their order matters: the main view first, then the construction page opened
// from it, then the main view again with a building begun. World time runs before each picture,
// and Shoot checks only that the file loads at 1600 by 720, not what it shows.
class GrowthScreenshot : public OffscreenCityWorld {
protected:
    // A failed ASSERT leaves only this helper, so the test itself carries on with its next step.
    void Shoot(engine::Renderer* renderer, const std::string& name) {
        const std::filesystem::path shot = saveDir / name;
        renderer->RenderFrame();
        ASSERT_TRUE(renderer->Screenshot(shot.string()));
        SDL_Surface* image = IMG_Load(shot.string().c_str());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, 1600);
        EXPECT_EQ(image->h, 720);
        SDL_FreeSurface(image);
        // Without the variable nothing is copied; a picture kept by an earlier run is replaced.
        if (const char* keep = std::getenv("MAYORHERO_GROWTH_SHOTS"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
};

}  // namespace

TEST_F(GrowthScreenshot, HudConstructionPageAndSite) {
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    world->RunSeconds(1.5f);
    ASSERT_NE(LocalMapUIViewController::Instance(), nullptr);
    Shoot(renderer, "hud.png");

    LocalMapUIViewController::Instance()->TouchBtnConstPage();
    ConstPageController::Instance()->TouchCategoryBtn(1);
    world->RunSeconds(1.2f);
    Shoot(renderer, "construction_page.png");

    LocalMapUIViewController::Instance()->TouchToMain();
    auto& candidates = CityTileLists::Instance()->constructableTile["e"];
    // Stops the test before front() is called on an empty list, which would be undefined.
    ASSERT_FALSE(candidates.empty());
    ASSERT_TRUE(BuildQueue::StartConstruction("r1_0", 900, 0, 10, candidates.front().Get(), false));
    // The entry counts seconds left, so 900 - 200 gives the elapsed time.
    GameManager::Instance()->buildQueue["BUILDQUEUE"][0]["TIME"] = 200;  // 700 s in: stage "1"
    world->RunSeconds(1.5f);
    Shoot(renderer, "site.png");
}
