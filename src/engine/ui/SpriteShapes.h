// Procedural pictures for sprite keys: no art exists, so each key gets a simple shape, a colour
// and a short label, always the same for the same key.
#pragma once

#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace engine {

struct SpriteShape {
    enum class Kind { Rect, RoundedRect, Circle, Diamond };
    Kind kind = Kind::RoundedRect;
    Color color = Colors::white;
    std::string label;  // a few characters to tell pictures apart
};

namespace SpriteShapes {
// The picture of a key: words in the key choose the shape ("circle", "icon", "coin" round;
// "gauge", "bar", "bg", "white", "black" plain rects; "diamond", "crystal" diamonds; otherwise a
// rounded box), known colour words choose the colour, anything else a colour from the key's hash.
SpriteShape Describe(std::string_view key);
// Draws the picture of `key` into `rect`, tinted by `tint`; the label only when `withLabel`.
void Draw(DrawList& list, std::string_view key, const Rect& rect, const Color& tint, bool withLabel);
}  // namespace SpriteShapes

}  // namespace engine
