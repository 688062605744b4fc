// Painting draw lists with SDL2.
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"

namespace engine {

static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");
static_assert(sizeof(DrawVertex) == 12, "a vertex is two floats and four bytes");

SdlDrawListPainter::SdlDrawListPainter(SDL_Renderer* renderer, const SdlFonts& fonts)
    : renderer(renderer), fonts(fonts), textCache(renderer, fonts) {}

void SdlDrawListPainter::ApplyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Rect& c = clips.back();
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.width) || !std::isfinite(c.height) ||
        std::abs(c.x) > 1e6f || std::abs(c.y) > 1e6f || c.width > 1e6f || c.height > 1e6f) {
        SDL_Rect nothing{-1, -1, 1, 1};
        SDL_RenderSetClipRect(renderer, &nothing);
        return;
    }
    SDL_Rect rect{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                  static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
    if (rect.w <= 0 || rect.h <= 0) rect = {-1, -1, 1, 1};  // an empty clip shows nothing
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlDrawListPainter::Paint(const DrawList& list) {
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);

    // A vertex with a NaN or infinite coordinate (a layout gone wrong) is drawn at the origin as a
    // degenerate point instead of reaching the rasteriser.
    const std::vector<DrawVertex>* source = &list.Vertices();
    bool allFinite = std::all_of(source->begin(), source->end(), [](const DrawVertex& v) {
        return std::isfinite(v.position.x) && std::isfinite(v.position.y);
    });
    if (!allFinite) {
        sanitized = *source;
        for (DrawVertex& v : sanitized)
            if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) v.position = {0.0f, 0.0f};
        source = &sanitized;
    }
    const auto& vertices = *source;
    const auto& indices = list.Indices();
    for (const DrawList::Command& command : list.Commands()) {
        switch (command.kind) {
            case DrawList::CommandKind::Triangles: {
                if (command.count == 0 || vertices.empty()) break;
                SDL_SetRenderDrawBlendMode(renderer, command.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                PaintTriangles(vertices, indices, command.first, command.count);
                break;
            }
            case DrawList::CommandKind::Text: PaintText(list.Texts()[command.first]); break;
            case DrawList::CommandKind::PushClip:
                clips.push_back(command.clip);
                ApplyClip();
                break;
            case DrawList::CommandKind::PopClip:
                if (!clips.empty()) clips.pop_back();
                ApplyClip();
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    textCache.EndFrame();
}

namespace {

// True when six indices from `at` are the two triangles of an axis-aligned rect in one colour
// (what AddRectFilled makes); `rect` gets the rect.
bool IsPlainRect(const std::vector<DrawVertex>& v, const int* idx, SDL_FRect& rect) {
    int b = idx[0];
    if (idx[1] != b + 1 || idx[2] != b + 2 || idx[3] != b || idx[4] != b + 2 || idx[5] != b + 3) return false;
    const DrawVertex &p0 = v[b], &p1 = v[b + 1], &p2 = v[b + 2], &p3 = v[b + 3];
    if (!(p0.color == p1.color && p0.color == p2.color && p0.color == p3.color)) return false;
    bool aligned = (p0.position.y == p1.position.y && p1.position.x == p2.position.x &&
                    p2.position.y == p3.position.y && p3.position.x == p0.position.x) ||
                   (p0.position.x == p1.position.x && p1.position.y == p2.position.y &&
                    p2.position.x == p3.position.x && p3.position.y == p0.position.y);
    if (!aligned) return false;
    float x0 = std::min(p0.position.x, p2.position.x), x1 = std::max(p0.position.x, p2.position.x);
    float y0 = std::min(p0.position.y, p2.position.y), y1 = std::max(p0.position.y, p2.position.y);
    rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

void SdlDrawListPainter::PaintTriangles(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
                                        uint32_t first, uint32_t count) {
    // Plain rects (backgrounds, panels) go through the renderer's rect fill, many times faster than
    // two triangles in the software renderer; the triangles between them go in one call.
    const DrawVertex* v = vertices.data();
    auto geometry = [&](uint32_t from, uint32_t to) {
        if (to <= from) return;
        SDL_RenderGeometryRaw(renderer, nullptr, &v->position.x, sizeof(DrawVertex),
                              reinterpret_cast<const SDL_Color*>(&v->color), sizeof(DrawVertex), nullptr, 0,
                              static_cast<int>(vertices.size()), indices.data() + from, static_cast<int>(to - from),
                              sizeof(int));
    };
    uint32_t end = first + count, pending = first;
    for (uint32_t at = first; at + 6 <= end; at += 3) {
        SDL_FRect rect;
        if (indices[at] + 3 >= static_cast<int>(vertices.size()) || !IsPlainRect(vertices, indices.data() + at, rect))
            continue;
        // Only big rects are worth leaving the batch for.
        if (rect.w * rect.h < 4096.0f) {
            at += 3;
            continue;
        }
        geometry(pending, at);
        const Color32& c = vertices[indices[at]].color;
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &rect);
        pending = at + 6;
        at += 3;
    }
    geometry(pending, end);
}

void SdlDrawListPainter::PaintText(const TextItem& item) {
    TextLayout layout = LayoutText(item, fonts);
    int outlineWidth = item.outline && item.outline->a > 0.0f ? std::max(1, static_cast<int>(std::lround(item.outlineWidth))) : 0;
    for (const TextRun& run : layout.runs) {
        Color32 color = ToColor32(run.color);
        if (color.a == 0) continue;
        if (!std::isfinite(run.position.x) || !std::isfinite(run.position.y) || std::abs(run.position.x) > 1e6f ||
            std::abs(run.position.y) > 1e6f)
            continue;
        const SdlTextCache::Entry* entry = textCache.Get(run.text, item.fontSize, item.bold, outlineWidth);
        if (!entry) continue;
        int x = static_cast<int>(std::lround(run.position.x));
        int y = static_cast<int>(std::lround(run.position.y));
        if (entry->outline) {
            Color32 o = ToColor32(*item.outline);
            SDL_SetTextureColorMod(entry->outline, o.r, o.g, o.b);
            SDL_SetTextureAlphaMod(entry->outline, static_cast<uint8_t>(o.a * color.a / 255));
            int w = 0, h = 0;
            SDL_QueryTexture(entry->outline, nullptr, nullptr, &w, &h);
            SDL_Rect dst{x - entry->outlinePad, y - entry->outlinePad, w, h};
            SDL_RenderCopy(renderer, entry->outline, nullptr, &dst);
        }
        SDL_SetTextureColorMod(entry->fill, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(entry->fill, color.a);
        SDL_Rect dst{x, y, entry->width, entry->height};
        SDL_RenderCopy(renderer, entry->fill, nullptr, &dst);
    }
}

}  // namespace engine
