// The rich-text tags of the game's texts: "<color=#ffD200ff>..</color>" into coloured runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// Splits `text` into runs: "<color=#rrggbb>", "<color=#rrggbbaa>" or "<color=red>" (a few names)
// up to "</color>", nested; "<b>", "<i>" and "<size=n>" with their closing tags are dropped.
// A tag that is malformed or not closed properly stays as plain text, as it would on screen.
// Runs of the same colour are merged; an empty text gives no runs.
std::vector<TextSpan> ParseRichText(std::string_view text, const Color& baseColor);
// The text without its tags (what the player reads).
std::string StripRichText(std::string_view text);

}  // namespace engine
