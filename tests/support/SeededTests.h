// The seed of the game's generators in the tests: every test starts from it, whatever ran before it
// in the same program, so a test gives the same draws alone, in its suite or run twice.
#pragma once

#include <cstdint>

inline constexpr uint64_t kTestSeed = 7;
