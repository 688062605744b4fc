// The frame pacer's schedule.
#include "engine/time/FramePacer.h"

namespace engine {

double FramePacer::SleepAfterFrame(double now, int framesPerSecond) {
    const double share = 1.0 / static_cast<double>(framesPerSecond > 0 ? framesPerSecond : 60);
    if (!frameStart || now < *frameStart) {  // the first frame, or a clock that went back
        frameStart = now;
        return 0.0;
    }
    const double due = *frameStart + share;
    if (due - now <= kTolerance) {
        frameStart = now;
        return 0.0;
    }
    frameStart = due;
    return due - now;
}

}  // namespace engine
