// The game's seeded random generators: one for rules, one for cosmetic effects.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine(seed) {}
    void Seed(uint64_t seed) { engine.seed(seed); }

    // Whole number in [a, b): b excluded (a when b <= a).
    int Range(int a, int b);
    // Real number in [a, b]: both ends included.
    float Range(float a, float b);
    // Real number in [0, 1].
    float Value();

    // The generator of game rules (drops, rolls, invasions) and the one of looks (particles, clouds).
    static Random& Game();
    static Random& Cosmetic();
    static void SeedAll(uint64_t seed);

private:
    std::mt19937_64 engine;
};

}  // namespace engine
