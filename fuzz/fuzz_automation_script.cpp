// Fuzzes automation scripts: any text is parsed, and what is accepted keeps every number in its range.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/automation/AutomationScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = engine::ParseAutomationScript(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!script) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    using K = engine::AutomationCommand::Kind;
    for (const engine::AutomationCommand& c : *script) {
        for (float v : c.numbers)
            if (!std::isfinite(v)) std::abort();
        if (c.kind == K::Wait && (c.numbers[0] < 0 || c.numbers[0] > engine::kMaxScriptSeconds)) std::abort();
        if (c.kind == K::Frames && (c.frames < 0 || c.frames > engine::kMaxScriptFrames)) std::abort();
        if (c.kind == K::Drag && (c.numbers[4] < 0 || c.numbers[4] > engine::kMaxScriptSeconds)) std::abort();
        if ((c.kind == K::Tap || c.kind == K::Key || c.kind == K::Screenshot) && c.text.empty()) std::abort();
    }
    return 0;
}
