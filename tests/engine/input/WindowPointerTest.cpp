// The 1600 x 720 picture in windows of other shapes: where it lies, points carried both ways, and
// presses on the bars that touch nothing.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/WindowPointer.h"
#include "engine/render/Letterbox.h"
#include "engine/scene/World.h"

using engine::Letterbox;

namespace {

// Screen's size for one test, put back afterwards.
class PictureSize {
public:
    PictureSize(int w, int h) : oldWidth(engine::Screen::width), oldHeight(engine::Screen::height) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }
    ~PictureSize() {
        engine::Screen::width = oldWidth;
        engine::Screen::height = oldHeight;
    }

private:
    int oldWidth, oldHeight;
};

}  // namespace

// For each window: where the picture lies, a point on a bar (when there are bars), and picture
// points that go to the window and back to themselves.
TEST(Letterbox, ThePictureKeepsItsShapeInEveryWindow) {
    struct Case {
        glm::vec2 window;
        engine::Rect picture;
        std::optional<glm::vec2> onBar;
    };
    for (const Case& c : std::vector<Case>{
             {{1600, 720}, {0, 0, 1600, 720}, std::nullopt},             // the picture's own size
             {{1024, 768}, {0, 153, 1024, 461}, glm::vec2(512, 100)},    // 4:3: bars above and below
             {{2400, 1080}, {0, 0, 2400, 1080}, std::nullopt},           // the phone: scaled by 1.5
             {{800, 800}, {0, 220, 800, 360}, glm::vec2(400, 790)},      // square: wide bars
             {{3000, 1080}, {300, 0, 2400, 1080}, glm::vec2(150, 540)},  // wider than 20:9: bars at the sides
         }) {
        const Letterbox box = Letterbox::Fit(c.window, {1600, 720});
        EXPECT_EQ(box.picture, c.picture) << c.window.x << " x " << c.window.y;
        if (c.onBar) {
            EXPECT_FALSE(box.ToPicture(*c.onBar)) << c.window.x << " x " << c.window.y;
            const glm::vec2 off = box.MapToPicture(*c.onBar);
            EXPECT_FALSE(off.x >= 0 && off.x < 1600 && off.y >= 0 && off.y < 720) << "a bar is off the picture";
        }
        for (const glm::vec2 point : {glm::vec2(0, 0), glm::vec2(800, 360), glm::vec2(1599, 719), glm::vec2(37, 650)}) {
            const glm::vec2 inWindow = box.ToWindow(point);
            const std::optional<glm::vec2> back = box.ToPicture(inWindow);
            ASSERT_TRUE(back) << c.window.x << " x " << c.window.y << " at " << point.x << ", " << point.y;
            EXPECT_NEAR(back->x, point.x, 1e-3f);
            EXPECT_NEAR(back->y, point.y, 1e-3f);
        }
        // The picture's middle is the window's middle, give or take the rounding to whole pixels.
        const glm::vec2 middle = box.ToWindow({800, 360});
        EXPECT_NEAR(middle.x, c.window.x * 0.5f, 1.0f);
        EXPECT_NEAR(middle.y, c.window.y * 0.5f, 1.0f);
    }
    // A window of no size shows the picture as it is.
    EXPECT_EQ(Letterbox::Fit({0, 0}, {1600, 720}).picture, (engine::Rect{0, 0, 1600, 720}));
}

// A press on a bar is dropped with its moves and release; one in the picture is carried into the
// picture and followed onto the bars; fingers the same.
TEST(WindowPointer, PressesOnTheBarsTouchNothing) {
    PictureSize picture(1600, 720);
    engine::World world;
    engine::Input& input = engine::Input::Get();
    engine::WindowPointer& pointer = engine::WindowPointer::Of(world);
    EXPECT_EQ(&pointer, &engine::WindowPointer::Of(world));
    // Until the window's size is known, window and picture are one.
    pointer.Down(input, {100, 50});
    pointer.Up(input, {100, 50});
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PressPosition(), glm::vec2(100, 50));

    pointer.SetWindowSize({800, 800});  // the picture at half size, 220 pixels of bar above and below
    pointer.Down(input, {400, 100});
    pointer.Move(input, {400, 400});
    pointer.Up(input, {400, 400});
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.PointerDown());
    EXPECT_FALSE(input.PointerUp());

    pointer.Down(input, {400, 400});
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_EQ(input.PressPosition(), glm::vec2(800, 360));
    pointer.Move(input, {400, 790});  // dragged onto the lower bar, and released there
    pointer.Up(input, {400, 790});
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(800, 1140));

    pointer.Touch(input, 4, engine::TouchPhase::Began, {10, 10});  // on the upper bar
    pointer.Touch(input, 5, engine::TouchPhase::Began, {200, 300});
    pointer.Touch(input, 4, engine::TouchPhase::Moved, {20, 300});
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 5);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(400, 160));
    pointer.Touch(input, 4, engine::TouchPhase::Ended, {20, 300});
    pointer.Touch(input, 5, engine::TouchPhase::Ended, {200, 300});
    world.Step(1.0f / 60.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(input.TouchCount(), 0);
    // The finger's id lands again, in the picture this time.
    pointer.Touch(input, 4, engine::TouchPhase::Began, {400, 400});
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(800, 360));
}
