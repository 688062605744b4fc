// Log lines of the game and the platform layer: written to stderr and kept for tests to read.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {
constexpr size_t kMaxKeptLines = 20000;  // older lines are dropped beyond this
std::vector<LogLine>& Kept() {
    static std::vector<LogLine> lines;
    return lines;
}
bool verbose = false;
bool quiet = false;

struct KeptListener {
    int id;
    Log::Listener listener;
};
std::vector<KeptListener>& Listeners() {
    static std::vector<KeptListener> listeners;
    return listeners;
}
int nextListenerId = 1;
bool delivering = false;  // a listener is handling a line
}  // namespace

std::string Log::Excerpt(std::string_view text, size_t maxBytes) {
    std::string out;
    size_t end = std::min(text.size(), maxBytes);
    // Never cut a UTF-8 character in two.
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    out.reserve(end + 16);
    for (char c : text.substr(0, end)) out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    if (end < text.size()) out += "…";
    return out;
}

void Log::Write(LogLevel level, std::string_view whole) {
    // A line never carries a whole file: beyond the bound it is cut and the rest counted.
    std::string bounded;
    std::string_view text = whole;
    if (whole.size() > kMaxLineBytes) {
        bounded = Excerpt(whole, kMaxLineBytes) + fmt::format(" ({}바이트 생략)", whole.size() - kMaxLineBytes);
        text = bounded;
    }
    auto& lines = Kept();
    if (lines.size() >= kMaxKeptLines) lines.erase(lines.begin(), lines.begin() + kMaxKeptLines / 2);
    lines.push_back({level, std::string(text)});
    if (!quiet && (level != LogLevel::Info || verbose)) {
        const char* tag = level == LogLevel::Info ? "정보" : level == LogLevel::Warning ? "경고" : "오류";
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
    if (delivering || Listeners().empty()) return;
    delivering = true;
    const std::vector<KeptListener> snapshot = Listeners();  // a listener may remove itself
    for (const KeptListener& kept : snapshot)
        if (kept.listener) kept.listener(level, text);
    delivering = false;
}

int Log::AddListener(Listener listener) {
    const int id = nextListenerId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void Log::RemoveListener(int id) {
    std::erase_if(Listeners(), [id](const KeptListener& kept) { return kept.id == id; });
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Log";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
    }
    return "Log";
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
