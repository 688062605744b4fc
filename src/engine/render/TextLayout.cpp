// Text layout: pieces (words, spaces, single wide characters) placed greedily on lines.
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {

char32_t NextCodePoint(std::string_view text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(at);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++at;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    if (at + static_cast<size_t>(extra) >= text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char b = byte(at + i);
        if ((b & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    at += extra + 1;
    return cp;
}

size_t CodePointCount(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) NextCodePoint(text, at);
    return count;
}

bool IsWideCodePoint(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF);
}

namespace {

enum class PieceKind { Word, Space, Wide, Break };

struct Piece {
    PieceKind kind;
    std::string text;
    size_t span;
    float width = 0.0f;
};

// Cuts the spans into pieces: words of narrow characters, runs of spaces, single wide characters
// and line breaks.
std::vector<Piece> CutPieces(const std::vector<TextSpan>& spans) {
    std::vector<Piece> pieces;
    for (size_t s = 0; s < spans.size(); ++s) {
        std::string_view text = spans[s].text;
        size_t at = 0;
        while (at < text.size()) {
            size_t start = at;
            char32_t cp = NextCodePoint(text, at);
            PieceKind kind = cp == U'\n'                   ? PieceKind::Break
                             : (cp == U' ' || cp == U'\t') ? PieceKind::Space
                             : IsWideCodePoint(cp)         ? PieceKind::Wide
                                                           : PieceKind::Word;
            if (cp == U'\r') continue;
            std::string_view piece = text.substr(start, at - start);
            bool joins = !pieces.empty() && pieces.back().span == s && pieces.back().kind == kind &&
                         (kind == PieceKind::Word || kind == PieceKind::Space);
            if (joins) pieces.back().text.append(piece);
            else pieces.push_back({kind, std::string(cp == U'\t' ? std::string_view(" ") : piece), s});
        }
    }
    return pieces;
}

}  // namespace

TextLayout LayoutText(const TextItem& item, const TextMeasurer& measurer) {
    TextLayout layout;
    std::vector<TextSpan> ownSpans;
    const std::vector<TextSpan>* spans = &item.spans;
    if (item.spans.empty()) {
        ownSpans.push_back({item.text, item.color});
        spans = &ownSpans;
    }
    float size = item.fontSize > 0.0f ? item.fontSize : 1.0f;
    layout.lineHeight = measurer.LineHeight(size, item.bold) * (item.lineSpacing > 0.0f ? item.lineSpacing : 1.0f);
    float wrapWidth = item.wrap && item.rect.width > 0.0f ? item.rect.width : 0.0f;

    std::vector<Piece> pieces = CutPieces(*spans);
    for (Piece& p : pieces)
        if (p.kind != PieceKind::Break) p.width = measurer.MeasureLine(p.text, size, item.bold).x;

    // A word wider than the wrap width is cut between its characters.
    if (wrapWidth > 0.0f) {
        std::vector<Piece> cut;
        for (Piece& p : pieces) {
            if (p.kind != PieceKind::Word || p.width <= wrapWidth) {
                cut.push_back(std::move(p));
                continue;
            }
            size_t at = 0;
            while (at < p.text.size()) {
                size_t start = at;
                NextCodePoint(p.text, at);
                Piece one{PieceKind::Wide, p.text.substr(start, at - start), p.span};
                one.width = measurer.MeasureLine(one.text, size, item.bold).x;
                cut.push_back(std::move(one));
            }
        }
        pieces = std::move(cut);
    }

    // Greedy lines: a piece that does not fit starts the next line; spaces at a break are dropped.
    std::vector<std::vector<const Piece*>> lines(1);
    std::vector<float> widths(1, 0.0f);
    for (const Piece& p : pieces) {
        if (p.kind == PieceKind::Break) {
            lines.emplace_back();
            widths.push_back(0.0f);
            continue;
        }
        if (wrapWidth > 0.0f && p.kind != PieceKind::Space && !lines.back().empty() &&
            widths.back() + p.width > wrapWidth + 0.01f) {
            while (!lines.back().empty() && lines.back().back()->kind == PieceKind::Space) {
                widths.back() -= lines.back().back()->width;
                lines.back().pop_back();
            }
            lines.emplace_back();
            widths.push_back(0.0f);
        }
        lines.back().push_back(&p);
        widths.back() += p.width;
    }

    layout.lineCount = static_cast<int>(lines.size());
    float blockHeight = layout.lineHeight * static_cast<float>(lines.size());
    float widest = 0.0f;
    for (float w : widths) widest = std::max(widest, w);
    layout.size = {widest, blockHeight};

    const Rect& r = item.rect;
    float top = r.y;
    if (item.valign == VAlign::Middle) top = r.y + (r.height - blockHeight) * 0.5f;
    if (item.valign == VAlign::Bottom) top = r.yMax() - blockHeight;
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = r.x;
        if (item.align == HAlign::Center) x = r.x + (r.width - widths[l]) * 0.5f;
        if (item.align == HAlign::Right) x = r.xMax() - widths[l];
        float y = top + layout.lineHeight * static_cast<float>(l);
        for (const Piece* p : lines[l]) {
            const Color& color = (*spans)[p->span].color;
            if (!layout.runs.empty() && layout.runs.back().position.y == y && layout.runs.back().color == color) {
                layout.runs.back().text += p->text;
                layout.runs.back().width += p->width;
            } else {
                layout.runs.push_back({p->text, color, {x, y}, p->width});
            }
            x += p->width;
        }
    }
    // Runs of only spaces draw nothing.
    std::erase_if(layout.runs, [](const TextRun& run) { return run.text.find_first_not_of(' ') == std::string::npos; });
    return layout;
}

}  // namespace engine
