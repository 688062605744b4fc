// Colours of the game: RGBA floats in [0, 1] (tweens work on them as vec4) and packed 8-bit RGBA.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

// r, g, b, a in [0, 1]; .r .g .b .a read the channels.
using Color = glm::vec4;

// One byte per channel, laid out as the draw backends take it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color32&) const = default;
};

namespace Colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline constexpr Color gray{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace Colors

// Rounds each channel (clamped to [0, 1]) to a byte.
Color32 ToColor32(const Color& c);
Color FromColor32(Color32 c);
// "#rrggbb" or "#rrggbbaa" (the '#' optional, hex digits either case); nothing for a malformed text.
std::optional<Color> ParseHexColor(std::string_view text);
// The opaque colour of hue h (0 to 1, wrapping), saturation s and value v (0 to 1).
Color ColorFromHSV(float h, float s, float v);

}  // namespace engine
