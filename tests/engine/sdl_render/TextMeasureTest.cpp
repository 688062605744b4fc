// The SDL text measure with the real font: a run of spaces alone (the gap between two differently
// coloured words) is as wide as the same spaces between two letters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/sdl/SdlText.h"

TEST(TextMeasure, ARunOfSpacesAloneIsAsWideAsBetweenLetters) {
    std::string error;
    auto fonts = engine::SdlFonts::Open("", error);
    ASSERT_TRUE(fonts) << error;
    for (const bool bold : {false, true})
        for (const char* spaces : {" ", "   "}) {
            SCOPED_TRACE(std::string(bold ? "bold" : "regular") + " " + std::to_string(std::strlen(spaces)));
            const float between = fonts->MeasureLine(std::string("가") + spaces + "가", 28.0f, bold).x -
                                  fonts->MeasureLine("가가", 28.0f, bold).x;
            const float alone = fonts->MeasureLine(spaces, 28.0f, bold).x;
            EXPECT_GT(alone, 0.0f);
            EXPECT_NEAR(alone, between, 1.5f);
        }
}
