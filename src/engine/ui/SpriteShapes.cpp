// Procedural pictures for sprite keys.
#include "engine/ui/SpriteShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/render/TextLayout.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::string& key, std::string_view word) { return key.find(word) != std::string::npos; }

// FNV-1a in 32 bits. Unsigned multiplication wraps by definition, so a key hashes alike on every
// run.
uint32_t Hash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// A colour from the hash: mid saturation, never too dark for a label on it.
Color HashColor(uint32_t h) {
    // Places the hash on a colour wheel of six sectors, with x as the strength of the second
    // channel. For h = 90, hue is 1.5 and x is 0.5, giving (0.5, 1, 0), which the line below the
    // table of sectors turns into (0.6, 0.85, 0.35).
    float hue = static_cast<float>(h % 360u) / 60.0f;
    float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
    glm::vec3 rgb = hue < 1 ? glm::vec3(1, x, 0) : hue < 2 ? glm::vec3(x, 1, 0) : hue < 3 ? glm::vec3(0, 1, x)
                  : hue < 4 ? glm::vec3(0, x, 1) : hue < 5 ? glm::vec3(x, 0, 1) : glm::vec3(1, 0, x);
    // Keeps each channel between 0.35 and 0.85.
    rgb = glm::vec3(0.35f) + rgb * 0.5f;
    return {rgb, 1.0f};
}

}  // namespace

SpriteShape SpriteShapes::Describe(std::string_view rawKey) {
    std::string key = Lower(rawKey);
    SpriteShape shape;
    // The tests match substrings and the first hit wins, so "icon_bar" is a circle although it
    // also holds "bar". A key with none of these words keeps the default rounded box.
    if (Has(key, "circle") || Has(key, "icon") || Has(key, "coin") || Has(key, "round") || Has(key, "knob"))
        shape.kind = SpriteShape::Kind::Circle;
    else if (Has(key, "diamond") || Has(key, "crystal"))
        shape.kind = SpriteShape::Kind::Diamond;
    else if (Has(key, "gauge") || Has(key, "bar") || Has(key, "bg") || Has(key, "white") || Has(key, "black") ||
             Has(key, "panel"))
        shape.kind = SpriteShape::Kind::Rect;

    struct Word {
        const char* word;
        Color color;
    };
    static const Word kWords[] = {
        {"white", Colors::white},          {"black", {0.08f, 0.08f, 0.1f, 1.0f}},
        {"red", {0.85f, 0.2f, 0.2f, 1.0f}}, {"green", {0.25f, 0.7f, 0.3f, 1.0f}},
        {"blue", {0.25f, 0.45f, 0.85f, 1.0f}}, {"yellow", {0.95f, 0.82f, 0.2f, 1.0f}},
        {"gold", {0.95f, 0.75f, 0.2f, 1.0f}}, {"gray", {0.55f, 0.55f, 0.58f, 1.0f}},
        {"grey", {0.55f, 0.55f, 0.58f, 1.0f}}, {"hp", {0.85f, 0.25f, 0.25f, 1.0f}},
        {"crystal", {0.55f, 0.4f, 0.9f, 1.0f}}, {"material", {0.6f, 0.45f, 0.3f, 1.0f}},
    };
    // Set first as the fallback; taken from the lowered key, so letter case does not change the
    // colour.
    shape.color = HashColor(Hash(key));
    // Table order decides, not the order of words in the key: "gold_red" comes out red because
    // "red" is listed before "gold".
    for (const Word& w : kWords)
        if (Has(key, w.word)) {
            shape.color = w.color;
            break;
        }

    // Label: the last word of the key (after '/', '_' or '.'), a few code points of it.
    std::string_view last = rawKey;
    size_t cut = last.find_last_of("/_.");
    // A separator at the very end would leave an empty label, so such a key is used whole. The raw
    // key is cut here, which keeps the label's letter case.
    if (cut != std::string_view::npos && cut + 1 < last.size()) last = last.substr(cut + 1);
    size_t at = 0, count = 0;
    // Counts code points rather than bytes, so the cut does not land inside a multi-byte
    // character: "ui/Crystal" gives "Crys".
    while (at < last.size() && count < 4) {
        NextCodePoint(last, at);
        ++count;
    }
    shape.label = std::string(last.substr(0, at));
    return shape;
}

void SpriteShapes::Draw(DrawList& list, std::string_view key, const Rect& rect, const Color& tint, bool withLabel) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    SpriteShape shape = Describe(key);
    Color color = shape.color * tint;
    switch (shape.kind) {
        case SpriteShape::Kind::Rect: list.AddRectFilled(rect, color); break;
        case SpriteShape::Kind::RoundedRect:
            list.AddRoundedRectFilled(rect, std::min(rect.width, rect.height) * 0.18f, color);
            break;
        case SpriteShape::Kind::Circle: {
            // An ellipse is rare in the game's icons; a circle in the middle of the rect reads well.
            list.AddCircleFilled(rect.Center(), std::min(rect.width, rect.height) * 0.5f, color);
            break;
        }
        case SpriteShape::Kind::Diamond: {
            glm::vec2 c = rect.Center();
            // The corners are the midpoints of the rect's sides, in order around the shape: top,
            // right, bottom, left.
            list.AddQuad({c.x, rect.y}, {rect.xMax(), c.y}, {c.x, rect.yMax()}, {rect.x, c.y}, color);
            break;
        }
    }
    // Rects under 12 high get no label, as the text would be under 5 units tall.
    if (withLabel && !shape.label.empty() && rect.height >= 12.0f) {
        TextItem item;
        item.text = shape.label;
        // Grows with the rect up to a cap: a height of 40 gives 16, and from 55 on it stays at 22.
        item.fontSize = std::min(rect.height * 0.4f, 22.0f);
        // Takes only the tint's alpha, so the label fades with the picture but stays white under a
        // coloured tint.
        item.color = Color(1.0f, 1.0f, 1.0f, tint.a);
        item.outline = Color(0.0f, 0.0f, 0.0f, 0.6f * tint.a);
        item.outlineWidth = 1.0f;
        item.rect = rect;
        item.align = HAlign::Center;
        item.valign = VAlign::Middle;
        list.AddText(std::move(item));
    }
}

}  // namespace engine
