// Log lines of the game and the platform layer: written to stderr and kept for tests to read.
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
constexpr size_t kMaxKeptLines = 20000;  // older lines are dropped beyond this
std::vector<LogLine>& Kept() {
    static std::vector<LogLine> lines;
    return lines;
}
bool verbose = false;
bool quiet = false;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& lines = Kept();
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.push_back({level, std::string(text)});
    if (quiet) return;
    if (level == LogLevel::Info && !verbose) return;
    const char* tag = level == LogLevel::Info ? "정보" : level == LogLevel::Warning ? "경고" : "오류";
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

const std::vector<LogLine>& Log::Lines() { return Kept(); }
void Log::Clear() { Kept().clear(); }
bool Log::Contains(std::string_view needle) {
    for (const auto& line : Kept())
        if (line.text.find(needle) != std::string::npos) return true;
    return false;
}
void Log::SetVerbose(bool v) { verbose = v; }
void Log::SetQuiet(bool q) { quiet = q; }

}  // namespace engine
