// Log lines of the game and the platform layer: written to stderr and kept for tests to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The one sink of log lines. Tests read `Lines()` to check that a fault was reported.
class Log {
public:
    // Lines longer than kMaxLineBytes are cut there (at a character boundary) and say how much was left out.
    static void Write(LogLevel level, std::string_view text);
    static constexpr size_t kMaxLineBytes = 2000;
    // The first `maxBytes` of `text` (never half a character, control characters as spaces), "…" when cut:
    // how a log line quotes a damaged file or a foreign text.
    static std::string Excerpt(std::string_view text, size_t maxBytes = 40);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <typename... Args>
    static void Infof(fmt::format_string<Args...> f, Args&&... args) {
        Info(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
        Warning(fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
        Error(fmt::format(f, std::forward<Args>(args)...));
    }

    // Lines written since the last Clear (kept for tests and the in-game log viewer).
    static const std::vector<LogLine>& Lines();
    static void Clear();
    // True when some kept line contains `needle`.
    static bool Contains(std::string_view needle);
    // Info lines go to stderr only when verbose (warnings and errors always do).
    static void SetVerbose(bool verbose);
    // Silences stderr completely (tests that provoke errors on purpose).
    static void SetQuiet(bool quiet);

    // Listeners see every line as it is written (the crash logger forwards the errors). A line
    // written by a listener itself reaches the other listeners no more, so no listener loops.
    using Listener = std::function<void(LogLevel level, std::string_view text)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    // The type name of a level as the crash report writes it: "Log", "Warning", "Error".
    static const char* LevelName(LogLevel level);
};

}  // namespace engine
