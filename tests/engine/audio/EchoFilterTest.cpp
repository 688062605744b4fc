// The echo: a sound comes back after the delay at half its level, again and again, and forgets on reset.
#include <gtest/gtest.h>

#include "engine/audio/EchoFilter.h"

using namespace engine;

TEST(EchoFilter, ImpulseReturnsAfterEachDelayAtHalfLevel) {
    EchoFilter echo(100, 2, 0.5f);
    std::vector<int16_t> stereo(2 * 400, 0);
    stereo[0] = 16000;  // left
    stereo[1] = -8000;  // right
    // processed in uneven pieces, as the device hands them over
    echo.Process(stereo.data(), 333);
    echo.Process(stereo.data() + 333, stereo.size() - 333);
    for (int k = 0; k < 4; ++k) {
        const float level = 1.0f / float(1 << k);
        EXPECT_NEAR(stereo[200 * k], 16000 * level, 1) << k;
        EXPECT_NEAR(stereo[200 * k + 1], -8000 * level, 1) << k;
        EXPECT_EQ(stereo[200 * k + 2], 0) << k;
    }
}

TEST(EchoFilter, LoudSoundIsClippedNotWrappedAndResetForgets) {
    EchoFilter echo(10, 1, 0.9f);
    std::vector<int16_t> mono(20, 30000);
    echo.Process(mono.data(), mono.size());
    EXPECT_EQ(mono[15], 32767);  // 30000 + 0.9 * 30000 stays at full scale
    echo.Reset();
    std::vector<int16_t> silence(20, 0);
    echo.Process(silence.data(), silence.size());
    EXPECT_EQ(silence, std::vector<int16_t>(20, 0));
}
