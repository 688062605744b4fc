// Procedural sprites: no art exists, so a sprite key picks a coloured shape and a short label, by the
// words the game registers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// A drawing kept as coloured triangles in a box of `size` (the pixels of the view it was drawn in):
// what a sprite key shows instead of its procedural shape once one is set (icons drawn from models).
struct SpritePicture {
    std::vector<DrawVertex> vertices;  // positions within (0, 0) to `size`
    std::vector<int> indices;
    glm::vec2 size{1.0f};
};

class SpriteShapes {
public:
    // The look of a key: the first registered word found in the key gives its look; a key with no
    // registered word is a rounded rect without a label, coloured by the key's hash, so one key
    // always looks the same. The key's words are split at anything but letters and where a capital
    // follows a small letter ("ui/btnStart_01" is ui, btn, start), and match whole or with a plural "s".
    static SpriteStyle StyleFor(std::string_view key);
    // Gives keys holding `word` (any case) this look. Words are tried in the order they were first
    // registered; registering a word again changes its look and keeps its place.
    static void RegisterWord(std::string_view word, SpriteStyle look);
    // Forgets every registered word.
    static void ClearWords();
    // Draws the sprite filling a screen rect (UI images). `label` replaces the key's own when not empty.
    static void Draw(DrawList& list, std::string_view key, const Rect& rect, Color tint, std::string_view label = {},
                     bool flipX = false, bool flipY = false);
    // Draws the sprite on a screen quad (corners top left, top right, bottom right, bottom left).
    static void DrawQuad(DrawList& list, const glm::vec2 corners[4], const SpriteLook& look);

    // Gives `key` a picture, drawn wherever the key is shown (null takes it away again).
    static void SetPicture(const std::string& key, std::shared_ptr<const SpritePicture> picture);
    // The key's picture, or null.
    static const SpritePicture* FindPicture(std::string_view key);
    // Draws a picture fitted into `rect` and centred in it, keeping its shape; its colours times `tint`.
    static void DrawPicture(DrawList& list, const SpritePicture& picture, const Rect& rect, Color tint);
};

}  // namespace engine
