// The window backend on SDL's dummy video driver: opens, draws, reads back; and no display is an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <SDL_image.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlWindow.h"

using namespace engine;

TEST(Window, DrawsEveryFrameAndSavesWhatItShows) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    auto backend = SdlWindowBackend::Create(error, "", 640, 360);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->Size(), glm::ivec2(640, 360));
    World world;
    auto* renderer = world.AddSubsystem<Renderer>(std::move(backend));
    EXPECT_EQ(Screen::width, 1600);  // follows the window once a frame is drawn
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Colors::red;
    world.RunFrames(2);
    EXPECT_EQ(Screen::width, 640);
    EXPECT_EQ(Screen::height, 360);
    auto path = std::filesystem::temp_directory_path() / "mayorhero_window.png";
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 640);
    uint32_t pixel = 0;
    std::memcpy(&pixel, png->pixels, png->format->BytesPerPixel);
    uint8_t r, g, b, a;
    SDL_GetRGBA(pixel, png->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
    Screen::width = 1600;
    Screen::height = 720;
    unsetenv("SDL_VIDEODRIVER");
}

TEST(Window, NoDisplayIsAClearErrorForTheCaller) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    std::string error;
    auto backend = SdlWindowBackend::Create(error);
    EXPECT_FALSE(backend);
    EXPECT_NE(error.find("화면을 열 수 없습니다"), std::string::npos) << error;
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
}
