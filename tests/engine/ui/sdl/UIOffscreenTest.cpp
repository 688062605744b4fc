// The UI drawn by the off-screen backend: a tap lands on the button the player sees, and a
// blocking layer drawn over it takes the tap instead.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"

TEST(UIOffscreen, TapOnDrawnButtonAndBlockingLayer) {
    engine::World world;
    std::string error;
    auto backend = engine::SdlOffscreenBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    // The raw pointer is taken before the backend is moved into the renderer, because the test
    // still has to read pixels from it afterwards.
    engine::SdlOffscreenBackend* screen = backend.get();
    auto* renderer = world.AddSubsystem<engine::Renderer>(std::move(backend));

    engine::GameObject* root = engine::GameObject::Create("UICanvas");
    engine::RectTransform::Of(root);
    root->AddComponent<engine::Canvas>();
    engine::GameObject* buttonObject = engine::GameObject::Create("btnOK", root);
    engine::RectTransform::Of(buttonObject)->SetFixed({0.5f, 0.5f}, {300, 120});
    buttonObject->AddComponent<engine::Image>()->color = {0.1f, 0.8f, 0.2f, 1.0f};
    auto* button = buttonObject->AddComponent<engine::Button>();
    engine::GameObject* labelObject = engine::GameObject::Create("text", buttonObject);
    engine::RectTransform::Of(labelObject)->SetStretch();
    auto* label = labelObject->AddComponent<engine::Text>();
    label->SetText("확인");
    label->fontSize = 60;
    label->alignment = engine::Text::Anchor::MiddleCenter;
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });

    world.Step(1.0f / 60.0f);
    renderer->RenderFrame();
    engine::Rect r = engine::RectTransform::Of(buttonObject)->ScreenRect();
    // Six pixels in from the corner lies on the button's fill and well away from the centred
    // label. A green of 0.8 is about 204 of 255 and a red of 0.1 about 25, so both limits leave a
    // wide margin.
    engine::Color32 corner = screen->Pixel(static_cast<int>(r.x) + 6, static_cast<int>(r.y) + 6);
    EXPECT_GT(corner.g, 150);
    EXPECT_LT(corner.r, 80);
    // Some white of the label near the button's centre.
    bool sawLabel = false;
    // Where the glyph strokes fall depends on the font, so the middle 40 percent of the button is
    // searched for one near-white pixel. The fill can't pass for one, as its red is far below 200.
    for (int x = static_cast<int>(r.x + r.width * 0.3f); x < r.x + r.width * 0.7f && !sawLabel; ++x)
        for (int y = static_cast<int>(r.y + r.height * 0.3f); y < r.y + r.height * 0.7f && !sawLabel; ++y) {
            engine::Color32 p = screen->Pixel(x, y);
            sawLabel = p.r > 200 && p.g > 200 && p.b > 200;
        }
    EXPECT_TRUE(sawLabel);

    ASSERT_TRUE(engine::TapUI("btnOK"));
    // The listener's count is read only after a step has run on the tap.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1);

    // Created after the button under the same parent, so it is drawn over it.
    engine::GameObject* block = engine::GameObject::Create("block", root);
    engine::RectTransform::Of(block)->SetStretch();
    block->AddComponent<engine::Image>()->color = {0.9f, 0.1f, 0.1f, 1.0f};
    block->AddComponent<engine::CanvasGroup>();
    world.Step(1.0f / 60.0f);
    renderer->RenderFrame();
    corner = screen->Pixel(static_cast<int>(r.x) + 6, static_cast<int>(r.y) + 6);
    EXPECT_GT(corner.r, 150);
    // TapUI still returns true here, so its result doesn't prove that the button was clicked; only
    // the unchanged count does.
    ASSERT_TRUE(engine::TapUI("btnOK"));
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(clicks, 1) << "the blocking layer took the tap";
}
