// Taps on UI objects for tests and the automation driver: find an object by name or path, take
// the centre of its visible rect, and press and release there (applied at the next frame, through
// the same hit testing as a finger, so whatever covers the object gets the tap).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

// The screen point a tap on `object` uses: the centre of the part of its rect that is on screen
// and inside the scroll views around it. Nothing (with the reason in `error`) when the object is
// hidden, on no canvas, or has no visible part.
std::optional<glm::vec2> UITapPoint(const GameObject* object, std::string* error = nullptr);

// Finds the object by name or path ("UICanvas/StorePage/btnBuy") and taps it. False, with a
// Korean log line and the reason in `error`, when it does not exist or cannot be tapped.
bool TapUI(std::string_view path, std::string* error = nullptr);

// A press and release at a screen point (pixels, origin top left).
void TapScreen(glm::vec2 point);

}  // namespace engine
