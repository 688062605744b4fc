// Procedural sprites: no art exists, so a sprite key picks a coloured shape and a short Korean label.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"

namespace engine {

struct SpriteLook;

enum class SpriteShape { Rect, RoundedRect, Circle, Diamond, Triangle, Star, Hexagon };

struct SpriteStyle {
    SpriteShape shape = SpriteShape::RoundedRect;
    Color color = Colors::white;
    std::string label;  // a word or two; empty draws no label
};

class SpriteShapes {
public:
    // The look of a key: words in the key ("icon", "btn", "gold", "crystal"...) pick the shape and
    // label, the key's hash the colour, so one key always looks the same.
    static SpriteStyle StyleFor(std::string_view key);
    // Draws the sprite filling a screen rect (UI images). `label` replaces the key's own when not empty.
    static void Draw(DrawList& list, std::string_view key, const Rect& rect, Color tint, std::string_view label = {},
                     bool flipX = false, bool flipY = false);
    // Draws the sprite on a screen quad (corners top left, top right, bottom right, bottom left).
    static void DrawQuad(DrawList& list, const glm::vec2 corners[4], const SpriteLook& look);
};

}  // namespace engine
