// A test over a headless harness: a fresh temporary save directory, quiet logs, and the harness
// made when the test asks for it (with its own options), all removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/automation/Harness.h"
#include "engine/core/Log.h"

class HarnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings a developer may have exported would change what the tests see.
        for (const char* name : {"MAYORHERO_SAVE_KEY", "MAYORHERO_ONLINE", "MAYORHERO_USER_NAME",
                                 "MAYORHERO_CLOUD_FAIL", "MAYORHERO_SIGN_IN_FAIL", "MAYORHERO_CLOUD_DIR"})
            unsetenv(name);
        char pattern[] = "/tmp/mayorhero-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        saveDir = pattern;
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
    }

    void TearDown() override {
        harness.reset();
        engine::Log::SetQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    // Makes the harness over the save directory; `options.saveDir` is filled in.
    engine::Harness& StartHarness(engine::HarnessOptions options = {},
                                  std::unique_ptr<engine::AudioBackend> audio = nullptr) {
        harness.reset();
        options.saveDir = saveDir;
        harness = std::make_unique<engine::Harness>(options, std::move(audio));
        return *harness;
    }

    // Empties the save directory (a first start on this machine).
    void WipeSaveDir() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(saveDir, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

    std::filesystem::path saveDir;
    std::unique_ptr<engine::Harness> harness;
};
