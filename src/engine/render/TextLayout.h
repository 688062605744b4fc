// Lays a text item out into lines of coloured runs with the measurer in use; both backends and the
// UI's size queries share it, so what is measured is what is drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// A piece of one line in one colour; `position` is its top left in pixels.
struct TextRun {
    std::string text;
    Color color = Colors::white;
    glm::vec2 position{0.0f};
    float width = 0.0f;
};

struct TextLayout {
    std::vector<TextRun> runs;
    int lineCount = 0;
    glm::vec2 size{0.0f};  // width of the widest line, height of all lines
    float lineHeight = 0.0f;
};

TextLayout LayoutText(const TextItem& item, const TextMeasurer& measurer);

// The next code point of `text` at `at` (advanced past it); U+FFFD for a malformed byte.
char32_t NextCodePoint(std::string_view text, size_t& at);
// Number of code points (a malformed byte counts as one).
size_t CodePointCount(std::string_view text);
// Hangul, CJK and full-width forms: drawn about one em wide.
bool IsWideCodePoint(char32_t cp);

}  // namespace engine
