// Keeps the window's loop to its frame rate when the display does not hold it there (no vertical
// sync, a software renderer): after each frame, how long to sleep for the frame to last its share
// of a second.
#pragma once

#include <optional>

namespace engine {

class FramePacer {
public:
    // A frame that ends this close to its end of share starts the next at once: the display is
    // pacing the loop itself (or near enough), and a sleep that short would only add lateness.
    static constexpr double kTolerance = 0.001;

    // Seconds to sleep after a frame that ends at `now` (seconds on a steady clock), at
    // `framesPerSecond` frames a second (60 when not above zero). The frames keep to a schedule, so
    // a sleep that overshoots is taken from the next one; a frame that overran its share starts the
    // schedule again at once instead of rushing the frames after it.
    double SleepAfterFrame(double now, int framesPerSecond);

private:
    std::optional<double> frameStart;  // when the frame that is ending was due to start
};

}  // namespace engine
