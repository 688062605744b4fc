// Money figures as the pages show them: thousands separators, and the one-second count-up of a label.
#include "core/shell/NumberCountUp.h"

#include <charconv>
#include <cmath>
#include <limits>

std::string NumberFormat(int32_t number) {
    if (number <= 0) return "0";
    const std::string digits = std::to_string(number);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const size_t lead = digits.size() % 3;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i + 3 - lead) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

int32_t ShownNumber(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text)
        if (c != ',') digits += c;
    // Spaces around the figure are tolerated, anything else makes it unreadable.
    const size_t first = digits.find_first_not_of(" \t");
    const size_t last = digits.find_last_not_of(" \t");
    if (first == std::string::npos) return 0;
    const char* begin = digits.data() + first;
    const char* end = digits.data() + last + 1;
    if (*begin == '+') ++begin;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return 0;
    return value;
}

int32_t CountUpValue(int32_t from, int32_t to, float timer, float duration) {
    if (!(timer < duration)) return to;  // also a NaN timer: the count is over
    if (timer <= 0.0f) return from;
    const double value = static_cast<double>(from) + (static_cast<double>(to) - static_cast<double>(from)) *
                                                         static_cast<double>(timer) / static_cast<double>(duration);
    return static_cast<int32_t>(std::trunc(value));  // between from and to, so always in range
}
