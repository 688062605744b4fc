// The pointer and fingers of a window whose picture is letterboxed: window positions carried into
// the picture's pixels before they reach Input, and presses on the bars dropped.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/render/Letterbox.h"
#include "engine/scene/World.h"

namespace engine {

// A press or a finger that lands on a bar is dropped with its moves and its release, so a click on a
// bar touches nothing. One that lands in the picture follows the pointer anywhere, onto the bars too
// (its release there is outside every control). Pointer moves without a press always go through.
class WindowPointer : public Subsystem {
public:
    // The world's window pointer; added to it on first use.
    static WindowPointer& Of(World& world);

    // The window's size in the units of its pointer events. Until it is known the window is taken
    // to be the picture itself.
    void SetWindowSize(glm::vec2 size) { windowSize = size; }
    // Where the picture (the screen the game lays out for) lies in the window now.
    Letterbox Frame() const;

    void Down(Input& input, glm::vec2 windowPoint);
    void Move(Input& input, glm::vec2 windowPoint);
    void Up(Input& input, glm::vec2 windowPoint);
    void Touch(Input& input, int fingerId, TouchPhase phase, glm::vec2 windowPoint);

private:
    std::optional<glm::vec2> windowSize;
    bool pressOnBar = false;
    std::vector<int> fingersOnBar;
};

}  // namespace engine
