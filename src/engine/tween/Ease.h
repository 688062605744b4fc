// Easing curves of the tweens: how a tween's progress in time maps to progress in value.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
};

// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for time progress `t`; 0 and 1 map exactly to 0 and 1, values outside are clamped.
float EaseValue(Ease ease, float t);

// "OutQuint" -> Ease::OutQuint (for data files); nullopt when unknown.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
