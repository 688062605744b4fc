// What the UI pass puts into the draw list: canvases in order, group alpha, clipping, text
// items with outline and colour runs, and the blur veil under the canvases.
#include <gtest/gtest.h>

#include "UITestKit.h"
#include "engine/render/DrawList.h"

using namespace uitest;

TEST(UIDraw, CanvasesTextsClipsAndBlur) {
    engine::World world;
    engine::Canvas* hud = MakeCanvas("UICanvas", 0);
    engine::Canvas* popup = MakeCanvas("PopUpCanvas", 5);
    engine::GameObject* label = MakeRect("textMessage", popup->gameObject, {0, 0}, {600, 100});
    auto* text = label->AddComponent<engine::Text>();
    text->SetText("<color=#ffD200ff>전력</color> 연구하시겠습니까?");
    text->fontSize = 30;
    text->SetOutline({0.0f, 0.0f, 0.0f, 1.0f});
    text->alignment = engine::Text::Anchor::MiddleCenter;
    engine::GameObject* faded = MakeRect("faded", hud->gameObject, {0, 0}, {100, 100});
    faded->AddComponent<engine::Image>()->color = {1.0f, 0.0f, 0.0f, 1.0f};
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    engine::GameObject* view = MakeRect("Scroll View", hud->gameObject, {0, -200}, {300, 100});
    view->AddComponent<engine::ScrollView>();
    engine::GameObject* entry = MakeRect("entry", view, {0, 0}, {300, 400});
    entry->AddComponent<engine::Image>();

    engine::UISystem& ui = engine::UISystem::Get();
    std::vector<engine::UISystem::Element> elements = ui.CollectElements();
    ASSERT_EQ(elements.size(), 3u) << "the faded image draws nothing but is listed";

    engine::DrawList list;
    ui.SetBlur(true);
    ui.Draw(list, engine::Screen::width, engine::Screen::height);
    ASSERT_FALSE(list.Commands().empty());
    // The veil first, over the whole screen.
    ASSERT_EQ(list.Commands()[0].kind, engine::DrawList::CommandKind::Triangles);
    EXPECT_EQ(list.Vertices()[0].color, engine::ToColor32(ui.blurColor));
    // The scroll view's entry is cut to its viewport, and the popup's text comes last.
    bool sawClip = false;
    for (const auto& c : list.Commands())
        if (c.kind == engine::DrawList::CommandKind::PushClip) {
            sawClip = true;
            EXPECT_EQ(c.clip, (engine::Rect{650, 510, 300, 100}));
        }
    EXPECT_TRUE(sawClip);
    EXPECT_EQ(list.Commands().back().kind, engine::DrawList::CommandKind::Text);
    ASSERT_EQ(list.Texts().size(), 1u);
    const engine::TextItem& item = list.Texts()[0];
    ASSERT_EQ(item.spans.size(), 2u);
    EXPECT_EQ(item.spans[0].text, "전력");
    EXPECT_EQ(engine::ToColor32(item.spans[0].color), (engine::Color32{255, 210, 0, 255}));
    ASSERT_TRUE(item.outline.has_value());
    EXPECT_EQ(item.align, engine::HAlign::Center);
    EXPECT_EQ(item.valign, engine::VAlign::Middle);
    EXPECT_FLOAT_EQ(item.fontSize, 30.0f);

    // Without the blur, the first triangles are the scroll view's entry, not a veil.
    engine::DrawList plain;
    ui.SetBlur(false);
    ui.Draw(plain, engine::Screen::width, engine::Screen::height);
    EXPECT_LT(plain.TriangleCount(), list.TriangleCount());
}
