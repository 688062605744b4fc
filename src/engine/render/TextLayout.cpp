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

enum class PieceKind { Word, Space, Break };

struct Piece {
    PieceKind kind;
    std::string text;
    size_t span;
    float width = 0.0f;
    bool glued = false;  // a word right after another word with no space between (a colour change)
};

// Cuts the spans into pieces: words (runs of anything but spaces, Hangul and Latin alike), runs of
// spaces and line breaks. A word that goes on in the next span is glued to it.
std::vector<Piece> CutPieces(const std::vector<TextSpan>& spans) {
    std::vector<Piece> pieces;
    for (size_t s = 0; s < spans.size(); ++s) {
        std::string_view text = spans[s].text;
        size_t at = 0;
        while (at < text.size()) {
            size_t start = at;
            char32_t cp = NextCodePoint(text, at);
            if (cp == U'\r') continue;
            PieceKind kind = cp == U'\n' ? PieceKind::Break
                             : (cp == U' ' || cp == U'\t') ? PieceKind::Space
                                                          : PieceKind::Word;
            std::string_view piece = text.substr(start, at - start);
            const bool sameRun = !pieces.empty() && pieces.back().kind == kind && kind != PieceKind::Break;
            if (sameRun && pieces.back().span == s) {
                pieces.back().text.append(piece);
                continue;
            }
            Piece next{kind, std::string(cp == U'\t' ? std::string_view(" ") : piece), s};
            next.glued = sameRun && kind == PieceKind::Word;
            pieces.push_back(std::move(next));
        }
    }
    return pieces;
}

// Marks that may not begin a line: they stay with the character before them.
bool ClosesAWord(std::string_view character) {
    static constexpr std::string_view kClosing[] = {".", ",", "!", "?", ";", ":", ")", "]", "}", "%", "~",
                                                    "'", "\"", "…", "」", "』", "》", "〉", "”", "’", "。", "、"};
    for (std::string_view c : kClosing)
        if (character == c) return true;
    return false;
}

// One code point of a word, measured.
struct Letter {
    std::string text;
    size_t span;
    float width;
};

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

    // Lines of pieces. Korean breaks between words, as words of other scripts do: a word (glued parts
    // included) that does not fit starts the next line, and spaces at a break are dropped. Only a word
    // wider than the whole line is cut between its characters, never before a closing mark and never
    // leaving one syllable alone.
    std::vector<Piece> placed;  // what the lines hold, words cut into their pieces where they had to be
    std::vector<std::vector<size_t>> lines(1);
    std::vector<float> widths(1, 0.0f);
    const auto newLine = [&] {
        while (!lines.back().empty() && placed[lines.back().back()].kind == PieceKind::Space) {
            widths.back() -= placed[lines.back().back()].width;
            lines.back().pop_back();
        }
        lines.emplace_back();
        widths.push_back(0.0f);
    };
    const auto put = [&](Piece piece) {
        widths.back() += piece.width;
        lines.back().push_back(placed.size());
        placed.push_back(std::move(piece));
    };
    const auto lineHasWord = [&] {
        for (size_t index : lines.back())
            if (placed[index].kind == PieceKind::Word) return true;
        return false;
    };
    for (size_t i = 0; i < pieces.size();) {
        const Piece& p = pieces[i];
        if (p.kind == PieceKind::Break) {
            newLine();
            ++i;
            continue;
        }
        if (p.kind == PieceKind::Space) {
            put(p);
            ++i;
            continue;
        }
        // A whole word: this piece and the pieces glued to it.
        size_t end = i + 1;
        float width = p.width;
        while (end < pieces.size() && pieces[end].glued) width += pieces[end++].width;
        const bool fitsHere = wrapWidth <= 0.0f || widths.back() + width <= wrapWidth + 0.01f;
        const bool fitsALine = wrapWidth <= 0.0f || width <= wrapWidth + 0.01f;
        if (fitsALine) {
            if (!fitsHere && lineHasWord()) newLine();
            for (size_t k = i; k < end; ++k) put(pieces[k]);
            i = end;
            continue;
        }
        // Wider than a line: its letters, filled line by line.
        if (lineHasWord()) newLine();
        std::vector<Letter> letters;
        for (size_t k = i; k < end; ++k)
            for (size_t at = 0; at < pieces[k].text.size();) {
                const size_t start = at;
                NextCodePoint(pieces[k].text, at);
                Letter letter{pieces[k].text.substr(start, at - start), pieces[k].span, 0.0f};
                letter.width = measurer.MeasureLine(letter.text, size, item.bold).x;
                letters.push_back(std::move(letter));
            }
        const auto syllablesFrom = [&](size_t from) {
            size_t count = 0;
            for (size_t k = from; k < letters.size(); ++k) count += !ClosesAWord(letters[k].text);
            return count;
        };
        for (size_t from = 0; from < letters.size();) {
            size_t to = from;
            float used = widths.back();
            while (to < letters.size() && (to == from || used + letters[to].width <= wrapWidth + 0.01f))
                used += letters[to++].width;
            if (to < letters.size()) {
                // A closing mark goes with the letter before it; one syllable is never left alone.
                while (to - from > 1 && ClosesAWord(letters[to].text)) --to;
                if (to - from > 2 && syllablesFrom(to) == 1) --to;
            }
            for (size_t k = from; k < to; ++k) put({PieceKind::Word, letters[k].text, letters[k].span, letters[k].width});
            from = to;
            if (from < letters.size()) newLine();
        }
        i = end;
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
        for (const size_t index : lines[l]) {
            const Piece* p = &placed[index];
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
