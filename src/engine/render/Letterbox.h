// Where the game's picture lies in a window of another shape: as large as fits, centred, with black
// bars on the two other sides; and points carried between the window and the picture.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace engine {

struct Letterbox {
    glm::vec2 window{0.0f};       // the window's size
    glm::vec2 pictureSize{0.0f};  // the picture's own pixels (the screen the game lays out for)
    Rect picture;                 // where the picture is shown, in whole window pixels

    // The picture of `pictureSize` fitted into a window of `windowSize`. A size of zero or less on
    // either side shows the picture as it is, one window pixel a picture pixel.
    static Letterbox Fit(glm::vec2 windowSize, glm::vec2 pictureSize);

    // A window point in picture pixels; nothing when it lies on a bar (or off the window).
    std::optional<glm::vec2> ToPicture(glm::vec2 windowPoint) const;
    // A window point in picture pixels wherever it lies (a point on a bar falls outside the picture).
    glm::vec2 MapToPicture(glm::vec2 windowPoint) const;
    // A picture point in window pixels.
    glm::vec2 ToWindow(glm::vec2 picturePoint) const;
};

}  // namespace engine
