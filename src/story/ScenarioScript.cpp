// The line grammar of the scenario scripts, and the UTF-8 counting the typewriter shows them by.
#include "story/ScenarioScript.h"

#include <algorithm>

namespace {

// Cuts the text at each character found in `separators` and keeps empty parts, so the result has
// at least one element and callers may read parts[0] unchecked: "a,,b" gives "a", "" and "b".
std::vector<std::string> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (separators.find(c) != std::string_view::npos) {
            parts.push_back(std::move(part));
            // A moved-from string has no guaranteed content, so it is cleared before the next part
            // is built.
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(std::move(part));
    return parts;
}

std::string Trim(std::string_view text, std::string_view characters) {
    // Text made up wholly of the trimmed characters has no first match and gives an empty string;
    // once a first is found, a last exists too.
    const size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

constexpr std::string_view kBlanks = " \t";

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Where the code point starting at `i` ends: a lead byte takes the continuation bytes it announces
// that follow it; anything else is one byte.
size_t NextCodePoint(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    if ((lead & 0xE0u) == 0xC0u) length = 2;
    else if ((lead & 0xF0u) == 0xE0u) length = 3;
    else if ((lead & 0xF8u) == 0xF0u) length = 4;
    // Starts past the lead byte and stops at the text's end or at a byte that does not continue
    // the character, so a cut-off sequence is not overrun and callers' loops advance by at least
    // one byte.
    size_t end = i + 1;
    while (end < text.size() && end < i + length && IsContinuationByte(static_cast<unsigned char>(text[end]))) ++end;
    return end;
}

// Quotes and "%" are replaced before the split, over the whole line: `"lea": "Hi%there"` gives the
// speaker "lea" and the text "  Hi", a line break, "there ". Any colon, even inside the quotes,
// ends the speaker.
ScenarioLine ParseSpoken(std::string_view line) {
    ScenarioLine parsed;
    parsed.kind = ScenarioLineKind::Spoken;
    std::string text(line);
    std::replace(text.begin(), text.end(), '"', ' ');
    std::replace(text.begin(), text.end(), '%', '\n');
    std::vector<std::string> parts = Split(text, ":");
    if (parts.size() == 1) {
        parsed.narration = true;
        parsed.text = std::move(text);
    } else {
        parsed.speaker = Trim(parts[0], kBlanks);
        parsed.text = std::move(parts[1]);  // its blanks stay; a second ":" and what follows are dropped
    }
    return parsed;
}

// ":user.Show" splits into ":user" and "Show", and the colon is then trimmed off the target.
// Without a dot the command stays empty.
ScenarioLine ParseAction(std::string_view line) {
    ScenarioLine parsed;
    parsed.kind = ScenarioLineKind::Action;
    const std::vector<std::string> parts = Split(line, ".");
    parsed.target = Trim(Trim(parts[0], ":"), kBlanks);
    if (parts.size() > 1) parsed.command = Trim(parts[1], kBlanks);
    return parsed;
}

ScenarioLine ParseCommand(std::string_view line) {
    ScenarioLine parsed;
    parsed.kind = ScenarioLineKind::Command;
    parsed.hasParentheses = line.find('(') != std::string_view::npos;
    // Parentheses are split off before dots, so "hero.Position(1.5, 2)" keeps the dot of 1.5 out
    // of the target and command.
    const std::vector<std::string> parts = Split(line, "()");
    const std::vector<std::string> head = Split(parts[0], ".");
    if (head.size() == 1) {
        parsed.command = Trim(head[0], kBlanks);
    } else {
        parsed.target = Trim(head[0], kBlanks);
        parsed.command = Trim(head[1], kBlanks);
    }
    // Splitting an empty text still yields one part, hence one empty argument for "()". Blanks go
    // before quotes, so blanks inside the quotes survive; a comma splits even there.
    if (parsed.hasParentheses && parts.size() > 1)
        for (const std::string& argument : Split(parts[1], ","))
            parsed.arguments.push_back(Trim(Trim(argument, kBlanks), "\""));
    return parsed;
}

}  // namespace

ScenarioLine ParseScenarioLine(std::string_view line) {
    // front() needs a non-empty line, so this check comes first; the default result is of kind
    // Blank.
    if (line.empty()) return {};
    switch (line.front()) {
        case '/': {
            ScenarioLine comment;
            comment.kind = ScenarioLineKind::Comment;
            return comment;
        }
        case '"':
            return ParseSpoken(line);
        case ':':
            return ParseAction(line);
        case ' ': {
            ScenarioLine pause;
            pause.kind = ScenarioLineKind::Pause;
            return pause;
        }
        default:
            return ParseCommand(line);
    }
}

std::vector<std::string> SplitScenarioLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line after each
            // real one.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    // The last line is added even when empty, so a text ending in a line break yields a final
    // blank line.
    lines.push_back(std::move(line));
    return lines;
}

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i = NextCodePoint(text, i)) ++count;
    return count;
}

std::string Utf8Prefix(std::string_view text, size_t count) {
    size_t end = 0;
    // Steps by whole code points; a count beyond the text's length returns all of it.
    for (size_t seen = 0; seen < count && end < text.size(); ++seen) end = NextCodePoint(text, end);
    return std::string(text.substr(0, end));
}
