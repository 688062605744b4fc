// Off-screen pictures of a popup over a scene and of the loading page, read back from the PNG and
// checked for what the player must see: the panel, its Korean message, the buttons, the bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <SDL_image.h>

#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/services/SoundController.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "support/HarnessTest.h"
#include "support/SurfacePixels.h"

namespace {

// Colours found in a screen rect, sampled every other pixel.
std::set<uint32_t> ColoursIn(SDL_Surface* s, const engine::Rect& r) {
    // A set keeps each colour once, so its size tells how varied the rect is: a flat fill gives 1,
    // while text with soft edges gives many more.
    std::set<uint32_t> colours;
    // Bounds are cut to whole pixels and the end is exclusive: x 10 with width 5 samples 10, 12
    // and 14. The rect is not clipped here, so callers pass one that lies inside the picture.
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2) {
            engine::Color32 c = PixelOf(s, x, y);
            // Red, green and blue packed into 24 bits with alpha dropped: (89, 140, 89) becomes
            // 0x598C59.
            colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
    return colours;
}

// Gives every test a running harness and a main camera with a known clear colour, so a picture can
// tell the bare scene from what is drawn over it.
class ScreensShot : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        engine::InstallOffscreenScreenshots();
        StartHarness();
        engine::GameObject* camera = engine::GameObject::Create("MainCamera");
        camera->tag = "MainCamera";
        // In bytes this is 89, 140, 89. The popup test derives its dimming limit from the 0.55 and
        // the loading test searches for the exact triple, so a change here must be repeated in
        // both.
        camera->AddComponent<engine::Camera>()->backgroundColor = {0.35f, 0.55f, 0.35f, 1.0f};
    }

    // The current frame as a PNG (also kept in MAYORHERO_SCREENSHOT_DIR when set, to look at).
    SDL_Surface* Shoot(const std::string& name) {
        std::filesystem::path path = saveDir / (name + ".png");
        std::string error;
        // Not ASSERT, because gtest's fatal checks need a void function. A failure therefore runs
        // on and can return null, which is why each caller asserts the pointer before reading
        // pixels.
        EXPECT_TRUE(harness->Screenshot(path.string(), &error)) << error;
        // The folder must already exist: it is not created here, and this overload of copy_file
        // throws when it cannot write.
        if (const char* keep = std::getenv("MAYORHERO_SCREENSHOT_DIR"))
            std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        // The caller owns the loaded surface and frees it.
        SDL_Surface* png = IMG_Load(path.string().c_str());
        EXPECT_NE(png, nullptr) << IMG_GetError();
        return png;
    }
};

}  // namespace

TEST_F(ScreensShot, QuestionPopupOverTheScene) {
    PopUpController* popups = PopUpController::Create();
    harness->RunFrames(1);
    popups->ShowPopUp(
        "건물을 철거하시겠습니까?\n철거한 건물은 되돌릴 수 없습니다.", [] {}, [] {});
    harness->RunFrames(2);
    SDL_Surface* png = Shoot("popup");
    ASSERT_NE(png, nullptr);
    // ScreenRect values are used below as PNG coordinates, which only works when picture and
    // screen have the same width.
    ASSERT_EQ(png->w, 1600);

    // The scene shows dimmed at the corner, the panel's face in the middle of the screen.
    engine::Color32 corner = PixelOf(png, 20, 20);
    // Undimmed, the green would be about 140; the limit is 0.55 * 255 * 0.6, about 84, so at least
    // two fifths of the light must be gone. The lower limit of 10 rules out a plain black frame.
    EXPECT_LT(corner.g, 0.55f * 255 * 0.6f) << "the blocking layer dims the scene";
    EXPECT_GT(corner.g, 10);
    engine::GameObject* canvas = popups->popupCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    engine::Rect message = engine::RectTransform::Of(canvas->FindDescendant("textMessage"))->ScreenRect();
    std::set<uint32_t> inMessage = ColoursIn(png, message);
    EXPECT_GT(inMessage.size(), 8u) << "the message's glyphs and their soft edges";
    for (const char* name : {"btnOK", "btnNo"}) {
        engine::Rect button = engine::RectTransform::Of(canvas->FindDescendant(name))->ScreenRect();
        // A tenth of the way in at half height: a button at x 600 with width 200 is probed at x
        // 620, near its left end and away from its middle.
        engine::Color32 edge = PixelOf(png, static_cast<int>(button.x + button.width * 0.1f),
                                       static_cast<int>(button.y + button.height * 0.5f));
        // Near-white on all three channels means the panel's face shows where the button should
        // be. One darker channel is enough to pass.
        EXPECT_FALSE(edge.r > 230 && edge.g > 230 && edge.b > 220) << name << " is drawn over the panel";
        EXPECT_GT(ColoursIn(png, button).size(), 4u) << name << " has its label";
    }
    SDL_FreeSurface(png);
}

TEST_F(ScreensShot, LoadingPageWithTipAndBar) {
    // An empty builder is enough: the page needs a registered scene name to load, not a city.
    engine::SceneRegistry::Register("ScreensTestCity", [] {});
    SoundController::Create();
    LoadingPageScript* page = LoadingPageScript::Create();
    harness->RunFrames(1);
    page->StartLoading("ScreensTestCity", "이 동  중", "NOW MOVING");
    harness->RunSeconds(2.3f);
    // Drawn as about half a bar. The probes below sit at a quarter and three quarters of the
    // track, so small differences in the fill do not matter.
    page->ShowLoadProgress(0.45f);
    harness->RunSeconds(0.2f);
    SDL_Surface* png = Shoot("loading");
    ASSERT_NE(png, nullptr);

    // The page covers the scene: no pixel of the camera's green shows.
    int sceneGreen = 0;
    // A 40-pixel grid: 40 columns by 18 rows, 720 samples in all.
    for (int y = 5; y < 720; y += 40)
        for (int x = 5; x < 1600; x += 40) {
            engine::Color32 c = PixelOf(png, x, y);
            // Only the exact clear colour counts, 0.35 * 255 and 0.55 * 255 cut to whole numbers.
            // A green blended with something above it would not match.
            if (c.r == 89 && c.g == 140 && c.b == 89) ++sceneGreen;
        }
    EXPECT_EQ(sceneGreen, 0);
    EXPECT_GT(ColoursIn(png, page->tipText->gameObject->GetComponent<engine::RectTransform>()->ScreenRect()).size(),
              5u);
    EXPECT_GT(ColoursIn(png, page->textloading->gameObject->GetComponent<engine::RectTransform>()->ScreenRect()).size(),
              5u);
    // The bar is filled to half: its colour left of the middle, the track right of it.
    engine::Rect track = engine::RectTransform::Of(page->loadingBar->gameObject->Parent())->ScreenRect();
    const int y = static_cast<int>(track.y + track.height * 0.5f);
    engine::Color32 filled = PixelOf(png, static_cast<int>(track.x + track.width * 0.25f), y);
    engine::Color32 empty = PixelOf(png, static_cast<int>(track.x + track.width * 0.75f), y);
    // Blue separates the two: high in the fill, low in the bare track.
    EXPECT_GT(filled.b, 200);
    EXPECT_LT(empty.b, 100);
    SDL_FreeSurface(png);
}

TEST_F(ScreensShot, InjuredHeroQuestionShowsBothLines) {
    PopUpController* popups = PopUpController::Create();
    harness->RunFrames(1);
    popups->ShowPopUpAD([] {}, 3);
    harness->RunFrames(2);
    SDL_Surface* png = Shoot("popup_ad");
    ASSERT_NE(png, nullptr);
    engine::GameObject* canvas = popups->popupCanvas.Get();
    ASSERT_NE(canvas, nullptr);
    // Each line is checked in its own rect, so a popup that draws the message but leaves out the
    // remaining count still fails, and the name says which one is missing.
    for (const char* name : {"textMessage", "remainMessage"})
        EXPECT_GT(ColoursIn(png, engine::RectTransform::Of(canvas->FindDescendant(name))->ScreenRect()).size(), 8u)
            << name;
    SDL_FreeSurface(png);
}
