// A test over a headless harness: a fresh temporary save directory, quiet logs, and the harness
// made when the test asks for it (with its own options), all removed afterwards.
#pragma once

#include <memory>

#include "engine/automation/Harness.h"
#include "support/TempDirTest.h"

class HarnessTest : public TempDirTest {
protected:
    void TearDown() override {
        harness.reset();
        TempDirTest::TearDown();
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

    std::unique_ptr<engine::Harness> harness;
};
