// The game's message templates: "{0}", "{1}" placeholders and the "{0}" line break of table texts.
#pragma once

#include <string>
#include <string_view>

// `text` with every `token` replaced by `value` (left to right, replacements not searched again).
inline std::string ReplaceAll(std::string_view text, std::string_view token, std::string_view value) {
    if (token.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(token); at != std::string_view::npos; at = text.find(token, from)) {
        out.append(text.substr(from, at - from));
        out.append(value);
        from = at + token.size();
    }
    out.append(text.substr(from));
    return out;
}

// A table or message text with its "{0}" line breaks turned into real ones.
inline std::string WithLineBreaks(std::string_view text) { return ReplaceAll(text, "{0}", "\n"); }
