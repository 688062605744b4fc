// A fresh platform in a temporary save directory for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/BackgroundFileWriter.h"
#include "engine/platform/Platform.h"

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mayorhero-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        for (const char* name :
             {"MAYORHERO_SAVE_KEY", "MAYORHERO_CLOUD_DIR", "MAYORHERO_ONLINE", "MAYORHERO_USER_NAME",
              "MAYORHERO_CLOUD_FAIL", "MAYORHERO_SIGN_IN_FAIL", "MAYORHERO_ADS_AVAILABLE", "MAYORHERO_ADS_SECONDS"})
            unsetenv(name);
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
    }
    void TearDown() override {
        if (engine::Platform::Exists()) engine::Platform::Get().prefs.FinishBackgroundSaves();
        engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(0));
        engine::SimulateCrashBeforeNextRename(false);
        engine::Log::SetQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    engine::Platform& Fresh() {
        engine::Platform& p = engine::Platform::Reset(dir);
        p.SetClock([this] { return now; });
        return p;
    }
    void WriteFile(const std::filesystem::path& file, const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::WriteFileAtomic(file, text));
    }
    std::string ReadFile(const std::filesystem::path& file) { return engine::ReadFileText(file).value_or("<missing>"); }
    std::vector<engine::Json> JsonLines(const std::filesystem::path& file) {
        std::vector<engine::Json> lines;
        std::string text = ReadFile(file);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            auto line = engine::Json::Parse(std::string_view(text).substr(start, end - start));
            EXPECT_TRUE(line.has_value());
            if (line) lines.push_back(*line);
            start = end + 1;
        }
        return lines;
    }

    std::filesystem::path dir;
    int64_t now = 1700000000;
};
