// Window positions into the picture: the letterbox's mapping and the presses dropped on its bars.
#include "engine/input/WindowPointer.h"

#include <algorithm>

#include "engine/core/Screen.h"

namespace engine {

WindowPointer& WindowPointer::Of(World& world) {
    if (auto* pointer = world.GetSubsystem<WindowPointer>()) return *pointer;
    return *world.AddSubsystem<WindowPointer>();
}

// The fit is worked out anew on each call, so a changed window or screen size counts from the next
// event, even in the middle of a press.
Letterbox WindowPointer::Frame() const {
    const glm::vec2 picture{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    return Letterbox::Fit(windowSize.value_or(picture), picture);
}

void WindowPointer::Down(Input& input, glm::vec2 windowPoint) {
    const std::optional<glm::vec2> at = Frame().ToPicture(windowPoint);
    // Set afresh by every press, so a bar press whose release never arrived cannot swallow the
    // press after it.
    pressOnBar = !at;
    if (at) input.InjectPointerDown(at->x, at->y);
}

void WindowPointer::Move(Input& input, glm::vec2 windowPoint) {
    if (pressOnBar) return;
    const glm::vec2 at = Frame().MapToPicture(windowPoint);
    input.InjectPointerMove(at.x, at.y);
}

void WindowPointer::Up(Input& input, glm::vec2 windowPoint) {
    if (pressOnBar) {
        // Input never got this press, so it gets no release either; clearing the flag lets plain
        // moves through again.
        pressOnBar = false;
        return;
    }
    const glm::vec2 at = Frame().MapToPicture(windowPoint);
    input.InjectPointerUp(at.x, at.y);
}

void WindowPointer::Touch(Input& input, int fingerId, TouchPhase phase, glm::vec2 windowPoint) {
    const auto onBar = std::find(fingersOnBar.begin(), fingersOnBar.end(), fingerId);
    const bool lifting = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    if (phase == TouchPhase::Began) {
        // The old entry would otherwise outlive a lift that never arrived, and a new touch inside
        // the picture would lose its moves and its release.
        if (onBar != fingersOnBar.end()) fingersOnBar.erase(onBar);  // a finger id used again
        const std::optional<glm::vec2> at = Frame().ToPicture(windowPoint);
        if (!at) {
            fingersOnBar.push_back(fingerId);
            return;
        }
        input.InjectTouch(fingerId, phase, at->x, at->y);
        return;
    }
    if (onBar != fingersOnBar.end()) {
        // Moves keep the entry, so the finger stays dropped until it lifts or is cancelled.
        if (lifting) fingersOnBar.erase(onBar);
        return;
    }
    const glm::vec2 at = Frame().MapToPicture(windowPoint);
    input.InjectTouch(fingerId, phase, at.x, at.y);
}

}  // namespace engine
