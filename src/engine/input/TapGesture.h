// A press of the primary pointer read as a tap or a drag: fed from the frame's input, with its own
// drag threshold and way of measuring how far the press moved.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

class Input;

// How far a press has moved, compared with the drag threshold (in screen pixels).
enum class DragMeasure : uint8_t {
    // The straight distance of the pointer from the press point, on every held frame and at the release.
    Distance,
    // The larger of the pointer's x and y offsets from the press point, on every held frame and at the release.
    AxisOffset,
    // Per axis, the pointer's offsets from the press point added up over the held frames after the
    // press (not the release frame): a press that wanders a few pixels for many frames becomes a drag.
    SummedOffsets,
};

class TapGesture {
public:
    explicit TapGesture(float threshold, DragMeasure measure = DragMeasure::Distance)
        : threshold(threshold), measure(measure) {}

    // Reads this frame's pointer; call once a frame before asking anything else. A press that was
    // already down when the gesture was not fed is taken up from the input's press point; a release
    // whose press the gesture never saw counts from that point too; a press whose release the gesture
    // missed ends quietly.
    void Update(const Input& input);
    // Forgets what the gesture knew (its owner was switched off); the next Update reads the pointer
    // afresh, taking up a press that is still down.
    void Reset();
    // Forgets what the gesture knew and leaves to others every press that began before the next
    // frame: the tap that switched its owner on was the tap of the control that did it.
    void Restart();

    // The gesture took up a press this frame (pressed now, or found already down).
    bool Began() const { return began; }
    // A press is going on.
    bool Pressed() const { return pressed; }
    // The press moved past the threshold; it stays a drag until it is released, even if the pointer
    // comes back. Still true on the frame of its release.
    bool Dragging() const { return dragging; }
    // The press ended this frame, as a tap or a drag.
    bool Released() const { return released; }
    // The press ended this frame without having become a drag.
    bool Tapped() const { return released && !dragging; }

    glm::vec2 PressPosition() const { return pressPosition; }
    // The pointer now, minus the press point.
    glm::vec2 DragDelta() const { return pointer - pressPosition; }
    // Scaled seconds the press has been held after the frame it began.
    float HeldSeconds() const { return heldSeconds; }
    // The per-axis sums of the SummedOffsets measure (zero for the other measures).
    glm::vec2 SummedOffsets() const { return summed; }

    float threshold;  // pixels the press must move past to become a drag
    DragMeasure measure;

private:
    bool PastThreshold() const;
    void Begin(glm::vec2 at);

    bool began = false, pressed = false, dragging = false, released = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 pointer{0.0f};
    glm::vec2 summed{0.0f};
    float heldSeconds = 0.0f;
    bool waitingForFreshPress = false;  // after Restart, until a press begins after its frame
    int64_t restartFrame = -1;
};

}  // namespace engine
