// Automation scripts: one command a line (wait, frames, tap, tapxy, drag, key, screenshot, log, quit).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AutomationCommand {
    enum class Kind { Wait, Frames, Tap, TapXY, Drag, Key, Screenshot, Log, Quit };
    Kind kind;
    int line = 0;      // line in the script, from 1
    std::string text;  // object path, key name, file or log text
    std::vector<float> numbers;
    int frames = 0;  // the count of `frames`
};

// The ranges a script's numbers must keep: waits and drags up to about 28 hours of game time, frames up
// to the same span at 60 frames a second, screen points within a generous margin of any display.
inline constexpr double kMaxScriptSeconds = 100000.0;
inline constexpr double kMaxScriptFrames = 6000000.0;
inline constexpr double kMaxScreenCoordinate = 100000.0;

// Parses a script; blank lines and lines starting with '#' are skipped. On a malformed line or a number
// out of its range returns nullopt and sets `error` to a message naming the line.
std::optional<std::vector<AutomationCommand>> ParseAutomationScript(std::string_view text, std::string* error);

}  // namespace engine
