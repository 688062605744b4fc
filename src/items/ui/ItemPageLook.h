// The house colours of the item pages (the bag and the store): the page panel, its boxes, the class
// tabs and category buttons, and the gold of titles.
#pragma once

#include "engine/render/Color.h"

namespace itempage {

inline const engine::Color kPanelColor{0.07f, 0.09f, 0.14f, 0.96f};
inline const engine::Color kBoxColor{0.12f, 0.15f, 0.22f, 1.0f};
inline const engine::Color kTabActive{0.85f, 0.62f, 0.15f, 1.0f};
inline const engine::Color kTabInactive{0.18f, 0.24f, 0.36f, 1.0f};
inline const engine::Color kCategoryPlain{0.16f, 0.2f, 0.3f, 1.0f};
inline const engine::Color kCategorySelected{0.2f, 0.45f, 0.75f, 1.0f};
inline const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};

}  // namespace itempage
