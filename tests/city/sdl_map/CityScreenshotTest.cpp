// Off-screen screenshot of a new city as the title hands it over: the grid, its roads and buildings
// are drawn, read back from the PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <SDL_image.h>

#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/CityScenes.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlOffscreen.h"
#include "support/OffscreenCity.h"
#include "support/SurfacePixels.h"

namespace {

class CityScreenshot : public OffscreenCityWorld {};

}  // namespace

TEST_F(CityScreenshot, NewCityShowsGroundRoadsAndBuildings) {
    engine::Renderer* renderer = StartNoonCity();
    ASSERT_NE(renderer, nullptr);
    world->RunSeconds(0.5f);
    ASSERT_NE(LocalMapLoader::Instance(), nullptr);

    const std::filesystem::path shot = saveDir / "city.png";
    renderer->RenderFrame();
    ASSERT_TRUE(renderer->Screenshot(shot.string()));
    if (const char* keep = std::getenv("MAYORHERO_CITY_SHOT"))
        std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 1600);
    EXPECT_EQ(image->h, 720);

    // Where the camera sees the middle of a road, of a house and of open and locked ground.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto pixelAt = [&](int x, int y) {
        const glm::vec3 world = LocalMapLoader::Instance()->TileObject(x, y)->transform.Position();
        const glm::vec3 screen = camera->WorldToScreenPoint(world + glm::vec3(0.0f, 0.01f, 0.0f));
        const int px = static_cast<int>(screen.x);
        const int py = static_cast<int>(screen.y);
        EXPECT_TRUE(px >= 0 && px < image->w && py >= 0 && py < image->h) << x << "," << y << " at " << px << "," << py;
        return PixelOf(image, std::clamp(px, 0, image->w - 1), std::clamp(py, 0, image->h - 1));
    };
    const engine::Color32 sky = engine::ToColor32(camera->backgroundColor);
    const engine::Color32 road = pixelAt(24, 15);  // the crossing of the first map's streets
    const engine::Color32 openGround = pixelAt(21, 12);
    const engine::Color32 lockedGround = pixelAt(12, 14);
    const engine::Color32 house = pixelAt(23, 14);  // a house north of the main street
    EXPECT_FALSE(Near(road, sky, 20));
    EXPECT_LT(std::abs(road.r - road.b), 25) << "asphalt is grey";
    EXPECT_GT(openGround.g, openGround.r + 25) << "ground is green";
    EXPECT_GT(openGround.g, lockedGround.g + 30) << "locked ground is darker";
    EXPECT_FALSE(Near(house, openGround, 30));
    EXPECT_FALSE(Near(house, road, 30));
    SDL_FreeSurface(image);
}
