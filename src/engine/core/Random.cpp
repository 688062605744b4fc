// The game's seeded random generators: one for rules, one for cosmetic effects.
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

int Random::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t x;
    do x = engine();
    while (x >= limit);
    return static_cast<int>(a + static_cast<int64_t>(x % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 covers [0, 1] with both ends.
    uint64_t bits = engine() >> 40;
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

Random& Random::Game() {
    static Random r(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return r;
}
Random& Random::Cosmetic() {
    static Random r(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    0x9e3779b97f4a7c15ULL);
    return r;
}
void Random::SeedAll(uint64_t seed) {
    Game().Seed(seed);
    Cosmetic().Seed(seed ^ 0x9e3779b97f4a7c15ULL);
}

}  // namespace engine
