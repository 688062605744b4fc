// The executable's options: each one, and bad input refused with one clear line.
#include <gtest/gtest.h>

#include "engine/automation/CommandLine.h"

using engine::ParseCommandLine;

// Passes argument lists, without a program name in front, to ParseCommandLine. The first test
// gives all the options in one call and reads back each field; the second gives one faulty list at
// a time and expects no result and a one-line message.
TEST(CommandLine, ParsesEveryOption) {
    std::string error;
    auto c = ParseCommandLine({"--headless", "--frames", "120", "--screenshot", "a.png", "--save-dir", "/tmp/s",
                               "--clock", "1767225600", "--seed", "7", "--play", "p.txt", "--check-data"},
                              &error);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->headless);
    EXPECT_EQ(c->frames, 120);
    EXPECT_EQ(c->screenshot, "a.png");
    EXPECT_EQ(c->saveDir, "/tmp/s");
    EXPECT_EQ(*c->clock, 1767225600);
    EXPECT_EQ(*c->seed, 7u);
    EXPECT_EQ(c->play, "p.txt");
    EXPECT_TRUE(c->checkData);
}

TEST(CommandLine, RefusesBadOptions) {
    // An option needing a value refuses a missing one, as with a lone "--frames", and also one
    // that is itself an option: "--save-dir" must not take "--headless" as its directory. Numbers
    // must be whole, so a seed of 1.5 fails.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--frames"},
                                                                  {"--frames", "-3"},
                                                                  {"--frames", "ten"},
                                                                  {"--clock", "x"},
                                                                  {"--unknown"},
                                                                  {"--save-dir", "--headless"},
                                                                  {"--seed", "1.5"}}) {
        std::string error;
        EXPECT_FALSE(ParseCommandLine(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}
