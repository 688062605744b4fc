// Rect tests the layout checks share: two screen rects overlap (by more than a pixel), one holds
// another, a rect stays on the screen.
#pragma once

#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"

namespace screenrect {

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kSlack = 1.0f;
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

inline bool Contains(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

inline bool OnScreen(const engine::Rect& r) {
    return Contains({0.0f, 0.0f, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)},
                    r);
}

}  // namespace screenrect
