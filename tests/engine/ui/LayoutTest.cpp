// Layout of anchored rects against the screen size, and the canvas scale.
#include <gtest/gtest.h>

#include "UITestKit.h"

using namespace uitest;
using engine::Rect;

namespace {
void ExpectRect(const Rect& actual, const Rect& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}
}  // namespace

// The same layout at the game's 1600 x 720 and at a 2400 x 1080 phone (scale 1.5), and at a
// narrower 1280 x 720 screen where the canvas keeps its height and loses width.
TEST(UILayout, AnchoredRectsAtScreenSizes) {
    struct Case {
        int width, height;
        float scale;
        Rect centered, topRightCorner, stretchedBar, childOfScaled;
    };
    const std::vector<Case> cases{
        {1600, 720, 1.0f, {700, 320, 200, 80}, {1480, 10, 110, 50}, {20, 640, 1560, 60}, {775, 350, 50, 20}},
        {2400, 1080, 1.5f, {1050, 480, 300, 120}, {2220, 15, 165, 75}, {30, 960, 2340, 90}, {1162.5f, 525, 75, 30}},
        {1280, 720, 1.0f, {540, 320, 200, 80}, {1160, 10, 110, 50}, {20, 640, 1240, 60}, {615, 350, 50, 20}},
    };
    for (const Case& c : cases) {
        ScreenSize screen(c.width, c.height);
        engine::World world;
        engine::Canvas* canvas = MakeCanvas("UICanvas");
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        engine::GameObject* root = canvas->gameObject;

        engine::GameObject* centered = MakeRect("centered", root, {0, 0}, {200, 80});

        // Anchored at the top right, pivot top right, 10 units in from both edges.
        engine::GameObject* corner = engine::GameObject::Create("corner", root);
        auto* cornerRect = engine::RectTransform::Of(corner);
        cornerRect->anchorMin = cornerRect->anchorMax = cornerRect->pivot = {1.0f, 1.0f};
        cornerRect->sizeDelta = {110, 50};
        cornerRect->anchoredPosition = {-10, -10};

        // Stretched along the bottom: 20 units of margin left and right, 60 high, 20 up.
        engine::GameObject* bar = engine::GameObject::Create("bar", root);
        auto* barRect = engine::RectTransform::Of(bar);
        barRect->anchorMin = {0.0f, 0.0f};
        barRect->anchorMax = {1.0f, 0.0f};
        barRect->pivot = {0.5f, 0.0f};
        barRect->sizeDelta = {-40, 60};
        barRect->anchoredPosition = {0, 20};

        // A child of an object scaled to one half: its size and offset halve too.
        engine::GameObject* popup = MakeRect("popup", root, {0, 0}, {400, 200});
        popup->transform.localScale = {0.5f, 0.5f, 1.0f};
        engine::GameObject* inner = MakeRect("inner", popup, {50, 0}, {100, 40});

        ExpectRect(engine::RectTransform::Of(centered)->ScreenRect(), c.centered, "centered");
        ExpectRect(cornerRect->ScreenRect(), c.topRightCorner, "corner");
        ExpectRect(barRect->ScreenRect(), c.stretchedBar, "bar");
        Rect expectInner = c.childOfScaled;
        expectInner.x += 25 * c.scale;  // 50 units right, halved
        ExpectRect(engine::RectTransform::Of(inner)->ScreenRect(), expectInner, "inner");
    }
}

// Screen points turn into points relative to the pivot, y up (the joystick reads its drag so).
TEST(UILayout, ScreenPointToLocalPoint) {
    ScreenSize screen(2400, 1080);
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::GameObject* pad = MakeRect("pad", canvas->gameObject, {-400, -100}, {200, 200});
    Rect r = engine::RectTransform::Of(pad)->ScreenRect();
    glm::vec2 local;
    ASSERT_TRUE(engine::RectTransform::Of(pad)->ScreenPointToLocalPoint({r.xMax(), r.y}, local));
    EXPECT_NEAR(local.x, 100.0f, 0.01f);
    EXPECT_NEAR(local.y, 100.0f, 0.01f);
    ASSERT_TRUE(engine::RectTransform::Of(pad)->ScreenPointToLocalPoint(r.Center(), local));
    EXPECT_NEAR(glm::length(local), 0.0f, 0.01f);

    // An object on no canvas has no local point.
    engine::GameObject* loose = engine::GameObject::Create("loose");
    EXPECT_FALSE(engine::RectTransform::Of(loose)->ScreenPointToLocalPoint({0, 0}, local));
}

// Stretch insets leave the given margins whatever the pivot.
TEST(UILayout, StretchInsets) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    for (glm::vec2 pivot : {glm::vec2(0.5f), glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 0.0f)}) {
        engine::GameObject* panel = engine::GameObject::Create("panel", canvas->gameObject);
        auto* rect = engine::RectTransform::Of(panel);
        rect->pivot = pivot;
        rect->SetStretch(10, 20, 30, 40);
        ExpectRect(rect->ScreenRect(), {10, 40, 1560, 660}, "stretch");
    }
}

// Moving an object so its pivot lands on a screen point, also inside a scaled parent.
TEST(UILayout, SetScreenPosition) {
    ScreenSize screen(2400, 1080);
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::GameObject* area = MakeRect("area", canvas->gameObject, {-300, 0}, {600, 600});
    area->transform.localScale = {2.0f, 2.0f, 1.0f};
    engine::GameObject* stick = MakeRect("leftJoystick", area, {10, 10}, {100, 100});
    auto* rect = engine::RectTransform::Of(stick);
    rect->SetScreenPosition({300, 900});
    glm::vec2 at = rect->ScreenPosition();
    EXPECT_NEAR(at.x, 300.0f, 0.01f);
    EXPECT_NEAR(at.y, 900.0f, 0.01f);
    EXPECT_NEAR(rect->ScreenRect().width, 100.0f * 2.0f * 1.5f, 0.01f);
}

// A move on the Transform shifts a UI object on top of its anchored position (tweens use it).
TEST(UILayout, TransformPositionShiftsLayout) {
    engine::World world;
    engine::Canvas* canvas = MakeCanvas("UICanvas");
    engine::GameObject* box = MakeRect("box", canvas->gameObject, {100, 0}, {200, 100});
    box->transform.localPosition = {50.0f, -20.0f, 0.0f};
    ExpectRect(engine::RectTransform::Of(box)->ScreenRect(), {850, 330, 200, 100}, "shifted");
}
