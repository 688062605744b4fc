// The figures pages show for money: thousands separators, reading a label back, and the count-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/shell/NumberCountUp.h"

// Checks the count-up piece by piece and then as a chain: a number becomes a grouped label, a
// label becomes a number again, and a start, a target and an elapsed time give the figure for one
// frame. CountFrames joins these the way a label uses them, sampling the value frame by frame and
// keeping the texts. Nothing is carried over between calls, so each check stands alone.
TEST(NumberFormat, ThousandsSeparatorsAndZeroForNothing) {
    struct Case {
        int32_t number;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0, "0"},
                                           {-5, "0"},
                                           {7, "7"},
                                           {999, "999"},
                                           {1000, "1,000"},
                                           {12345, "12,345"},
                                           {100000, "100,000"},
                                           {1234567, "1,234,567"},
                                           {2147483647, "2,147,483,647"}})
        EXPECT_EQ(NumberFormat(c.number), c.text) << c.number;
}

// Text that is not wholly a number in the int32_t range reads as 0: "12a" does not give 12, and
// 99999999999 is neither clamped nor wrapped. A minus sign is read, although NumberFormat would
// show -30 as "0", so the two are not inverses below zero.
TEST(NumberFormat, ShownNumberReadsTheLabelBack) {
    struct Case {
        const char* text;
        int32_t number;
    };
    for (const Case& c : std::vector<Case>{{"12,345", 12345},
                                           {"0", 0},
                                           {"", 0},
                                           {"1,000,000", 1000000},
                                           {"-30", -30},
                                           {"골드", 0},
                                           {"12a", 0},
                                           {"99999999999", 0}})
        EXPECT_EQ(ShownNumber(c.text), c.number) << c.text;
}

// A count-up over one second of 60 frames, as the label sees it.
std::vector<std::string> CountFrames(int32_t from, int32_t to) {
    std::vector<std::string> shown;
    const float frame = 1.0f / 60.0f;
    float timer = 0.0f;
    while (timer < kCountUpSeconds) {
        shown.push_back(NumberFormat(CountUpValue(from, to, timer)));
        timer += frame;
    }
    // The loop samples only times before the end; this sample, at or past it, must give the
    // target.
    shown.push_back(NumberFormat(CountUpValue(from, to, timer)));
    return shown;
}

// Halfway is 12345 - 2345 * 0.5 = 11172.5, shown as 11172.
TEST(NumberCountUp, CountsDownFrom12345To10000InOneSecond) {
    std::vector<std::string> shown = CountFrames(ShownNumber("12,345"), 10000);
    EXPECT_EQ(shown.front(), "12,345");
    EXPECT_EQ(shown.back(), "10,000");
    // Sixty samples in the loop and one after it make 61; summing 1/60 as a float may shift that
    // by one.
    EXPECT_GE(shown.size(), 60u);
    EXPECT_LE(shown.size(), 62u);
    // Halfway the label shows the middle figure, truncated toward zero.
    EXPECT_EQ(CountUpValue(12345, 10000, 0.5f), 11172);
    // Never beyond either end on the way.
    for (const std::string& s : shown) {
        int32_t v = ShownNumber(s);
        EXPECT_LE(v, 12345);
        EXPECT_GE(v, 10000);
    }
}

TEST(NumberCountUp, EndsOnTheTargetAndZeroShowsAsZero) {
    EXPECT_EQ(CountFrames(500, 0).back(), "0");
    EXPECT_EQ(CountUpValue(0, 1000, 0.25f), 250);
    EXPECT_EQ(CountUpValue(-100, 100, 0.25f), -50);
    EXPECT_EQ(CountUpValue(-1, 0, 0.5f), 0) << "truncated toward zero, not down";
    // About 2,145,336,000 is expected.
    const int32_t nearTheTop = CountUpValue(0, 2147483647, 0.999f);  // no overflow near the int range's end
    EXPECT_GT(nearTheTop, 2145000000);
    EXPECT_LT(nearTheTop, 2147483647);
    EXPECT_EQ(CountUpValue(10, 20, 5.0f), 20);
    // Comparisons with NaN are false, so a plain "time is up" test would miss it.
    EXPECT_EQ(CountUpValue(10, 20, std::nanf("")), 20) << "a broken timer ends the count";
}
