// The rich-text tags of the game's texts, parsed into coloured runs.
#include "engine/ui/RichText.h"

#include <cctype>
#include <optional>

namespace engine {
namespace {

// Works byte by byte and keeps the length, so offsets found in the lowered copy also fit the
// source. The unsigned cast matters because tolower is undefined for negative char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<Color> NamedOrHexColor(std::string_view value) {
    // Quotes come off only as a matching pair; the size test keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') return ParseHexColor(value);
    std::string name = Lower(value);
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"white", Colors::white},
        {"black", Colors::black},
        {"red", Colors::red},
        {"green", {0.0f, 0.5f, 0.0f, 1.0f}},
        {"blue", Colors::blue},
        {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
        {"orange", {1.0f, 0.65f, 0.0f, 1.0f}},
        {"grey", Colors::gray},
        {"gray", Colors::gray},
        {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
        {"magenta", {1.0f, 0.0f, 1.0f, 1.0f}},
        {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    };
    for (const Named& n : kNames)
        if (name == n.name) return n.color;
    // An unknown name gives no colour, which makes ReadTag refuse the tag, so it stays visible as
    // text.
    return std::nullopt;
}

enum class TagKind { None, OpenColor, CloseColor, OpenStyle, CloseStyle };

// A kind of None means the '<' is ordinary text; for the other kinds, length is the number of
// bytes to skip.
struct Tag {
    TagKind kind = TagKind::None;
    std::string style;  // "b", "i", "size"
    Color color{};
    size_t length = 0;
};

// Reads a tag starting at text[at] == '<'.
Tag ReadTag(std::string_view text, size_t at) {
    // The nearest '>' ends the tag. In "a < b <b>" the first '<' yields the body " b <b", which
    // matches nothing, and the scan later reaches the real "<b>" by itself.
    size_t close = text.find('>', at);
    if (close == std::string_view::npos) return {};
    std::string_view body = text.substr(at + 1, close - at - 1);
    Tag tag;
    // Counts both brackets: "<b>" at 0 has close = 2 and length 3.
    tag.length = close - at + 1;
    std::string lower = Lower(body);
    if (lower.rfind("color=", 0) == 0) {
        auto color = NamedOrHexColor(body.substr(6));
        if (!color) return {};
        tag.kind = TagKind::OpenColor;
        tag.color = *color;
    } else if (lower == "/color") {
        tag.kind = TagKind::CloseColor;
    } else if (lower == "b" || lower == "i") {
        tag.kind = TagKind::OpenStyle;
        tag.style = lower;
    } else if (lower.rfind("size=", 0) == 0 && lower.size() > 5) {
        // Only digits and dots pass, so "<size=50%>" stays as text. The number itself is not kept,
        // since sizes do not affect the runs.
        for (size_t i = 5; i < lower.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(lower[i])) && lower[i] != '.') return {};
        tag.kind = TagKind::OpenStyle;
        tag.style = "size";
    } else if (lower == "/b" || lower == "/i" || lower == "/size") {
        tag.kind = TagKind::CloseStyle;
        // Drops the slash so the name can be compared with the one pushed by the opening tag.
        tag.style = lower.substr(1);
    } else {
        return {};
    }
    return tag;
}

void Append(std::vector<TextSpan>& spans, std::string_view piece, const Color& color) {
    if (piece.empty()) return;
    // Extends the last run when the colour is unchanged, so a dropped style tag does not split it:
    // "x<b>y</b>" gives the single run "xy".
    if (!spans.empty() && spans.back().color == color) spans.back().text += piece;
    else spans.push_back({std::string(piece), color});
}

}  // namespace

// Scans once, with plainStart marking the first byte not yet output. Each accepted tag first
// flushes the text before it in the colour in force, then changes a stack. With
// "a<color=red>b</color>c" the runs are "a" in the base colour, "b" in red and "c" in the base
// colour again.
std::vector<TextSpan> ParseRichText(std::string_view text, const Color& baseColor) {
    std::vector<TextSpan> spans;
    std::vector<Color> colors{baseColor};
    std::vector<std::string> styles;
    size_t plainStart = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '<') {
            ++at;
            continue;
        }
        Tag tag = ReadTag(text, at);
        bool taken = false;
        switch (tag.kind) {
            case TagKind::OpenColor:
                Append(spans, text.substr(plainStart, at - plainStart), colors.back());
                colors.push_back(tag.color);
                taken = true;
                break;
            case TagKind::CloseColor:
                // The bottom entry is baseColor and is never popped, so colors.back() is valid
                // throughout; a stray "</color>" stays as text.
                if (colors.size() > 1) {
                    Append(spans, text.substr(plainStart, at - plainStart), colors.back());
                    colors.pop_back();
                    taken = true;
                }
                break;
            case TagKind::OpenStyle:
                Append(spans, text.substr(plainStart, at - plainStart), colors.back());
                styles.push_back(tag.style);
                taken = true;
                break;
            case TagKind::CloseStyle:
                // A style closes only if it is the innermost one open: in "<b><i>x</b>" the "</b>"
                // meets "i" and remains in the text.
                if (!styles.empty() && styles.back() == tag.style) {
                    Append(spans, text.substr(plainStart, at - plainStart), colors.back());
                    styles.pop_back();
                    taken = true;
                }
                break;
            case TagKind::None: break;
        }
        if (taken) {
            at += tag.length;
            plainStart = at;
        } else {
            // Steps over the '<' alone and leaves plainStart, so the refused tag goes out with the
            // next flush and its inside is still searched for tags.
            ++at;
        }
    }
    // After a tag at the very end this piece is empty, and Append ignores it.
    Append(spans, text.substr(plainStart), colors.back());
    return spans;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextSpan& span : ParseRichText(text, Colors::white)) plain += span.text;
    return plain;
}

}  // namespace engine
