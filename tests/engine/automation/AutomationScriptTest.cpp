// Parsing of automation scripts: every command, comments, and errors that name their line.
#include <gtest/gtest.h>

#include "engine/automation/AutomationScript.h"

using engine::AutomationCommand;
using engine::ParseAutomationScript;

// Feeds script text to ParseAutomationScript and checks the commands it returns or the error it
// fills in. One good script fixes how commands are stored. Two tables of bad scripts show that a
// single bad line refuses the whole script, and the accepted limits are tried last.
TEST(AutomationScript, ParsesEveryCommand) {
    std::string error;
    auto script = ParseAutomationScript(
        "# new player\nwait 1.5\nframes 10\ntap UICanvas/PolicyPage/AcceptPolicy\n\ntapxy 800 360\n"
        "drag 100 100 300 100 0.5\nkey Escape\nscreenshot out/title.png\nlog 타이틀 도착\nquit\n",
        &error);
    ASSERT_TRUE(script) << error;
    // Eleven lines less the comment and the blank one leave nine commands.
    ASSERT_EQ(script->size(), 9u);
    using K = AutomationCommand::Kind;
    EXPECT_EQ((*script)[0].kind, K::Wait);
    EXPECT_FLOAT_EQ((*script)[0].numbers[0], 1.5f);
    EXPECT_EQ((*script)[2].text, "UICanvas/PolicyPage/AcceptPolicy");
    EXPECT_EQ((*script)[2].line, 4);
    EXPECT_EQ((*script)[4].numbers.size(), 5u);
    EXPECT_EQ((*script)[7].text, "타이틀 도착");
    EXPECT_EQ((*script)[8].kind, K::Quit);
}

TEST(AutomationScript, MalformedLinesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // NaN compares false against both ends of a range, so it needs its own case beside -1.
    for (const Case& c : std::vector<Case>{{"wait\n", "1번째"},
                                           {"wait -1\n", "1번째"},
                                           {"frames 2.5\n", "1번째"},
                                           {"log ok\ntapxy 10\n", "2번째"},
                                           {"tap\n", "1번째"},
                                           {"jump 3\n", "jump"},
                                           {"wait nan\n", "1번째"}}) {
        std::string error;
        EXPECT_FALSE(ParseAutomationScript(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(AutomationScript, NumbersOutOfTheirRangeAreRefusedWithTheirLine) {
    for (const char* text : {"wait 1e9\n", "frames 99999999999\n", "frames 6000001\n", "drag 0 0 10 10 1e9\n",
                             "tapxy 1e12 5\n", "log a\ndrag 0 0 1e300 0 1\n", "wait 100001\n"}) {
        std::string error;
        EXPECT_FALSE(ParseAutomationScript(text, &error)) << text;
        EXPECT_NE(error.find("번째 줄"), std::string::npos) << error;
    }
    std::string error;
    // The limits themselves are accepted: 6000000 frames parse here, while 6000001 is refused
    // above.
    auto edge = ParseAutomationScript("wait 100000\nframes 6000000\ndrag 0 0 1 1 100000\n", &error);
    ASSERT_TRUE(edge) << error;
    EXPECT_EQ((*edge)[1].frames, 6000000);
}
