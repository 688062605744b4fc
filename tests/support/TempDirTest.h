// The surroundings every test of the game starts from: quiet, cleared logs; no settings a developer
// may have exported; a temporary save directory and a fake clock, both gone after the test.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"

// 2027-01-04 09:00:00 local time: minute 0 of the hour, so the clock shows 6:00.
inline constexpr int64_t kTestEpoch = 1798966800;

// Logs quiet and cleared for the test, loud again after it.
class QuietLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
};

// A fresh temporary save directory (`saveDir`), with the settings of the environment cleared; the
// fake clock the test asks for is taken down with it.
class TempDirTest : public QuietLogTest {
protected:
    void SetUp() override {
        QuietLogTest::SetUp();
        // Settings a developer may have exported would change what the tests see.
        for (const char* name : {"MAYORHERO_SAVE_KEY", "MAYORHERO_ONLINE", "MAYORHERO_USER_NAME",
                                 "MAYORHERO_CLOUD_FAIL", "MAYORHERO_SIGN_IN_FAIL", "MAYORHERO_CLOUD_DIR"})
            unsetenv(name);
        char pattern[] = "/tmp/mayorhero-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        saveDir = pattern;
    }

    void TearDown() override {
        if (clock) engine::Clock::Set(nullptr);
        clock.reset();
        FinishBackgroundSaves();
        engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(0));  // a slow disk asked for
        std::error_code ec;
        if (!keepSaveDir) std::filesystem::remove_all(saveDir, ec);
        QuietLogTest::TearDown();
    }

    // The game's clock at `epochSeconds`, moving with the frames or standing still.
    engine::FakeClock& UseFakeClock(int64_t epochSeconds, bool followFrames = true) {
        clock = std::make_shared<engine::FakeClock>(epochSeconds, 0);
        clock->SetFollowFrames(followFrames);
        engine::Clock::Set(clock);
        return *clock;
    }

    // The analytics events written so far, one JSON object a line.
    std::string AnalyticsLines() {
        if (engine::Platform::Exists()) engine::Platform::Get().Flush();
        std::ifstream in(saveDir / "analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Empties the save directory (a first start on this machine).
    void WipeSaveDir() {
        FinishBackgroundSaves();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(saveDir, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

    // A preference save still being written lands now, not in a folder emptied behind it.
    static void FinishBackgroundSaves() {
        if (engine::Platform::Exists()) engine::Platform::Get().prefs.FinishBackgroundSaves();
    }

    std::filesystem::path saveDir;
    bool keepSaveDir = false;  // a directory the test was given stays after it
    std::shared_ptr<engine::FakeClock> clock;
};
