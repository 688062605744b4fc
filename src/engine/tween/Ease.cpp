// Easing curves of the tweens.
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

// Turns a tween's progress in time into progress in value, and finds a curve by its name. Both
// functions are stateless, so they can be called in any order. EaseValue settles the two ends
// before its switch, so the formulas see just the values strictly between 0 and 1. EaseFromName
// scans a fixed table, and a new enumerator needs an entry there as well as a case in the switch.
float EaseValue(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // The exact ends come from here because some formulas miss them: OutExpo at 1 would give 1 -
    // 2^-10, about 0.999.
    if (t >= 1.0f) return 1.0f;
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The halves meet at t = 0.5, where both give 0.5; at t = 0.75 the second gives 1 - 0.5^2
        // / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InSine: return 1.0f - std::cos(t * pi / 2.0f);
        case Ease::OutSine: return std::sin(t * pi / 2.0f);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    }
    // Reached by a value that is no enumerator, such as one cast from an integer.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Ease> names[] = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},   {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint},
        {"InOutQuint", Ease::InOutQuint}, {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InExpo", Ease::InExpo},   {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},
    };
    // The match is exact, so "outquad" or an empty name finds nothing.
    for (const auto& [n, e] : names)
        if (n == name) return e;
    return std::nullopt;
}

}  // namespace engine
