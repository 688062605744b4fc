// The special buildings of size 3 that the catalogue no longer has: old saves may still queue them,
// and they are built as the size-2 building of the same class.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 8> kRetiredSpecialKeys{"s3_0", "p3_0", "b3_0", "h3_0",
                                                                     "g3_0", "f3_0", "t3_0", "d3_0"};

// True for a retired size-3 special key.
inline bool IsRetiredSpecialKey(std::string_view key) {
    return std::find(kRetiredSpecialKeys.begin(), kRetiredSpecialKeys.end(), key) != kRetiredSpecialKeys.end();
}

// The key a building of `key` is built as: the size-2 special of the same class for a retired key,
// else the key itself.
inline std::string CurrentBuildingKey(std::string_view key) {
    return IsRetiredSpecialKey(key) ? std::string(1, key[0]) + "2_0" : std::string(key);
}
