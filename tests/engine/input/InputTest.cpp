// Input across frames: key and pointer edges, taps within one frame, fingers, pinch, the wheel and key names.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

using engine::Input;
using engine::Key;
using engine::TouchPhase;

namespace {
struct KeyState {
    bool down, held, up;
};
KeyState Read(const Input& input, Key key) { return {input.KeyDown(key), input.KeyHeld(key), input.KeyUp(key)}; }
}  // namespace

// A held key reads down on its first frame, held while it stays, up on the frame it is released.
TEST(Input, KeyDownHeldUpAcrossFrames) {
    engine::World world;
    Input& input = Input::Get();
    struct Step {
        std::optional<bool> inject;  // press (true) or release (false) before the frame
        bool down, held, up;
    };
    const std::vector<Step> steps{
        {true, true, true, false},   {{}, false, true, false},  {{}, false, true, false},
        {false, false, false, true}, {{}, false, false, false},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].inject) input.InjectKey(Key::W, *steps[i].inject);
        world.Step(1.0f / 60.0f);
        KeyState s = Read(input, Key::W);
        EXPECT_EQ(s.down, steps[i].down) << "frame " << i;
        EXPECT_EQ(s.held, steps[i].held) << "frame " << i;
        EXPECT_EQ(s.up, steps[i].up) << "frame " << i;
        EXPECT_FALSE(input.KeyHeld(Key::A));
    }
}

// Injected changes wait for the next frame; a press and release within one frame both register.
TEST(Input, ChangesApplyAtNextFrameAndQuickTapsRegister) {
    engine::World world;
    Input& input = Input::Get();
    input.InjectKey(Key::Escape, true);
    input.InjectKey(Key::Escape, false);
    input.InjectPointerDown(100, 200);
    input.InjectPointerUp(100, 200);
    EXPECT_FALSE(input.KeyDown(Key::Escape));
    EXPECT_FALSE(input.PointerDown());

    world.Step(1.0f / 60.0f);
    EXPECT_EQ(Read(input, Key::Escape).down, true);
    EXPECT_EQ(Read(input, Key::Escape).up, true);
    EXPECT_EQ(Read(input, Key::Escape).held, false);
    EXPECT_TRUE(input.PointerDown());
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 200));
    ASSERT_EQ(input.PointerEvents().size(), 2u);

    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.KeyDown(Key::Escape));
    EXPECT_FALSE(input.PointerDown());
    EXPECT_FALSE(input.PointerUp());
    EXPECT_TRUE(input.PointerEvents().empty());
}

// A drag: down, held while moving with the press point kept, up where it ended.
TEST(Input, PointerDragKeepsPressPosition) {
    engine::World world;
    Input& input = Input::Get();
    input.InjectPointerDown(10, 10);
    world.Step(1.0f / 60.0f);
    input.InjectPointerMove(40, 10);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.PointerDown());
    EXPECT_TRUE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(40, 10));
    EXPECT_EQ(input.PressPosition(), glm::vec2(10, 10));
    input.InjectPointerUp(50, 20);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
    EXPECT_EQ(input.PointerPosition(), glm::vec2(50, 20));
    // A release with nothing pressed is no release.
    input.InjectPointerUp(5, 5);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.PointerUp());
}

// The first finger is the primary pointer; a second finger does not move it; lifted fingers are
// listed with phase Ended for one frame.
TEST(Input, FirstFingerDrivesPrimaryPointer) {
    engine::World world;
    Input& input = Input::Get();
    input.InjectTouch(7, TouchPhase::Began, 100, 100);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.PointerDown());
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    input.InjectTouch(9, TouchPhase::Began, 300, 100);
    input.InjectTouch(9, TouchPhase::Moved, 320, 100);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(input.PointerPosition(), glm::vec2(100, 100));
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    input.InjectTouch(7, TouchPhase::Ended, 110, 100);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.PointerUp());
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 9);
    EXPECT_FALSE(input.PointerHeld());         // the second finger does not become the pointer
    EXPECT_EQ(input.GetTouch(5).fingerId, 0);  // out of range reads as an empty touch
}

// Pinch: the distance of two fingers and its change from frame to frame.
TEST(Input, PinchDistanceDelta) {
    engine::World world;
    Input& input = Input::Get();
    input.InjectTouch(0, TouchPhase::Began, 100, 100);
    input.InjectTouch(1, TouchPhase::Began, 200, 100);
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.IsPinching());
    EXPECT_FLOAT_EQ(input.PinchDistance(), 100.0f);
    EXPECT_FLOAT_EQ(input.PinchDelta(), 0.0f);

    input.InjectTouch(1, TouchPhase::Moved, 250, 100);
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.PinchDistance(), 150.0f);
    EXPECT_FLOAT_EQ(input.PinchDelta(), 50.0f);

    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.PinchDelta(), 0.0f);

    input.InjectTouch(0, TouchPhase::Moved, 180, 100);
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.PinchDelta(), -80.0f);

    input.InjectTouch(1, TouchPhase::Ended, 250, 100);
    world.Step(1.0f / 60.0f);
    EXPECT_FALSE(input.IsPinching());
    EXPECT_FLOAT_EQ(input.PinchDelta(), 0.0f);
}

// The wheel's notches of one frame add up, and the next frame starts from none.
TEST(Input, WheelNotchesCountForTheirFrameOnly) {
    engine::World world;
    Input& input = Input::Get();
    input.InjectWheel(1.0f);
    input.InjectWheel(0.5f);
    input.InjectWheel(std::nanf(""));  // a broken event is no turn
    EXPECT_EQ(input.WheelDelta(), 0.0f) << "applies at the next frame";
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.WheelDelta(), 1.5f);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(input.WheelDelta(), 0.0f);
    input.InjectWheel(-2.0f);
    world.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(input.WheelDelta(), -2.0f);
}

// Losing focus releases everything that was held.
TEST(Input, ReleaseAllEndsHeldInput) {
    engine::World world;
    Input& input = Input::Get();
    input.InjectKey(Key::Left, true);
    input.InjectPointerDown(1, 1);
    world.Step(1.0f / 60.0f);
    input.InjectReleaseAll();
    world.Step(1.0f / 60.0f);
    EXPECT_TRUE(input.KeyUp(Key::Left));
    EXPECT_FALSE(input.KeyHeld(Key::Left));
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.AnyKeyHeld());
}

TEST(Input, KeyNames) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    for (const Case& c : std::vector<Case>{{"a", Key::A},
                                           {"W", Key::W},
                                           {"escape", Key::Escape},
                                           {"back", Key::Escape},
                                           {"Space", Key::Space},
                                           {"enter", Key::Enter},
                                           {"left", Key::Left},
                                           {"f12", Key::F12},
                                           {"", std::nullopt},
                                           {"nokey", std::nullopt}})
        EXPECT_EQ(engine::KeyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(engine::KeyName(Key::Down), "down");
}
