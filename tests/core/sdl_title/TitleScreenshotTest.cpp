// Off-screen screenshots of the splash and the title, read back from the PNG and checked for what a
// player must see: the studio logo, the game's name in gold over the city, the terms page.
// The pictures stay in the temp folder ("mayorhero_title_shots") to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include <SDL_image.h>

#include "app/GameScenes.h"
#include "core/shell/AppServices.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Color.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlOffscreen.h"
#include "support/HarnessTest.h"

namespace {

struct Shot {
    SDL_Surface* surface = nullptr;
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    engine::Color32 Pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
        uint32_t value = 0;
        std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        engine::Color32 c;
        SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Pixels of a region for which `match` holds.
    template <typename F>
    int Count(int x0, int y0, int x1, int y1, F match) const {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                if (match(Pixel(x, y))) ++n;
        return n;
    }
    // Share of the picture not of its most common colour (coarsely binned): 0 for a blank frame.
    float Variety() const {
        std::map<int, int> bins;
        int total = 0;
        for (int y = 0; y < surface->h; y += 4)
            for (int x = 0; x < surface->w; x += 4) {
                engine::Color32 c = Pixel(x, y);
                ++bins[(c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)];
                ++total;
            }
        int most = 0;
        for (auto& [bin, count] : bins) most = std::max(most, count);
        return 1.0f - static_cast<float>(most) / static_cast<float>(total);
    }
};

bool IsGold(engine::Color32 c) { return c.r > 200 && c.g > 160 && c.b < 120; }
bool IsBright(engine::Color32 c) { return c.r > 220 && c.g > 220 && c.b > 220; }

class TitleScreens : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        shots = std::filesystem::temp_directory_path() / "mayorhero_title_shots";
        std::filesystem::create_directories(shots);
        engine::HarnessOptions options;
        options.clock = 1798966800;
        StartHarness(options);
        engine::InstallOffscreenScreenshots();
        RegisterGameScenes();
    }
    void Take(const char* name, Shot& shot) {
        std::filesystem::path path = shots / name;
        std::string error;
        ASSERT_TRUE(harness->Screenshot(path.string(), &error)) << error;
        shot.surface = IMG_Load(path.string().c_str());
        ASSERT_NE(shot.surface, nullptr) << IMG_GetError();
        ASSERT_EQ(shot.surface->w, 1600);
        ASSERT_EQ(shot.surface->h, 720);
    }
    std::filesystem::path shots;
};

}  // namespace

TEST_F(TitleScreens, SplashShowsTheLogoThenTheProgress) {
    harness->world().LoadSceneNow(FirstSceneName());
    harness->RunSeconds(2.0f);
    Shot logo;
    Take("splash.png", logo);
    EXPECT_GT(logo.Variety(), 0.03f);
    EXPECT_GT(logo.Count(500, 180, 1100, 480, IsBright), 1500);  // the team's name
    EXPECT_GT(logo.Count(700, 170, 900, 320, IsGold), 500);      // the emblem

    harness->RunSeconds(2.5f);  // the logo is out, the store is being waited for
    Shot waiting;
    Take("splash_loading.png", waiting);
    EXPECT_EQ(waiting.Count(500, 180, 1100, 480, IsBright), 0);  // the logo has faded out
    EXPECT_GT(waiting.Count(300, 560, 1300, 640, [](engine::Color32 c) { return c.r > 150; }), 200);  // message
}

TEST_F(TitleScreens, TitleShowsTheGameNameOverTheCityAndTheTermsPage) {
    harness->world().LoadSceneNow(FirstSceneName());
    ASSERT_TRUE(harness->RunUntil([&] { return harness->world().ActiveSceneName() == "Title"; }, 10.0f));
    harness->RunSeconds(2.5f);
    Shot terms;
    Take("title_terms.png", terms);
    EXPECT_GT(terms.Variety(), 0.3f);
    EXPECT_GT(terms.Count(400, 120, 1200, 560, [](engine::Color32 c) { return c.r > 230 && c.g > 230 && c.b > 200; }),
              20000);  // the page's sheet

    ASSERT_TRUE(harness->Tap("AcceptPolicy"));
    harness->RunSeconds(4.0f);
    Shot title;
    Take("title.png", title);
    EXPECT_GT(title.Variety(), 0.3f);
    EXPECT_GT(title.Count(450, 60, 1150, 220, IsGold), 5000);  // "시장과 영웅"
    // The city below it: lit buildings of several colours, not one flat fill.
    std::map<int, int> cityColours;
    for (int x = 0; x < 1600; x += 8) {
        engine::Color32 c = title.Pixel(x, 400);
        ++cityColours[(c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)];
    }
    EXPECT_GT(cityColours.size(), 6u);
}
