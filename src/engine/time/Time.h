// Frame time: scaled and unscaled delta, the global time scale, the fixed step and the frame count.
#pragma once

#include <cstdint>

namespace engine {

// Read by game code like a global clock of the frame; written only by the World's loop.
class Time {
public:
    static float deltaTime;            // scaled seconds of this frame (the fixed step inside FixedUpdate)
    static float unscaledDeltaTime;    // real seconds of this frame
    static float timeScale;            // global time scale; 0 pauses scaled time
    static float fixedDeltaTime;       // seconds of one fixed step (0.02 by default)
    static float maximumDeltaTime;     // a longer frame counts as this long
    static int maxFixedStepsPerFrame;  // catch-up limit of the fixed-step accumulator
    static double time;                // scaled seconds since the world started
    static double unscaledTime;        // real seconds since the world started
    static double fixedTime;           // scaled seconds of fixed steps run so far
    static int64_t frameCount;         // frames begun so far
    static bool inFixedStep;           // true while FixedUpdate and the physics step run

    static void Reset();
};

}  // namespace engine
