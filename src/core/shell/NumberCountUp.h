// Money figures as the pages show them: thousands separators, and the one-second count-up of a label.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Seconds a count-up takes from the shown number to the new one.
inline constexpr float kCountUpSeconds = 1.0f;

// "0" for 0 or less, else the number with thousands separators ("12,345").
std::string NumberFormat(int32_t number);

// The number a label shows: its text with "," removed, read as an integer. Text that is not a
// whole number (or is out of range) reads as 0.
int32_t ShownNumber(std::string_view text);

// The value shown `timer` seconds into a count-up from `from` to `to` over `duration` seconds,
// truncated toward zero; `to` once the timer reaches the duration.
int32_t CountUpValue(int32_t from, int32_t to, float timer, float duration = kCountUpSeconds);
