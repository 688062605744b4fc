// The executable as a player or a script starts it: headless frames, bad options, the data check.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/SeededTests.h"
#include "support/TempDirTest.h"

namespace {
struct GameRun {
    int exitCode;
    std::string output;  // stdout and stderr together
};

GameRun RunGame(const std::string& args) {
    // The command goes through a shell, so args is split at spaces and a quoted '' reaches the
    // game as an empty argument.
    std::string command = std::string("SDL_AUDIODRIVER=dummy ") + MAYORHERO_BINARY + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // The exit code starts at -1, so a run that could not be launched never looks like a success.
    GameRun run{-1, {}};
    if (!pipe) return run;
    char buffer[4096];
    // Reads until the pipe closes before pclose waits, so a run with much output cannot block on a
    // full pipe.
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A run that starts at the tests' clock and seed, so it does not depend on when it runs.
std::string FixedStart() { return " --clock " + std::to_string(kTestEpoch) + " --seed " + std::to_string(kTestSeed); }

std::filesystem::path TempDir() {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/mayorhero-exe-XXXXXX";
    return mkdtemp(pattern) ? std::filesystem::path(pattern) : std::filesystem::path();
}
}  // namespace

TEST(Executable, HeadlessFramesExitCleanly) {
    std::filesystem::path dir = TempDir();
    GameRun run = RunGame("--headless --frames 120 --save-dir " + dir.string() + FixedStart());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::filesystem::remove_all(dir);
}

TEST(Executable, BadInputGivesOneLineAndAFailure) {
    std::filesystem::path dir = TempDir();
    // Covers a bad value, an unknown option, a script that does not exist, a directory given as
    // the script, and empty paths.
    for (const std::string& args : {std::string("--frames banana"), std::string("--no-such-option"),
                                    "--headless --play " + (dir / "missing.txt").string(),
                                    "--headless --play " + dir.string(), std::string("--headless --save-dir ''"),
                                    std::string("--headless --play ''")}) {
        GameRun run = RunGame(args);
        EXPECT_NE(run.exitCode, 0) << args;
        EXPECT_EQ(run.output.find("mayorhero: "), 0u) << run.output;
        // The first newline must also be the last character, which means exactly one line. Empty
        // output would satisfy this too, as both sides become npos, but the prefix check above
        // fails it.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(Executable, ScriptsStopAtAMissingOrHiddenObjectWithItsLineAndPrintTheirLogLines) {
    struct Case {
        const char* script;
        std::vector<const char*> mentions;
    };
    for (const Case& c : std::vector<Case>{
             {"frames 3\ntap UICanvas/NoSuchButton\n", {"2번째 줄", "NoSuchButton"}},
             {"frames 3\nlog 시장님 도착\nwait 7\ntap AcceptPolicy\nwait 1\ntap AcceptPolicy\n",
              {"시장님 도착\n", "6번째 줄", "숨겨져"}}}) {
        std::filesystem::path dir = TempDir();
        std::filesystem::path script = dir / "play.txt";
        FILE* f = fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs(c.script, f);
        fclose(f);
        // The save goes into its own subfolder, apart from the script file.
        GameRun run = RunGame("--headless --save-dir " + (dir / "save").string() + " --play " + script.string() +
                              FixedStart());
        EXPECT_NE(run.exitCode, 0) << c.script;
        for (const char* mention : c.mentions) EXPECT_NE(run.output.find(mention), std::string::npos) << run.output;
        std::filesystem::remove_all(dir);
    }
}

TEST(Executable, DataCheckPassesOnTheShippedData) {
    GameRun run = RunGame("--check-data");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
