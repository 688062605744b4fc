// Off-screen rendering to PNG: a small scene with a box and the Korean title, checked pixel by pixel
// in the file read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlOffscreen.h"

using namespace engine;

namespace {

// The title drawn by a contributor, as the UI would.
struct TitleLabel : DrawContributor {
    // Filled in by the test before the contributor is registered. Draw adds it to whichever list
    // it is given and ignores the two sizes.
    TextItem item;
    void Draw(DrawList& list, int, int) override { list.AddText(item); }
};

// Reads one pixel of a loaded PNG whatever its depth. Rows are stepped by pitch, in bytes, because
// they may be padded. Only BytesPerPixel bytes are copied, so a 24-bit image does not pull in its
// neighbour's first byte. SDL reports alpha 255 for formats without an alpha channel. The
// coordinates must lie inside the surface.
Color32 PixelOf(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    uint32_t value = 0;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Color32 c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The names are fixed, so each test passes its own and deletes the file when it is done.
std::filesystem::path TempPng(const char* name) {
    return std::filesystem::temp_directory_path() / (std::string("mayorhero_") + name + ".png");
}

}  // namespace

TEST(Screenshot, SceneWithKoreanLabelAndBoxIsWrittenAsPng) {
    Screen::width = 1600;
    Screen::height = 720;
    World world;
    std::string error;
    auto backend = SdlOffscreenBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    // Kept before the move because the world owns the backend from the next line on. The pointer
    // is good only while the world lives.
    SdlOffscreenBackend* offscreen = backend.get();
    auto* renderer = world.AddSubsystem<Renderer>(std::move(backend));

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform.localPosition = {0, 0, -10};
    Camera* camera = camObject->AddComponent<Camera>();
    camera->backgroundColor = {0.1f, 0.2f, 0.4f, 1.0f};
    GameObject* boxObject = GameObject::Create("Box");
    boxObject->transform.localPosition = {3, 0, 0};
    auto* box = boxObject->AddComponent<BoxVisual>();
    box->SetColor(Colors::red);
    box->SetEmission(Colors::red);  // full red whatever the light

    TitleLabel title;
    title.item.text = "시장과 영웅";
    title.item.fontSize = 64;
    title.item.color = {1.0f, 0.85f, 0.0f, 1.0f};
    title.item.rect = {100, 80, 600, 120};
    title.item.align = HAlign::Center;
    title.item.valign = VAlign::Middle;
    // Registered by address, so the title has to outlive its registration. It is removed right
    // after the screenshot, before any later assertion can leave the test.
    Render::AddContributor(&title);

    // The real font measures: the Hangul title is wider than nothing and narrower than its rect.
    glm::vec2 size = Render::MeasureText(title.item.text, 64);
    EXPECT_GT(size.x, 200.0f);
    EXPECT_LT(size.x, 600.0f);

    std::filesystem::path path = TempPng("screenshot");
    // Clears a picture left by an earlier run, which could otherwise be read back as if this run
    // had written it.
    std::filesystem::remove(path);
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    Render::RemoveContributor(&title);

    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1600);
    EXPECT_EQ(png->h, 720);
    // The camera's and title's float colours as bytes, rounded to nearest: 0.1 * 255 = 25.5 gives
    // 26, and 0.85 * 255 = 216.75 gives 217.
    const Color32 background{26, 51, 102, 255};
    const Color32 gold{255, 217, 0, 255};

    // Inside the label's laid-out rect some pixels are the text colour; outside it, background.
    TextLayout layout = LayoutText(title.item, *offscreen->Measurer());
    // The title has one colour and fits its 600-pixel rect on one line, so it is a single run and
    // the loop below covers all of it.
    ASSERT_EQ(layout.runs.size(), 1u);
    const TextRun& run = layout.runs[0];
    int goldInside = 0, other = 0;
    for (int y = static_cast<int>(run.position.y); y < static_cast<int>(run.position.y + layout.lineHeight); ++y)
        for (int x = static_cast<int>(run.position.x); x < static_cast<int>(run.position.x + run.width); ++x) {
            Color32 c = PixelOf(png, x, y);
            // Exact matches are the solid insides of the strokes. Anything that is neither gold
            // nor background is a blend of the two, which shows that the glyphs are smoothed.
            if (c == gold) ++goldInside;
            else if (!(c == background)) ++other;  // the glyphs' soft edges
        }
    EXPECT_GT(goldInside, 2000);
    EXPECT_GT(other, 100);
    // The title's rect spans x 100 to 700 and y 80 to 200. These points lie left of it, right of
    // it and below it, and away from the box.
    for (auto [x, y] : {std::pair{50, 50}, {750, 100}, {400, 300}, {100, 650}})
        EXPECT_EQ(PixelOf(png, x, y), background);

    // The box is red where the camera sees its centre.
    glm::vec3 centre = camera->WorldToScreenPoint({3, 0, 0});
    EXPECT_EQ(PixelOf(png, static_cast<int>(centre.x), static_cast<int>(centre.y)), (Color32{255, 0, 0, 255}));
    // The same pixel read straight from the backend, so the picture in memory and the saved file
    // are held to agree.
    EXPECT_EQ(offscreen->Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)), (Color32{255, 0, 0, 255}));
    SDL_FreeSurface(png);
    std::filesystem::remove(path);
}

TEST(Screenshot, HeadlessRendererFallsBackToOffscreenAndReportsUnwritablePaths) {
    Screen::width = 320;
    Screen::height = 200;
    World world;
    // This backend draws no picture itself. The screenshot has to come from the off-screen backend
    // that InstallOffscreenScreenshots registers below.
    auto* renderer = world.AddSubsystem<Renderer>(std::make_unique<NullRenderBackend>());
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Colors::green;
    InstallOffscreenScreenshots();
    std::filesystem::path path = TempPng("fallback");
    ASSERT_TRUE(renderer->Screenshot(path.string()));
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(PixelOf(png, 10, 10), (Color32{0, 255, 0, 255}));
    SDL_FreeSurface(png);
    std::filesystem::remove(path);

    Log::SetQuiet(true);
    Log::Clear();
    // The folder does not exist, so saving fails. The caller gets false and a log line, which is
    // recorded although the log is quiet.
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(Log::Contains("스크린샷"));
    Log::SetQuiet(false);
    // The factory is shared by all renderers, so it is cleared here to keep later tests from
    // inheriting it. The screen size is put back for the same reason.
    Renderer::SetScreenshotBackendFactory(nullptr);
    Screen::width = 1600;
    Screen::height = 720;
}

TEST(Screenshot, MissingFontIsAClearErrorForTheCaller) {
    // Must be set before Create, which opens the font. It is unset straight afterwards, ahead of
    // the expectations, so that later tests find the usual font again.
    setenv("MAYORHERO_FONT", "/nonexistent/NoFont.ttf", 1);
    std::string error;
    auto backend = SdlOffscreenBackend::Create(error);
    unsetenv("MAYORHERO_FONT");
    EXPECT_FALSE(backend);
    EXPECT_NE(error.find("/nonexistent/NoFont.ttf"), std::string::npos);
    EXPECT_NE(error.find("글꼴"), std::string::npos);
}

TEST(Screenshot, ClipRectsCutTrianglesAndOutlinedTextDrawsItsOutline) {
    Screen::width = 400;
    Screen::height = 200;
    std::string error;
    auto backend = SdlOffscreenBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    DrawList list;
    // The clip keeps x 0 to 100 of a rect 400 wide. Pixel (50, 25) is therefore white, while (150,
    // 25), inside the rect but outside the clip, stays black.
    list.PushClip({0, 0, 100, 200});
    list.AddRectFilled({0, 0, 400, 50}, Colors::white);
    // Popped before the text is added: the text starts at x 200, so this clip would cut it away
    // entirely.
    list.PopClip();
    TextItem text;
    text.text = "영웅";
    text.fontSize = 48;
    text.color = Colors::white;
    text.outline = Colors::blue;
    text.outlineWidth = 3;
    text.rect = {200, 80, 200, 100};
    list.AddText(text);
    backend->Draw(list);
    EXPECT_EQ(backend->Pixel(50, 25), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(backend->Pixel(150, 25), (Color32{0, 0, 0, 255}));
    int blue = 0, white = 0;
    // Scans exactly the text's rect. Only pure blue and pure white count, so blended pixels
    // between outline and fill add to neither.
    for (int y = 80; y < 180; ++y)
        for (int x = 200; x < 400; ++x) {
            Color32 c = backend->Pixel(x, y);
            blue += c == Color32{0, 0, 255, 255};
            white += c == Color32{255, 255, 255, 255};
        }
    EXPECT_GT(blue, 100);
    EXPECT_GT(white, 100);
    Screen::width = 1600;
    Screen::height = 720;
}

TEST(Screenshot, BrokenCoordinatesDrawNothingInsteadOfCrashing) {
    Screen::width = 200;
    Screen::height = 100;
    std::string error;
    auto backend = SdlOffscreenBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    const float nan = std::nanf(""), inf = INFINITY;
    DrawList list;
    // Every item up to the last has a NaN or an infinity in a different place: a vertex, a width,
    // a clip, a text position and a font size.
    list.AddTriangle({nan, 0}, {10, 10}, {0, 10}, Colors::white);
    list.AddRectFilled({0, 0, inf, 50}, Colors::white);
    list.PushClip({nan, 0, 10, 10});
    list.AddTextAt("영웅", {nan, inf}, 20, Colors::white);
    // The broken clip must still be popped, or it would also apply to the items that follow.
    list.PopClip();
    TextItem item;
    item.text = "시장";
    item.fontSize = nan;
    item.rect = {0, 0, 100, 100};
    list.AddText(item);
    // A sound rect added last. It covers x 150 to 160 and y 50 to 60, so green at (155, 55) shows
    // that drawing went on past the broken items and that the bad clip did not linger.
    list.AddRectFilled({150, 50, 10, 10}, Colors::green);
    backend->Draw(list);
    EXPECT_EQ(backend->Pixel(155, 55), (Color32{0, 255, 0, 255}));
    Screen::width = 1600;
    Screen::height = 720;
}
