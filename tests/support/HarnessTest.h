// A test over a headless harness: a fresh temporary save directory, quiet logs, and the harness
// made when the test asks for it (with its own options), all removed afterwards.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/GameScenes.h"
#include "engine/automation/Harness.h"
#include "engine/platform/Platform.h"
#include "support/TempDirTest.h"

class HarnessTest : public TempDirTest {
protected:
    void TearDown() override {
        harness.reset();
        TempDirTest::TearDown();
    }

    // The save directory `dir` (made when missing) in place of the temporary one, and kept after the
    // test: a run that a later start goes on from.
    void KeepSaveDirAt(const std::filesystem::path& dir) {
        harness.reset();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
        std::filesystem::create_directories(dir, ec);
        saveDir = dir;
        keepSaveDir = true;
    }

    // Makes the harness over the save directory; `options.saveDir` is filled in, and the clock is a
    // fake one at kTestEpoch unless the test gives its own, so no test depends on the time it runs.
    engine::Harness& StartHarness(engine::HarnessOptions options = {},
                                  std::unique_ptr<engine::AudioBackend> audio = nullptr) {
        harness.reset();
        options.saveDir = saveDir;
        if (!options.clock) options.clock = kTestEpoch;
        harness = std::make_unique<engine::Harness>(options, std::move(audio));
        return *harness;
    }

    // The harness with the game's scenes at the title of a returning player (terms accepted, the
    // tutorial finished), so the title's tap goes to the city; three frames have run.
    engine::Harness& StartAtTitleAsReturningPlayer(engine::HarnessOptions options = {}) {
        return StartAtTitleWithTutorialsAt("tutorial_complete", options);
    }

    // The same, with the tutorial chain's mark at `clearTutorial` (the last tutorial cleared).
    engine::Harness& StartAtTitleWithTutorialsAt(const std::string& clearTutorial, engine::HarnessOptions options = {}) {
        engine::Harness& h = StartHarness(options);
        RegisterGameScenes();
        auto& platform = engine::Platform::Get();
        platform.cloud.Initialize();
        platform.gameService.SignIn();
        platform.cloud.SetBool("policy", true);
        platform.cloud.SetString("clearTutorial", clearTutorial);
        h.world().LoadSceneNow("Title");
        h.RunFrames(3);
        return h;
    }

    std::unique_ptr<engine::Harness> harness;
};
