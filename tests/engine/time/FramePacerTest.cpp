// The window's frame pacer on a clock of our own: how long it sleeps after frames of given lengths.
#include <gtest/gtest.h>

#include <vector>

#include "engine/time/FramePacer.h"

// Each row is a run of frames: the work each frame takes (seconds, without the sleep), and the sleep
// the pacer asks for after each. The clock moves by the work and then by the sleep taken.
TEST(FramePacer, SleepsWhatIsLeftOfEachFramesShareOfASecond) {
    constexpr double share = 1.0 / 60.0;
    struct Case {
        const char* what;
        int framesPerSecond;
        std::vector<double> work, sleep;
    };
    for (const Case& c : std::vector<Case>{
             {"the first frame only starts the schedule", 60, {0.004}, {0.0}},
             {"quick frames sleep the rest of their share",
              60,
              {0.004, 0.004, 0.010},
              {0.0, share - 0.004, share - 0.010}},
             {"a display that holds the loop to its refresh is never slept on",
              60,
              {share, share, share - 0.0002},
              {0.0, 0.0, 0.0}},
             {"a long frame starts the next at once and the schedule again from there",
              60,
              {0.004, 0.100, 0.004},
              {0.0, 0.0, share - 0.004}},
             {"30 frames a second", 30, {0.004, 0.010}, {0.0, 1.0 / 30.0 - 0.010}},
             {"no rate set: 60", 0, {0.004, 0.004}, {0.0, share - 0.004}},
         }) {
        engine::FramePacer pacer;
        double now = 100.0;
        for (size_t i = 0; i < c.work.size(); ++i) {
            now += c.work[i];
            const double sleep = pacer.SleepAfterFrame(now, c.framesPerSecond);
            EXPECT_NEAR(sleep, c.sleep[i], 1e-9) << c.what << ", frame " << i;
            now += sleep;
        }
    }
}

// A sleep that overshoots is taken from the next frame's, so the frames keep a steady rate.
TEST(FramePacer, AnOvershootingSleepIsMadeUpByTheNext) {
    constexpr double share = 1.0 / 60.0;
    engine::FramePacer pacer;
    double now = 0.0;
    EXPECT_EQ(pacer.SleepAfterFrame(now, 60), 0.0);
    now += 0.004;
    const double sleep = pacer.SleepAfterFrame(now, 60);
    EXPECT_NEAR(sleep, share - 0.004, 1e-9);
    now += sleep + 0.002;  // woke 2 ms late
    now += 0.004;
    EXPECT_NEAR(pacer.SleepAfterFrame(now, 60), share - 0.006, 1e-9);
    // Over a hundred frames of 4 ms work, each woken 0.5 ms late, the loop still takes 100 shares.
    engine::FramePacer steady;
    double t = 0.0;
    steady.SleepAfterFrame(t, 60);
    for (int frame = 0; frame < 100; ++frame) {
        t += 0.004;
        t += steady.SleepAfterFrame(t, 60) + 0.0005;
    }
    EXPECT_NEAR(t, 100 * share + 0.0005, 1e-6);
}
