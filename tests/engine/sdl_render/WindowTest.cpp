// The window backend on SDL's dummy video driver: opens, draws letterboxed, reads back; and no display
// is an error.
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

namespace {

struct Rgb {
    uint8_t r, g, b;
};

Rgb PixelOf(SDL_Surface* png, int x, int y) {
    uint32_t pixel = 0;
    const auto* row = static_cast<const uint8_t*>(png->pixels) + static_cast<size_t>(y) * png->pitch;
    std::memcpy(&pixel, row + static_cast<size_t>(x) * png->format->BytesPerPixel, png->format->BytesPerPixel);
    Rgb c{};
    SDL_GetRGB(pixel, png->format, &c.r, &c.g, &c.b);
    return c;
}

}  // namespace

// The picture keeps the screen's size whatever the window's; the window shows it whole in its own
// shape, with black bars, and a screenshot saves the window as it shows it.
TEST(Window, DrawsThePictureLetterboxedAndSavesWhatItShows) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Screen::width = 1600;
    Screen::height = 720;
    std::string error;
    auto backend = SdlWindowBackend::Create(error, "", 640, 360, "시장과 영웅");
    ASSERT_TRUE(backend) << error;
    EXPECT_STREQ(SDL_GetWindowTitle(backend->Window()), "시장과 영웅");
    EXPECT_EQ(backend->Size(), glm::ivec2(1600, 720));
    // 16:9 around 20:9: the picture at 0.4, 36 pixels of bar above and below.
    EXPECT_EQ(backend->Frame().picture, (Rect{0, 36, 640, 288}));
    World world;
    auto* renderer = world.AddSubsystem<Renderer>(std::move(backend));
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Colors::red;
    world.RunFrames(2);
    EXPECT_EQ(Screen::width, 1600);
    EXPECT_EQ(Screen::height, 720);
    auto path = std::filesystem::temp_directory_path() / "mayorhero_window.png";
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 360);
    struct Spot {
        int x, y;
        bool bar;
    };
    for (const Spot s : {Spot{320, 10, true}, Spot{320, 350, true}, Spot{0, 36, false}, Spot{320, 180, false},
                         Spot{639, 323, false}}) {
        const Rgb c = PixelOf(png, s.x, s.y);
        EXPECT_EQ(c.r, s.bar ? 0 : 255) << s.x << ", " << s.y;
        EXPECT_EQ(c.g, 0) << s.x << ", " << s.y;
    }
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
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
