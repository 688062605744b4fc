// A press of the primary pointer read as a tap or a drag.
#include "engine/input/TapGesture.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {

void TapGesture::Reset() { *this = TapGesture(threshold, measure); }

void TapGesture::Restart() {
    Reset();
    waitingForFreshPress = true;
    restartFrame = Time::frameCount;
}

void TapGesture::Begin(glm::vec2 at) {
    began = true;
    pressed = true;
    dragging = false;
    released = false;
    pressPosition = at;
    summed = glm::vec2(0.0f);
    heldSeconds = 0.0f;
}

bool TapGesture::PastThreshold() const {
    const glm::vec2 offset = pointer - pressPosition;
    switch (measure) {
        case DragMeasure::Distance: return glm::length(offset) > threshold;
        case DragMeasure::AxisOffset: return std::fabs(offset.x) > threshold || std::fabs(offset.y) > threshold;
        case DragMeasure::SummedOffsets: return std::fabs(summed.x) > threshold || std::fabs(summed.y) > threshold;
    }
    return false;
}

void TapGesture::Update(const Input& input) {
    began = false;
    if (released) {
        released = false;
        dragging = false;
    }
    pointer = input.PointerPosition();
    if (waitingForFreshPress) {
        const bool later = Time::frameCount != restartFrame;
        if (!later || !input.PointerDown()) {
            // An older press, or the restart's own frame: not this gesture's.
            if (later && !input.PointerHeld()) waitingForFreshPress = false;
            return;
        }
        waitingForFreshPress = false;
    }
    if (input.PointerDown()) {
        // A release and a new press within one frame end the earlier press without a tap.
        Begin(pointer);
        if (!input.PointerHeld()) {
            pressed = false;
            released = true;
        }
        return;
    }
    if (input.PointerHeld()) {
        if (!pressed) {
            Begin(input.PressPosition());
            return;
        }
        heldSeconds += Time::deltaTime;
        if (measure == DragMeasure::SummedOffsets) summed += pointer - pressPosition;
        if (!dragging) dragging = PastThreshold();
        return;
    }
    if (input.PointerUp()) {
        if (!pressed) Begin(input.PressPosition());
        if (measure != DragMeasure::SummedOffsets && !dragging) dragging = PastThreshold();
        pressed = false;
        released = true;
        return;
    }
    if (pressed) Reset();  // the release came while the gesture was not fed
}

}  // namespace engine
