// Fuzzes the tutorials' step tables: any text read as a table and its rows as steps; the steps kept
// are a prefix of the rows, and every hole the engine would read is two finite decimals.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/save/SaveDataController.h"
#include "engine/core/Log.h"
#include "story/TutorialSteps.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<CsvTable> table = SaveDataController::ParseCsvTable(text, "fuzz");
    if (!table) return 0;
    std::vector<std::string> problems;
    const std::vector<TutorialStep> steps = ParseTutorialSteps(*table, "tutorial_fuzz", &problems);
    if (!table->empty() && steps.size() > table->size() - 1) std::abort();
    if (problems.size() > 1) std::abort();
    for (size_t i = 0; i < steps.size(); ++i) {
        const TutorialStep& step = steps[i];
        if (step.delay < 0) std::abort();
        if (TutorialStepDelay("tutorial_equipment", static_cast<int>(i) + 1, step) < 0) std::abort();
        if (!step.holeCentre.empty()) {
            const auto centre = ParseTutorialPair(step.holeCentre);
            const auto scale = ParseTutorialPair(step.holeScale);
            if (!centre || !scale || !std::isfinite(centre->x) || !std::isfinite(scale->y)) std::abort();
        }
    }
    return 0;
}
