// The tap-or-drag gesture over real input frames: taps, drags past the threshold of each measure,
// drags that come back, releases outside, presses it took up late or whose release it missed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TapGesture.h"
#include "engine/scene/World.h"

using engine::DragMeasure;
using engine::Input;
using engine::TapGesture;

namespace {

// One pointer event injected before a frame: 'd' down, 'm' move, 'u' up.
struct Event {
    // Play compares this with the three letters; another letter would inject nothing.
    char kind;
    // A release carries its own point, so {'u', 0, 6} moves the pointer and lifts it in one event.
    float x, y;
};
// The events of one frame; `fed` false skips the gesture's update that frame (its owner was off);
// `restart` restarts the gesture before that update (its owner was switched on).
struct Frame {
    // Injected in this order before a single world step, so {'d', ...} and {'u', ...} together
    // make a press and release within one frame.
    std::vector<Event> events;
    // The world still steps when this is false, so Input sees the events and only the gesture
    // misses them.
    bool fed = true;
    // Has an effect only when fed is true, because Play leaves an unfed frame before it looks at
    // this.
    bool restart = false;
};

Frame F(std::vector<Event> events) { return {std::move(events), true}; }
Frame Unfed(std::vector<Event> events) { return {std::move(events), false}; }
Frame Restarted(std::vector<Event> events) { return {std::move(events), true, true}; }
// No events leaves the pointer as it was: a pressed one stays pressed where it is, a lifted one
// stays lifted.
Frame Hold() { return {{}, true}; }

// Totals over all the presses of one Play. Zero taps and zero drags together mean that the gesture
// reported no release that counted.
struct Outcome {
    int taps = 0;
    int drags = 0;                     // releases of presses that had become drags
    // Stays at (-1, -1) when no release is reported, which the cases with a missed or disowned
    // release expect.
    glm::vec2 lastReleasePress{-1.0f};  // the press point of the last release
};

// Runs the frames in order and reads the gesture once after each update. Tapped and Released are
// read in the frame they belong to, so they must be collected here and not after the loop.
Outcome Play(engine::World& world, TapGesture& gesture, const std::vector<Frame>& frames) {
    Input& input = Input::Get();
    Outcome out;
    for (const Frame& frame : frames) {
        for (const Event& e : frame.events) {
            if (e.kind == 'd') input.InjectPointerDown(e.x, e.y);
            if (e.kind == 'm') input.InjectPointerMove(e.x, e.y);
            if (e.kind == 'u') input.InjectPointerUp(e.x, e.y);
        }
        // Injected events reach Input only with this step, so it has to come before the gesture's
        // update.
        world.Step(1.0f / 60.0f);
        if (!frame.fed) continue;
        // Runs after the step, so the frame's own events are already in Input. That is why a tap
        // in the restart frame is not counted, while one in the next frame is.
        if (frame.restart) gesture.Restart();
        gesture.Update(input);
        EXPECT_FALSE(gesture.Tapped() && gesture.Dragging());
        if (gesture.Released()) out.lastReleasePress = gesture.PressPosition();
        if (gesture.Tapped()) ++out.taps;
        // Dragging must still hold in the frame of the release. Counting it without Released would
        // add one for each frame of the drag.
        if (gesture.Released() && gesture.Dragging()) ++out.drags;
    }
    return out;
}

}  // namespace

TEST(TapGesture, TapsAndDragsByMeasure) {
    using M = DragMeasure;
    // The pointer is 20 px away in the move's frame and the five holds, so the summed offsets
    // reach 6 x 20 = 120, past 100. By distance it never gets further than 20, and the same frames
    // make a tap.
    const std::vector<Frame> wander20For6{F({{'d', 0, 0}}), F({{'m', 20, 0}}), Hold(), Hold(), Hold(), Hold(), Hold(),
                                          F({{'m', 0, 0}, {'u', 0, 0}})};
    // One hold fewer gives 5 x 20 = 100, which is not past a threshold of 100, so this stays a
    // tap.
    const std::vector<Frame> wander20For5{F({{'d', 0, 0}}), F({{'m', 20, 0}}), Hold(), Hold(), Hold(), Hold(),
                                          F({{'m', 0, 0}, {'u', 0, 0}})};
    struct Case {
        const char* name;
        DragMeasure measure;
        // Must be exceeded, not just reached. With 5, the offset (5, -5) is a tap by axis, since
        // neither axis passes 5, but a drag by distance, which is about 7.07.
        float threshold;
        std::vector<Frame> frames;
        int taps, drags;
        glm::vec2 lastReleasePress;
    };
    // The measures differ on the release frame: a jump to 150 px there is a drag by distance, but
    // a tap by summed offsets, which add up held frames only. A press that becomes a drag stays
    // one even when it comes back to its start.
    const std::vector<Case> cases{
        {"tap", M::Distance, 100, {F({{'d', 10, 10}}), F({{'u', 10, 10}})}, 1, 0, {10, 10}},
        {"tap within one frame", M::Distance, 100, {F({{'d', 10, 10}, {'u', 10, 10}})}, 1, 0, {10, 10}},
        {"moves inside the threshold", M::Distance, 100,
         {F({{'d', 0, 0}}), F({{'m', 60, 60}}), F({{'u', 60, 60}})}, 1, 0, {0, 0}},
        {"drag past the threshold", M::Distance, 100,
         {F({{'d', 0, 0}}), F({{'m', 150, 0}}), F({{'u', 150, 0}})}, 0, 1, {0, 0}},
        {"a drag back inside the threshold stays a drag", M::Distance, 100,
         {F({{'d', 0, 0}}), F({{'m', 150, 0}}), F({{'m', 0, 0}}), F({{'u', 0, 0}})}, 0, 1, {0, 0}},
        {"release outside", M::Distance, 100, {F({{'d', 0, 0}}), F({{'m', 150, 0}, {'u', 150, 0}})}, 0, 1, {0, 0}},
        {"release outside, axis offsets", M::AxisOffset, 5, {F({{'d', 0, 0}}), F({{'u', 0, 6}})}, 0, 1, {0, 0}},
        {"release outside, summed offsets count held frames only", M::SummedOffsets, 100,
         {F({{'d', 0, 0}}), F({{'m', 150, 0}, {'u', 150, 0}})}, 1, 0, {0, 0}},
        {"axis offsets: a diagonal within 5 on each axis", M::AxisOffset, 5,
         {F({{'d', 0, 0}}), F({{'m', 5, -5}}), F({{'u', 5, -5}})}, 1, 0, {0, 0}},
        {"distance: the same diagonal", M::Distance, 5, {F({{'d', 0, 0}}), F({{'m', 5, -5}}), F({{'u', 5, -5}})}, 0,
         1, {0, 0}},
        {"summed offsets: 20 px for 6 frames", M::SummedOffsets, 100, wander20For6, 0, 1, {0, 0}},
        {"summed offsets: 20 px for 5 frames", M::SummedOffsets, 100, wander20For5, 1, 0, {0, 0}},
        {"summed offsets: 101 px for one frame", M::SummedOffsets, 100,
         {F({{'d', 0, 0}}), F({{'m', 101, 0}}), F({{'m', 0, 0}, {'u', 0, 0}})}, 0, 1, {0, 0}},
        {"distance: 20 px for 6 frames", M::Distance, 100, wander20For6, 1, 0, {0, 0}},
        {"two presses, the drag does not carry over", M::SummedOffsets, 100,
         {F({{'d', 0, 0}}), F({{'m', 150, 0}}), F({{'u', 150, 0}}), F({{'d', 300, 300}}), Hold(),
          F({{'u', 300, 300}})},
         1, 1, {300, 300}},
        {"a second press without a release ends the first without a tap", M::Distance, 100,
         {F({{'d', 0, 0}}), Hold(), F({{'d', 300, 0}}), Hold(), F({{'u', 300, 0}})}, 1, 0, {300, 0}},
        {"a press taken up late counts from where it was pressed", M::Distance, 100,
         {Unfed({{'d', 0, 0}}), F({{'m', 150, 0}}), Hold(), F({{'u', 150, 0}})}, 0, 1, {0, 0}},
        {"a release whose press was not seen counts from the press point", M::Distance, 100,
         {Unfed({{'d', 0, 0}}), F({{'m', 40, 0}, {'u', 40, 0}})}, 1, 0, {0, 0}},
        {"a missed release ends the press quietly", M::Distance, 100,
         {F({{'d', 0, 0}}), Unfed({{'u', 0, 0}}), Hold(), Hold()}, 0, 0, {-1, -1}},
        {"restarted: the tap of its own frame is not its", M::Distance, 100,
         {Restarted({{'d', 0, 0}, {'u', 0, 0}}), Hold()}, 0, 0, {-1, -1}},
        {"restarted: the release of an earlier press is not its", M::Distance, 100,
         {F({{'d', 0, 0}}), Restarted({}), F({{'u', 0, 0}})}, 0, 0, {-1, -1}},
        {"restarted: a press held through it is not its, the next one is", M::Distance, 100,
         {Unfed({{'d', 0, 0}}), Restarted({}), Hold(), F({{'u', 0, 0}}), F({{'d', 5, 5}}), F({{'u', 5, 5}})}, 1, 0,
         {5, 5}},
        {"restarted: a tap in the next frame is its", M::Distance, 100,
         {Restarted({}), F({{'d', 7, 7}, {'u', 7, 7}})}, 1, 0, {7, 7}},
    };
    for (const Case& c : cases) {
        engine::World world;
        // A new gesture for each case, so no press or restart carries over from the case before.
        TapGesture gesture(c.threshold, c.measure);
        const Outcome out = Play(world, gesture, c.frames);
        EXPECT_EQ(out.taps, c.taps) << c.name;
        EXPECT_EQ(out.drags, c.drags) << c.name;
        EXPECT_EQ(out.lastReleasePress, c.lastReleasePress) << c.name;
        // Each case lifts the pointer before its frames run out, so a press still reported here
        // would be a stuck one.
        EXPECT_FALSE(gesture.Pressed()) << c.name;
    }
}

// While held: when it began, the drag delta from the press point, the seconds held after the first frame.
TEST(TapGesture, PressPointDeltaAndHeldTime) {
    engine::World world;
    Input& input = Input::Get();
    TapGesture gesture(5.0f, DragMeasure::AxisOffset);
    input.InjectPointerDown(100, 100);
    // Steps of 0.25 are exact in binary, so the held times below add up without rounding.
    world.Step(0.25f);
    gesture.Update(input);
    EXPECT_TRUE(gesture.Began());
    EXPECT_TRUE(gesture.Pressed());
    EXPECT_FLOAT_EQ(gesture.HeldSeconds(), 0.0f);
    input.InjectPointerMove(103, 96);
    world.Step(0.25f);
    gesture.Update(input);
    EXPECT_FALSE(gesture.Began());
    // The offsets are 3 and 4, and neither passes the threshold of 5.
    EXPECT_FALSE(gesture.Dragging());
    EXPECT_EQ(gesture.PressPosition(), glm::vec2(100, 100));
    // Current point minus press point: 103 - 100 = 3 and 96 - 100 = -4.
    EXPECT_EQ(gesture.DragDelta(), glm::vec2(3, -4));
    world.Step(0.25f);
    gesture.Update(input);
    // The press frame counts as zero and the two frames after it add 0.25 each, whether or not the
    // pointer moved.
    EXPECT_FLOAT_EQ(gesture.HeldSeconds(), 0.5f);

    // Reset forgets the press; the next update takes it up again from the input's press point.
    gesture.Reset();
    EXPECT_FALSE(gesture.Pressed());
    world.Step(0.25f);
    gesture.Update(input);
    // The pointer was never lifted, yet the press begins a second time. Restart differs here: a
    // press held through it is ignored until it is released.
    EXPECT_TRUE(gesture.Began());
    // The pointer is now at (103, 96), so the press point cannot have come from its current
    // position.
    EXPECT_EQ(gesture.PressPosition(), glm::vec2(100, 100));
    // Held time counts from the update that took the press up, not from the 0.75 seconds since the
    // pointer went down.
    EXPECT_FLOAT_EQ(gesture.HeldSeconds(), 0.0f);
}
