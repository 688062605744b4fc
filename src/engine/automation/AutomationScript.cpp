// Automation scripts: one command a line (wait, frames, tap, tapxy, drag, key, screenshot, log, quit).
#include "engine/automation/AutomationScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <fmt/format.h>

namespace engine {
namespace {
// Turns script text into a list of commands, or into one message about the first bad line.
// ParseAutomationScript cuts the text into trimmed lines, takes the first word as the command and
// either hands the rest to ParseNumbers or keeps it as text. The branches only record what went
// wrong, `ok` for malformed arguments and `range` for a number outside its limits, and the checks
// after them build the error. Parsing is all or nothing: commands read before a bad line are
// dropped with it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words of `rest` as numbers; false when there are not `count` of them or one is not a finite number.
bool ParseNumbers(std::string_view rest, size_t count, std::vector<double>& out) {
    std::istringstream in{std::string(rest)};
    std::string word;
    while (in >> word) {
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(word.c_str(), &end);
        // `errno` catches overflow such as 1e999, the end pointer catches trailing characters as
        // in `3s`, and the finite check refuses `inf` and `nan`, which strtod itself accepts.
        if (errno != 0 || end == word.c_str() || *end != '\0' || !std::isfinite(v)) return false;
        out.push_back(v);
    }
    return out.size() == count;
}

// A number outside its command's range, or "" when it is inside.
std::string OutOfRange(std::string_view what, double value, double low, double high) {
    if (value >= low && value <= high) return {};
    return fmt::format("{} {}은(는) {}부터 {}까지여야 합니다", what, value, low, high);
}
}  // namespace

std::optional<std::vector<AutomationCommand>> ParseAutomationScript(std::string_view text, std::string* error) {
    std::vector<AutomationCommand> commands;
    int lineNumber = 0;
    size_t pos = 0;
    // With `<=`, a text that is empty or ends in a newline still gives one last empty line; it is
    // skipped, and the test on `end` leaves the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        size_t space = line.find_first_of(" \t");
        std::string_view word = line.substr(0, space);
        // The npos test matters because npos + 1 wraps to 0: without it a bare `quit` would get
        // its own word as an argument and be refused.
        std::string_view rest = space == std::string_view::npos ? std::string_view{} : Trim(line.substr(space + 1));
        AutomationCommand c{AutomationCommand::Kind::Quit, lineNumber, {}, {}};
        bool ok = true;
        std::string range;  // why a number is refused
        std::vector<double> numbers;
        using K = AutomationCommand::Kind;
        if (word == "wait") {
            c.kind = K::Wait;
            ok = ParseNumbers(rest, 1, numbers);
            if (ok) range = OutOfRange("기다릴 초", numbers[0], 0, kMaxScriptSeconds);
        } else if (word == "frames") {
            c.kind = K::Frames;
            // A fraction such as 2.5 counts as a malformed argument, not as a range error.
            ok = ParseNumbers(rest, 1, numbers) && std::floor(numbers[0]) == numbers[0];
            if (ok) range = OutOfRange("프레임 수", numbers[0], 0, kMaxScriptFrames);
        } else if (word == "tap") {
            c.kind = K::Tap;
            c.text = std::string(rest);
            ok = !rest.empty();
        } else if (word == "tapxy") {
            c.kind = K::TapXY;
            ok = ParseNumbers(rest, 2, numbers);
            // Stops at the first coordinate out of range, so the message names that one.
            for (size_t i = 0; ok && i < 2 && range.empty(); ++i)
                range = OutOfRange("화면 좌표", numbers[i], -kMaxScreenCoordinate, kMaxScreenCoordinate);
        } else if (word == "drag") {
            c.kind = K::Drag;
            ok = ParseNumbers(rest, 5, numbers);
            for (size_t i = 0; ok && i < 4 && range.empty(); ++i)
                range = OutOfRange("화면 좌표", numbers[i], -kMaxScreenCoordinate, kMaxScreenCoordinate);
            // The fifth number is a duration, so it has its own limits, checked only once the four
            // coordinates have passed.
            if (ok && range.empty()) range = OutOfRange("끄는 초", numbers[4], 0, kMaxScriptSeconds);
        } else if (word == "key") {
            c.kind = K::Key;
            c.text = std::string(rest);
            ok = !rest.empty();
        } else if (word == "screenshot") {
            c.kind = K::Screenshot;
            c.text = std::string(rest);
            ok = !rest.empty();
        } else if (word == "log") {
            // `log` leaves `ok` alone, so an empty text is accepted, unlike for `tap`, `key` and
            // `screenshot`.
            c.kind = K::Log;
            c.text = std::string(rest);
        } else if (word == "quit") {
            c.kind = K::Quit;
            ok = rest.empty();
        } else {
            if (error) *error = fmt::format("자동 실행 스크립트 {}번째 줄: 알 수 없는 명령 '{}'", lineNumber, word);
            return std::nullopt;
        }
        if (!ok) {
            if (error) *error = fmt::format("자동 실행 스크립트 {}번째 줄: 잘못된 인자 '{}'", lineNumber, line);
            return std::nullopt;
        }
        if (!range.empty()) {
            if (error) *error = fmt::format("자동 실행 스크립트 {}번째 줄: {}", lineNumber, range);
            return std::nullopt;
        }
        for (double v : numbers) c.numbers.push_back(static_cast<float>(v));
        // The range check above has already held the count to 0 to 6000000, so the cast to int
        // cannot overflow.
        if (c.kind == K::Frames) c.frames = static_cast<int>(numbers[0]);
        commands.push_back(std::move(c));
        if (end == text.size()) break;
    }
    return commands;
}

}  // namespace engine
