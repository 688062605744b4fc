// The picture fitted into the window and points carried both ways.
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Scales a picture into a window by one factor for both sides and carries points between the two.
// Fit works out the rectangle where the picture is shown, and the mapping methods read that
// rectangle together with pictureSize, so they hold for the sizes Fit was given. ToPicture is
// MapToPicture behind a test that the point lies on the picture, and ToWindow is the inverse of
// MapToPicture.
Letterbox Letterbox::Fit(glm::vec2 windowSize, glm::vec2 pictureSize) {
    Letterbox box;
    box.window = windowSize;
    box.pictureSize = pictureSize;
    const bool usable = std::isfinite(windowSize.x) && std::isfinite(windowSize.y) && std::isfinite(pictureSize.x) &&
                        std::isfinite(pictureSize.y) && windowSize.x > 0.0f && windowSize.y > 0.0f &&
                        pictureSize.x > 0.0f && pictureSize.y > 0.0f;
    if (!usable) {
        box.window = pictureSize;
        box.picture = {0.0f, 0.0f, pictureSize.x, pictureSize.y};
        return box;
    }
    // The smaller ratio makes both sides fit. An 800 by 600 picture in a 1000 by 500 window gets
    // min(1.25, 0.833), so it is shown 667 by 500 with its left edge at floor(166.5) = 166.
    const float scale = std::min(windowSize.x / pictureSize.x, windowSize.y / pictureSize.y);
    // Whole pixels, so the picture's edges are sharp and the bars even on both sides.
    const float width = std::clamp(std::round(pictureSize.x * scale), 1.0f, windowSize.x);
    const float height = std::clamp(std::round(pictureSize.y * scale), 1.0f, windowSize.y);
    box.picture = {std::floor((windowSize.x - width) * 0.5f), std::floor((windowSize.y - height) * 0.5f), width,
                   height};
    return box;
}

glm::vec2 Letterbox::MapToPicture(glm::vec2 windowPoint) const {
    if (picture.width <= 0.0f || picture.height <= 0.0f) return windowPoint;
    return {(windowPoint.x - picture.x) * pictureSize.x / picture.width,
            (windowPoint.y - picture.y) * pictureSize.y / picture.height};
}

std::optional<glm::vec2> Letterbox::ToPicture(glm::vec2 windowPoint) const {
    if (!picture.Contains(windowPoint)) return std::nullopt;
    return MapToPicture(windowPoint);
}

glm::vec2 Letterbox::ToWindow(glm::vec2 picturePoint) const {
    if (pictureSize.x <= 0.0f || pictureSize.y <= 0.0f) return picturePoint;
    return {picture.x + picturePoint.x * picture.width / pictureSize.x,
            picture.y + picturePoint.y * picture.height / pictureSize.y};
}

}  // namespace engine
