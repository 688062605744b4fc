// The line grammar of the scenario scripts: spoken lines, narration, action, pause and command lines,
// and the UTF-8 counting the typewriter shows them by.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a line of a scenario script is, by its first character.
enum class ScenarioLineKind {
    Comment,  // "/..."
    Blank,    // an empty line
    Spoken,   // '"...': a text with or without a speaker
    Action,   // ":target.Command": a command without arguments on a target chosen by name
    Pause,    // " ...": nothing happens, the next tap goes on
    Command,  // "[target.]Command(arguments)"
};

struct ScenarioLine {
    ScenarioLineKind kind = ScenarioLineKind::Blank;
    // Spoken lines: the speaker (empty for narration) and the text ("%" already a line break).
    std::string speaker;
    std::string text;
    bool narration = false;
    // Action and command lines.
    std::string target;  // empty when the line names none
    std::string command;
    std::vector<std::string> arguments;  // trimmed of blanks and quotes; "()" gives one empty argument
    bool hasParentheses = false;         // command lines: false when the line has no "("
};

// Reads one line of a script (without its line break).
ScenarioLine ParseScenarioLine(std::string_view line);
// Splits a script's text into lines at CR, LF or CR LF.
std::vector<std::string> SplitScenarioLines(std::string_view text);

// The number of code points of a UTF-8 text (a stray byte counts as one).
size_t Utf8Length(std::string_view text);
// The first `count` code points of a UTF-8 text, never cutting a character in two.
std::string Utf8Prefix(std::string_view text, size_t count);
