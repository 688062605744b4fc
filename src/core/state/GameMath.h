// The game's number rules: rounding halves to even, ceilings and ratios of whole figures in single precision.
#pragma once

#include <cmath>
#include <limits>

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4). NaN gives 0 and
// values beyond the int range are held at its ends, so no undefined conversion can happen.
inline int RoundHalfEven(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::nearbyint(value);
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (rounded < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// Smallest whole number not below the value; NaN gives 0, out-of-range values are held at the ends.
inline int CeilToInt(float value) {
    if (std::isnan(value)) return 0;
    const float up = std::ceil(value);
    if (up >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (up < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(up);
}

// numerator / denominator of two whole figures in single precision; 0 / 0 is 0, never NaN.
// A positive figure over a zero denominator reads as fully covered (1), a negative one as 0.
inline float IntRatio(int numerator, int denominator) {
    if (denominator == 0) return numerator > 0 ? 1.0f : 0.0f;
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}
