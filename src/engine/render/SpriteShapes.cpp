// Shapes, colours and labels of procedural sprites.
#include "engine/render/SpriteShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <vector>

#include "engine/render/ScenePass.h"

namespace engine {

namespace {

// Hashes byte by byte in unsigned 32-bit arithmetic, where overflow wraps by rule, so a text gives
// the same number on every run. StyleFor derives the colour of unregistered keys from it, so a
// change here recolours them.
uint32_t Fnv1a(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Expects a hue of 0 or more, one full turn per 1.0. The turn is cut into six sectors and `f` is
// the place within one: hue 0.5 gives h = 3, sector 3, f = 0, and with saturation 0.55 and value
// 0.85 the colour (0.38, 0.85, 0.85), a cyan.
Color FromHue(float hue, float saturation, float value) {
    float h = std::fmod(hue, 1.0f) * 6.0f;
    int sector = static_cast<int>(h);
    float f = h - static_cast<float>(sector);
    float p = value * (1.0f - saturation), q = value * (1.0f - saturation * f),
          t = value * (1.0f - saturation * (1.0f - f));
    switch (sector % 6) {
        case 0: return {value, t, p, 1.0f};
        case 1: return {q, value, p, 1.0f};
        case 2: return {p, value, t, 1.0f};
        case 3: return {p, q, value, 1.0f};
        case 4: return {t, p, value, 1.0f};
        default: return {value, p, q, 1.0f};
    }
}

struct Word {
    std::string word;
    SpriteStyle look;
};

// The registered words, in the order they were first registered. The first match wins.
std::vector<Word>& Words() {
    static std::vector<Word> words;
    return words;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Points of a shape in the unit square (0..1, y down), in order around its edge.
std::vector<glm::vec2> UnitOutline(SpriteShape shape) {
    std::vector<glm::vec2> p;
    const float pi = std::numbers::pi_v<float>;
    // With y down, growing angles run clockwise on the screen, the same way round as the points
    // listed by hand below.
    auto ring = [&](int n, float start, float radius) {
        for (int i = 0; i < n; ++i) {
            float a = start + 2.0f * pi * static_cast<float>(i) / static_cast<float>(n);
            p.push_back({0.5f + radius * std::cos(a), 0.5f + radius * std::sin(a)});
        }
    };
    switch (shape) {
        case SpriteShape::Rect: p = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}; break;
        case SpriteShape::RoundedRect: {
            const float r = 0.18f;
            const glm::vec2 centers[4] = {{1 - r, r}, {1 - r, 1 - r}, {r, 1 - r}, {r, r}};
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i <= 4; ++i) {
                    // Each corner is a quarter turn in five points, 20 in all. Corner 0 starts at
                    // -90 degrees on the top edge (0.82, 0) and ends on the right edge (1, 0.18),
                    // where the straight side to corner 1 begins.
                    float a = -pi * 0.5f + c * pi * 0.5f + pi * 0.5f * static_cast<float>(i) / 4.0f;
                    p.push_back(centers[c] + r * glm::vec2(std::cos(a), std::sin(a)));
                }
            break;
        }
        case SpriteShape::Circle: ring(28, 0.0f, 0.5f); break;
        case SpriteShape::Diamond: p = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}}; break;
        case SpriteShape::Triangle: p = {{0.5f, 0}, {1, 1}, {0, 1}}; break;
        case SpriteShape::Hexagon: ring(6, 0.0f, 0.5f); break;
        // A star isn't convex, so it can't go through AddConvexPolygon like the other outlines.
        case SpriteShape::Star: break;  // drawn as triangles below
    }
    return p;
}

// The transparent std::less<> lets FindPicture search with a string_view without building a
// string.
std::map<std::string, std::shared_ptr<const SpritePicture>, std::less<>>& Pictures() {
    static std::map<std::string, std::shared_ptr<const SpritePicture>, std::less<>> pictures;
    return pictures;
}

// Corners go round the quad, so the bottom edge runs from c[3] to c[2]. The uv (0.5, 0.5) gives
// the mean of the four corners.
glm::vec2 Bilinear(const glm::vec2 c[4], glm::vec2 uv) {
    glm::vec2 top = c[0] + (c[1] - c[0]) * uv.x;
    glm::vec2 bottom = c[3] + (c[2] - c[3]) * uv.x;
    return top + (bottom - top) * uv.y;
}

}  // namespace

SpriteStyle SpriteShapes::StyleFor(std::string_view key) {
    SpriteStyle style;
    std::string lower = Lower(key);
    uint32_t hash = Fnv1a(lower);
    // Hashing the lowered key makes the colour ignore case. It only lasts if no word matches,
    // since a match returns its whole look.
    style.color = FromHue(static_cast<float>(hash % 360u) / 360.0f, 0.55f, 0.85f);
    // The key's words: split at anything but letters and where a capital follows a small letter
    // ("ui/btnStart_01" -> ui, btn, start), compared whole or with a plural "s".
    std::vector<std::string> parts;
    std::string part;
    char previous = 0;
    // The added "_" flushes the last word. The original key is walked, not `lower`, because the
    // capitals mark the splits; a run of capitals doesn't split, so "UIButton" stays one word.
    for (char ch : std::string(key) + "_") {
        bool letter = std::isalpha(static_cast<unsigned char>(ch));
        bool capitalAfterSmall =
            std::isupper(static_cast<unsigned char>(ch)) && std::islower(static_cast<unsigned char>(previous));
        if ((!letter || capitalAfterSmall) && !part.empty()) {
            parts.push_back(part);
            part.clear();
        }
        if (letter) part += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        previous = ch;
    }
    // Words are the outer loop, so registration order decides, not the place in the key: with
    // "start" registered before "btn", "btnStart" gets the look of "start".
    for (const Word& w : Words()) {
        const std::string_view word = w.word;
        bool found = std::any_of(parts.begin(), parts.end(), [&](const std::string& p) {
            return p == word || (p.size() == word.size() + 1 && p.starts_with(word) && p.back() == 's');
        });
        if (found) return w.look;
    }
    return style;
}

void SpriteShapes::RegisterWord(std::string_view word, SpriteStyle look) {
    const std::string lower = Lower(word);
    // An empty word would match a key part "s" through the plural rule in StyleFor.
    if (lower.empty()) return;
    for (Word& w : Words())
        if (w.word == lower) {
            w.look = std::move(look);
            return;
        }
    Words().push_back({lower, std::move(look)});
}

void SpriteShapes::ClearWords() { Words().clear(); }

void SpriteShapes::DrawQuad(DrawList& list, const glm::vec2 corners[4], const SpriteLook& look) {
    SpriteStyle style = StyleFor(look.key);
    Color color = style.color * look.tint;
    if (color.a <= 0.0f) return;
    // Flips swap corners in a copy, which mirrors the shape; the label is placed by the centre
    // alone and stays readable.
    glm::vec2 c[4] = {corners[0], corners[1], corners[2], corners[3]};
    if (look.flipX) {
        std::swap(c[0], c[1]);
        std::swap(c[2], c[3]);
    }
    if (look.flipY) {
        std::swap(c[0], c[3]);
        std::swap(c[1], c[2]);
    }
    if (style.shape == SpriteShape::Star) {
        const float pi = std::numbers::pi_v<float>;
        glm::vec2 center = Bilinear(c, {0.5f, 0.5f});
        std::vector<glm::vec2> ring;
        // Ten points 36 degrees apart, starting at the top, alternate between outer and inner
        // radius. Triangles fanned from the centre fill the star, and the modulo joins the last
        // point to the first.
        for (int i = 0; i < 10; ++i) {
            float a = -pi * 0.5f + pi * static_cast<float>(i) / 5.0f;
            float r = i % 2 == 0 ? 0.5f : 0.21f;
            ring.push_back(Bilinear(c, {0.5f + r * std::cos(a), 0.5f + r * std::sin(a)}));
        }
        for (int i = 0; i < 10; ++i) list.AddTriangle(center, ring[i], ring[(i + 1) % 10], color);
    } else {
        std::vector<glm::vec2> outline = UnitOutline(style.shape);
        for (glm::vec2& p : outline) p = Bilinear(c, p);
        list.AddConvexPolygon(outline.data(), outline.size(), color);
    }

    const std::string& label = look.label.empty() ? style.label : look.label;
    float width = glm::length(c[1] - c[0]), height = glm::length(c[3] - c[0]);
    if (label.empty() || height < 14.0f || width < 14.0f) return;
    // The label's length counts bytes, in whole threes and at least 1, which also avoids dividing
    // by zero. A 9-byte label on a 60 by 100 quad gets min(34, 48 / 3) = 16.
    float size =
        std::clamp(std::min(height * 0.34f, width * 0.8f / std::max<size_t>(1, label.size() / 3)), 8.0f, 64.0f);
    list.AddTextAt(label, Bilinear(c, {0.5f, 0.5f}), size, {1.0f, 1.0f, 1.0f, color.a}, HAlign::Center, VAlign::Middle,
                   Color{0.0f, 0.0f, 0.0f, 0.8f * color.a});
}

void SpriteShapes::SetPicture(const std::string& key, std::shared_ptr<const SpritePicture> picture) {
    // Null is never stored, so a null from FindPicture means the key has no picture. Keys match
    // exactly here, case included.
    if (picture) Pictures()[key] = std::move(picture);
    else Pictures().erase(key);
}

const SpritePicture* SpriteShapes::FindPicture(std::string_view key) {
    const auto& pictures = Pictures();
    if (pictures.empty()) return nullptr;
    const auto found = pictures.find(key);
    // The map keeps ownership: replacing or removing the key's picture can leave this pointer
    // dangling.
    return found == pictures.end() ? nullptr : found->second.get();
}

void SpriteShapes::DrawPicture(DrawList& list, const SpritePicture& picture, const Rect& rect, Color tint) {
    if (picture.vertices.empty() || picture.size.x <= 0.0f || picture.size.y <= 0.0f) return;
    if (rect.width <= 0.0f || rect.height <= 0.0f || tint.a <= 0.0f) return;
    // The smaller ratio fits both sides: a 100 by 50 picture in a 200 by 200 rect scales by 2 and
    // leaves 50 above and below.
    const float scale = std::min(rect.width / picture.size.x, rect.height / picture.size.y);
    const glm::vec2 offset =
        rect.Center() - picture.size * scale * 0.5f;
    // The picture is shared and const, so placing and tinting work on a copy.
    std::vector<DrawVertex> vertices(picture.vertices);
    for (DrawVertex& v : vertices) {
        v.position = offset + v.position * scale;
        v.color = ToColor32(FromColor32(v.color) * tint);
    }
    list.AddMesh(vertices.data(), vertices.size(), picture.indices.data(), picture.indices.size());
}

void SpriteShapes::Draw(DrawList& list, std::string_view key, const Rect& rect, Color tint, std::string_view label,
                        bool flipX, bool flipY) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    // A picture replaces the procedural sprite entirely: label and flips have no effect on it.
    if (const SpritePicture* picture = FindPicture(key)) {
        DrawPicture(list, *picture, rect, tint);
        return;
    }
    glm::vec2 corners[4] = {{rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
    SpriteLook look{std::string(key), std::string(label), tint, flipX, flipY};
    DrawQuad(list, corners, look);
}

}  // namespace engine
