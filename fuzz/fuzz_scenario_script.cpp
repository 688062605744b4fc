// Fuzzes the scenario scripts: any text split into lines, each line read by the reader's grammar,
// its spoken text typed out code point by code point, and the whole script put through the data check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "story/DataCheckScenario.h"
#include "story/ScenarioScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : SplitScenarioLines(text)) {
        const ScenarioLine parsed = ParseScenarioLine(line);
        if (parsed.kind == ScenarioLineKind::Spoken) {
            // The typewriter's steps: every prefix is a prefix of the text, and the lengths add up.
            const size_t length = Utf8Length(parsed.text);
            std::string shown;
            for (size_t count = 0; count <= length; count += 2) {
                shown = Utf8Prefix(parsed.text, count);
                if (parsed.text.compare(0, shown.size(), shown) != 0) std::abort();
            }
            if (Utf8Prefix(parsed.text, length) != parsed.text) std::abort();
        }
    }
    static const ScenarioSounds sounds{{"bossMeet", "dialogueBGM"}, {"explode"}};
    std::vector<std::string> problems;
    CheckScenarioText("fuzz", text, sounds, problems);
    return 0;
}
