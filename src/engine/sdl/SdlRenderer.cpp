// Painting draw lists with SDL2.
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/sdl/SdlTriangleFill.h"

namespace engine {

// Turns a draw list into pixels, command by command, with a stack of clips kept along the way.
// Paint resets the target and the clips, then sends triangles to PaintTriangles, which leaves all
// filling to SDL, or, when a direct surface is set, to PaintTrianglesDirect, which writes flat
// colours into the surface itself. In direct mode SDL's queue and our own writes end in the same
// pixels, so sdlPending and FlushSdl keep them in command order. SDL reads positions and colours
// straight out of the DrawVertex array, so its layout is asserted here.
static_assert(sizeof(Color32) == sizeof(SDL_Color), "vertex colours are handed to SDL as they are");
static_assert(sizeof(DrawVertex) == 12, "a vertex is two floats and four bytes");

SdlDrawListPainter::SdlDrawListPainter(SDL_Renderer* renderer, const SdlFonts& fonts)
    : renderer(renderer), fonts(fonts), textCache(renderer, fonts) {
    SDL_RendererInfo info;
    // Only a software renderer gets large triangles in bands. If the query fails the flag stays
    // false and triangles go out whole.
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0)
        softwareRenderer = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SDL_Rect SdlDrawListPainter::ClipRect() const {
    const Rect& c = clips.back();
    // One pixel left of and above the target, so clipping to it hides everything.
    const SDL_Rect nothing{-1, -1, 1, 1};
    // Checked before the casts below, since converting a float that does not fit an int is
    // undefined.
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.width) || !std::isfinite(c.height) ||
        std::abs(c.x) > 1e6f || std::abs(c.y) > 1e6f || c.width > 1e6f || c.height > 1e6f)
        return nothing;
    // The corner is rounded down and the size up, each on its own: x 10.6 with width 20.2 becomes
    // x 10 with width 21.
    SDL_Rect rect{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y)),
                  static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
    if (rect.w <= 0 || rect.h <= 0) return nothing;  // an empty clip shows nothing
    return rect;
}

// Only the top of the stack counts. A pushed clip replaces the one below it and is not intersected
// with it here, and popping brings the lower one back.
void SdlDrawListPainter::ApplyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect rect = ClipRect();
    SDL_RenderSetClipRect(renderer, &rect);
}

// Cuts the clip to the target: on 800 x 600, a clip at (700, 500) of 200 x 200 leaves (700, 500)
// with 100 x 100. A clip wholly outside gives false, and callers must not use `area` then.
bool SdlDrawListPainter::DrawArea(SDL_Rect& area) const {
    area = {0, 0, outputSize.x, outputSize.y};
    if (!clips.empty()) {
        const SDL_Rect clip = ClipRect();
        SDL_Rect both;
        if (!SDL_IntersectRect(&area, &clip, &both)) return false;
        area = both;
    }
    return area.w > 0 && area.h > 0;
}

void SdlDrawListPainter::Paint(const DrawList& list) {
    int outputWidth = 0, outputHeight = 0;
    // A failed query leaves the size at zero. DrawArea then returns false, so the direct path
    // draws no triangles and the SDL path does no banding.
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) outputWidth = outputHeight = 0;
    outputSize = {outputWidth, outputHeight};
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (directSurface) {
        // Black, unless the first thing drawn is an opaque rect over the whole target anyway.
        if (!StartsWithOpaqueCover(list)) {
            const SDL_Rect whole{0, 0, directSurface->w, directSurface->h};
            const SDL_FRect all{0.0f, 0.0f, static_cast<float>(whole.w), static_cast<float>(whole.h)};
            FillFlatRect(directSurface, whole, all, {0, 0, 0, 255}, false);
        }
    } else {
        SDL_RenderClear(renderer);
        sdlPending = true;
    }

    // A vertex with a NaN or infinite coordinate (a layout gone wrong) is drawn at the origin as a
    // degenerate point instead of reaching the rasteriser.
    const std::vector<DrawVertex>* source = &list.Vertices();
    bool allFinite = std::all_of(source->begin(), source->end(), [](const DrawVertex& v) {
        return std::isfinite(v.position.x) && std::isfinite(v.position.y);
    });
    if (!allFinite) {
        // The list is const, so the repair is made in a copy, and only on frames that need one.
        // The indices stay valid because no vertex is removed.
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
                // Our own fills do not look at SDL's blend mode, so the same choice is kept for
                // them here.
                blending = !command.opaque;
                if (directSurface) PaintTrianglesDirect(vertices, indices, command.first, command.count);
                else PaintTriangles(vertices, indices, command.first, command.count);
                break;
            }
            // For a text command `first` is a position in Texts(), not in the index array.
            case DrawList::CommandKind::Text: PaintText(list.Texts()[command.first]); break;
            case DrawList::CommandKind::PushClip:
                clips.push_back(command.clip);
                ApplyClip();
                break;
            case DrawList::CommandKind::PopClip:
                // A pop without a matching push is ignored, and ApplyClip then lifts the clipping
                // altogether.
                if (!clips.empty()) clips.pop_back();
                ApplyClip();
                break;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // Comes after the last text, when each entry drawn from this list has been stamped with the
    // current frame.
    textCache.EndFrame();
}

namespace {

// True when six indices from `at` are the two triangles of an axis-aligned rect in one colour
// (what AddRectFilled makes); `rect` gets the rect.
bool IsPlainRect(const std::vector<DrawVertex>& v, const int* idx, SDL_FRect& rect) {
    // Callers have already checked that b and b + 3 lie within the vertices. The pattern is tested
    // before any vertex is read, so the corners between them are in range too.
    int b = idx[0];
    if (idx[1] != b + 1 || idx[2] != b + 2 || idx[3] != b || idx[4] != b + 2 || idx[5] != b + 3) return false;
    const DrawVertex &p0 = v[b], &p1 = v[b + 1], &p2 = v[b + 2], &p3 = v[b + 3];
    if (!(p0.color == p1.color && p0.color == p2.color && p0.color == p3.color)) return false;
    // The first edge may run along x or along y, so both winding directions pass: (0,0) (10,0)
    // (10,5) (0,5) as well as (0,0) (0,5) (10,5) (10,0).
    bool aligned = (p0.position.y == p1.position.y && p1.position.x == p2.position.x &&
                    p2.position.y == p3.position.y && p3.position.x == p0.position.x) ||
                   (p0.position.x == p1.position.x && p1.position.y == p2.position.y &&
                    p2.position.x == p3.position.x && p3.position.y == p0.position.y);
    if (!aligned) return false;
    // p0 and p2 are opposite corners in either direction, and min and max keep width and height
    // from going negative whichever corner comes first.
    float x0 = std::min(p0.position.x, p2.position.x), x1 = std::max(p0.position.x, p2.position.x);
    float y0 = std::min(p0.position.y, p2.position.y), y1 = std::max(p0.position.y, p2.position.y);
    rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace

// Counts triangles that continue the pattern (b, b + 1, b + 2), (b, b + 2, b + 3) and so on in the
// colour of b. Indices 8 9 10, 8 10 11, 8 11 12, 8 20 21 give at + 9. A first triangle out of that
// pattern, such as 8 10 9, gives `at` itself. The caller has checked that the first triangle's
// indices are in range.
uint32_t SdlDrawListPainter::FlatFanEnd(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
                                        uint32_t at, uint32_t end) {
    const int base = indices[at];
    const int vertexCount = static_cast<int>(vertices.size());
    uint32_t next = at;
    // k stops at 13, which makes 14 triangles with 16 corners, the limit in kMaxFanCorners.
    for (int k = 0; next + 3 <= end && k + 2 < kMaxFanCorners; ++k, next += 3) {
        const int* t = indices.data() + next;
        // t[2] is the highest index of a matching triangle, so testing it alone against the count
        // is enough.
        if (t[0] != base || t[1] != base + k + 1 || t[2] != base + k + 2 || t[2] >= vertexCount) break;
        if (!(vertices[static_cast<size_t>(t[1])].color == vertices[static_cast<size_t>(base)].color &&
              vertices[static_cast<size_t>(t[2])].color == vertices[static_cast<size_t>(base)].color))
            break;
    }
    return next;
}

// Tells Paint that the black fill can be left out. Each case not recognised answers false, which
// costs one extra fill but never leaves old pixels showing.
bool SdlDrawListPainter::StartsWithOpaqueCover(const DrawList& list) const {
    const auto& commands = list.Commands();
    if (commands.empty() || commands[0].kind != DrawList::CommandKind::Triangles || !commands[0].opaque ||
        commands[0].count < 6 || !directSurface)
        return false;
    const auto& indices = list.Indices();
    const auto& vertices = list.Vertices();
    const int* t = indices.data() + commands[0].first;
    if (t[0] < 0 || static_cast<size_t>(t[0]) + 3 >= vertices.size()) return false;
    SDL_FRect rect;
    if (!IsPlainRect(vertices, t, rect) || vertices[static_cast<size_t>(t[0])].color.a != 255) return false;
    // Both the exact edges and the values cut to whole numbers must cover the surface. On one 800
    // wide, x -0.4 with width 800.8 passes: the right edge is 800.4, the width cuts to 800 and x
    // to 0. A rect at x -3 is refused however wide it is, since x cuts to -3.
    return rect.x <= 0.0f && rect.y <= 0.0f && rect.x + rect.w >= static_cast<float>(directSurface->w) &&
           rect.y + rect.h >= static_cast<float>(directSurface->h) && static_cast<int>(rect.w) >= directSurface->w &&
           static_cast<int>(rect.h) >= directSurface->h && static_cast<int>(rect.x) == 0 &&
           static_cast<int>(rect.y) == 0;
}

namespace {

// Triangles whose bounding box (within the target) is at least this many pixels are drawn in bands.
constexpr float kBandedTriangleArea = 16384.0f;
// Height of one band in pixels.
constexpr int kBandHeight = 16;
// How far the renderer's whole-pixel vertices may lie from ours, and more: the band clips are
// widened by this much so they never cut a pixel the triangle covers.
constexpr float kBandMargin = 2.0f;

}  // namespace

void SdlDrawListPainter::PaintTriangles(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
                                        uint32_t first, uint32_t count) {
    // Plain rects (backgrounds, panels) go through the renderer's rect fill, many times faster than
    // two triangles in the software renderer; the triangles between them go in one call. Large
    // triangles of the software renderer go in bands.
    const DrawVertex* v = vertices.data();
    const int vertexCount = static_cast<int>(vertices.size());
    auto geometry = [&](uint32_t from, uint32_t to) {
        if (to <= from) return;
        SDL_RenderGeometryRaw(renderer, nullptr, &v->position.x, sizeof(DrawVertex),
                              reinterpret_cast<const SDL_Color*>(&v->color), sizeof(DrawVertex), nullptr, 0,
                              vertexCount, indices.data() + from, static_cast<int>(to - from), sizeof(int));
    };
    // The part of the target a triangle may touch: the clip in force within the target.
    SDL_Rect area;
    // `area` is filled in only when DrawArea runs, and isLarge returns before reading it when
    // banding is off.
    const bool banding = softwareRenderer && DrawArea(area);
    const auto isLarge = [&](const int* triangle) {
        if (!banding) return false;
        // A triangle with an index out of range counts as not large, so its positions are never
        // read here.
        for (int k = 0; k < 3; ++k)
            if (triangle[k] < 0 || triangle[k] >= vertexCount) return false;
        const glm::vec2 a = v[triangle[0]].position, b = v[triangle[1]].position, c = v[triangle[2]].position;
        const glm::vec2 lo = glm::max(glm::min(a, glm::min(b, c)), glm::vec2(area.x, area.y));
        const glm::vec2 hi = glm::min(glm::max(a, glm::max(b, c)), glm::vec2(area.x + area.w, area.y + area.h));
        // The box has been cut to the visible area first, so a huge triangle with little on screen
        // stays in the batch. A visible 200 x 100 box is 20000 and goes in bands; 128 x 100 is
        // 12800 and does not.
        return hi.x > lo.x && hi.y > lo.y && (hi.x - lo.x) * (hi.y - lo.y) >= kBandedTriangleArea;
    };
    // Everything from `pending` up to the current triangle waits to be sent. A big rect or large
    // triangle first sends that run, so overlapping shapes keep their order. A big rect at index
    // 30 sends 0 to 29, fills itself and moves `pending` to 36.
    uint32_t end = first + count, pending = first;
    for (uint32_t at = first; at + 3 <= end; at += 3) {
        SDL_FRect rect;
        if (at + 6 <= end && indices[at] >= 0 && indices[at] + 3 < vertexCount &&
            IsPlainRect(vertices, indices.data() + at, rect)) {
            // Only big rects are worth leaving the batch for.
            if (rect.w * rect.h < 4096.0f) {
                // Steps over the rect's second triangle but leaves `pending` alone, so both go out
                // with the batch: 60 x 60 is 3600 and stays, 64 x 64 is 4096 and leaves it.
                at += 3;
                continue;
            }
            geometry(pending, at);
            const Color32& c = vertices[indices[at]].color;
            SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer, &rect);
            pending = at + 6;
            at += 3;
            continue;
        }
        if (!isLarge(indices.data() + at)) continue;
        geometry(pending, at);
        PaintTriangleInBands(vertices, indices.data() + at, area);
        pending = at + 3;
    }
    geometry(pending, end);
}

void SdlDrawListPainter::FlushSdl() {
    if (!sdlPending) return;
    SDL_RenderFlush(renderer);
    sdlPending = false;
}

void SdlDrawListPainter::PaintTrianglesDirect(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices,
                                              uint32_t first, uint32_t count) {
    // Plain rects go to SDL's rect fill (as SDL itself would turn them into one), triangles with
    // colours changing across them to SDL's geometry, the flat ones (most of a city) to our fill.
    const DrawVertex* v = vertices.data();
    const int vertexCount = static_cast<int>(vertices.size());
    SDL_Rect area;
    if (!DrawArea(area)) return;
    // The sum is made in 64 bits so it cannot wrap, and the end is held to the size of the index
    // array.
    const uint32_t end = std::min<uint64_t>(uint64_t{first} + count, indices.size());
    // A triangle with changing colours only moves shadedEnd forward. Each shape we fill ourselves
    // first calls drawShaded, then starts an empty run just behind itself, so nothing is sent
    // twice.
    uint32_t shaded = first, shadedEnd = first;  // a run of SDL-drawn triangles waiting
    const auto drawShaded = [&] {
        if (shadedEnd > shaded) {
            SDL_RenderGeometryRaw(renderer, nullptr, &v->position.x, sizeof(DrawVertex),
                                  reinterpret_cast<const SDL_Color*>(&v->color), sizeof(DrawVertex), nullptr, 0,
                                  vertexCount, indices.data() + shaded, static_cast<int>(shadedEnd - shaded),
                                  sizeof(int));
            sdlPending = true;
        }
    };
    for (uint32_t at = first; at + 3 <= end; at += 3) {
        const int* t = indices.data() + at;
        if (t[0] < 0 || t[0] >= vertexCount || t[1] < 0 || t[1] >= vertexCount || t[2] < 0 || t[2] >= vertexCount)
            continue;  // a broken index drops its triangle only
        SDL_FRect rect;
        if (at + 6 <= end && t[0] + 3 < vertexCount && IsPlainRect(vertices, t, rect)) {
            // SDL's rect fill (as SDL itself would turn the two triangles into one rect), done here.
            drawShaded();
            shaded = shadedEnd = at + 6;
            // SDL may still hold triangles or text that belong under this rect. Left in the queue,
            // they would be drawn over it later.
            FlushSdl();
            FillFlatRect(directSurface, area, rect, v[t[0]].color, blending);
            at += 3;
            continue;
        }
        const DrawVertex &a = v[t[0]], &b = v[t[1]], &c = v[t[2]];
        if (!(a.color == b.color && a.color == c.color)) {
            shadedEnd = at + 3;
            continue;
        }
        drawShaded();
        FlushSdl();
        // A face of the 3D pass is a fan (b, b + i, b + i + 1) of one colour: filled in one go.
        const uint32_t fanEnd = FlatFanEnd(vertices, indices, at, end);
        if (fanEnd > at + 3) {
            // A fan of n triangles has n + 2 corners: nine indices are three triangles and five
            // corners. They lie one after another in the vertices, starting at the fan's first
            // index.
            const int corners = static_cast<int>((fanEnd - at) / 3) + 2;
            fanCorners.resize(static_cast<size_t>(corners));
            for (int k = 0; k < corners; ++k) fanCorners[static_cast<size_t>(k)] = v[t[0] + k].position;
            // If the polygon fill declines, only the first triangle is filled below. The next one
            // starts (b, b + 2, b + 3), which FlatFanEnd does not accept as the start of a fan, so
            // the rest follows triangle by triangle.
            if (FillFlatPolygon(directSurface, area, fanCorners.data(), corners, a.color, blending)) {
                shaded = shadedEnd = fanEnd;
                // The loop adds three more, which lands on the first index after the fan.
                at = fanEnd - 3;
                continue;
            }
        }
        shaded = shadedEnd = at + 3;
        FillFlatTriangle(directSurface, area, a.position, b.position, c.position, a.color, blending);
    }
    // The last run may stay in SDL's queue. sdlPending remembers it for the next fill of our own.
    drawShaded();
}

void SdlDrawListPainter::PaintTriangleInBands(const std::vector<DrawVertex>& vertices, const int* triangle,
                                              const SDL_Rect& area) {
    const DrawVertex* v = vertices.data();
    const glm::vec2 p[3] = {v[triangle[0]].position, v[triangle[1]].position, v[triangle[2]].position};
    const float areaLeft = static_cast<float>(area.x), areaRight = static_cast<float>(area.x + area.w);
    const float top =
        std::max(std::floor(std::min({p[0].y, p[1].y, p[2].y}) - kBandMargin), static_cast<float>(area.y));
    const float bottom =
        std::min(std::ceil(std::max({p[0].y, p[1].y, p[2].y}) + kBandMargin), static_cast<float>(area.y + area.h));
    // Bands touch but never overlap, so a blended triangle covers each pixel once. From top 10 to
    // bottom 50 they are 10 to 26, 26 to 42 and 42 to 50.
    for (int y0 = static_cast<int>(top); y0 < static_cast<int>(bottom); y0 += kBandHeight) {
        const int y1 = std::min(y0 + kBandHeight, static_cast<int>(bottom));
        // The x extent of the triangle within the band widened by the margin: each edge cut to that slab.
        const float slabTop = static_cast<float>(y0) - kBandMargin, slabBottom = static_cast<float>(y1) + kBandMargin;
        float xlo = 1e30f, xhi = -1e30f;
        for (int k = 0; k < 3; ++k) {
            glm::vec2 a = p[k], b = p[(k + 1) % 3];
            if (a.y > b.y) std::swap(a, b);
            // After the swap a is the upper end, so these two tests drop an edge that lies wholly
            // above or below the slab.
            if (b.y < slabTop || a.y > slabBottom) continue;
            const float dy = b.y - a.y;
            const auto xAt = [&](float y) { return dy > 0.0f ? a.x + (b.x - a.x) * ((y - a.y) / dy) : a.x; };
            // Cuts the edge where it enters and leaves the slab. For the band 10 to 26 the slab is
            // 8 to 28, and an edge from (0, 0) to (100, 50) contributes x 16 to 56, which the
            // margin then widens to 14 to 58.
            const float xa = a.y < slabTop ? xAt(slabTop) : a.x;
            const float xb = b.y > slabBottom ? xAt(slabBottom) : b.x;
            xlo = std::min({xlo, xa, xb});
            xhi = std::max({xhi, xa, xb});
        }
        const float x0 = std::max(std::floor(xlo - kBandMargin), areaLeft);
        const float x1 = std::min(std::ceil(xhi + kBandMargin), areaRight);
        // If no edge reached the slab, x0 is still 1e30 and x1 -1e30. The band is skipped before
        // those values are cast to int.
        if (!(x1 > x0)) continue;
        SDL_Rect band{static_cast<int>(x0), y0, static_cast<int>(x1) - static_cast<int>(x0), y1 - y0};
        SDL_RenderSetClipRect(renderer, &band);
        // The whole triangle is sent for each band and only the clip differs. Cutting the triangle
        // itself would move its edges and could change pixels along them.
        SDL_RenderGeometryRaw(renderer, nullptr, &v->position.x, sizeof(DrawVertex),
                              reinterpret_cast<const SDL_Color*>(&v->color), sizeof(DrawVertex), nullptr, 0,
                              static_cast<int>(vertices.size()), triangle, 3, sizeof(int));
    }
    // The band clips replaced the list's own clip, so it is put back for whatever is drawn next.
    ApplyClip();
}

void SdlDrawListPainter::PaintText(const TextItem& item) {
    TextLayout layout = LayoutText(item, fonts);
    // A visible outline is at least one pixel: a width of 0.3 rounds to 0 and is raised to 1. Zero
    // here means no outline texture is asked for.
    int outlineWidth =
        item.outline && item.outline->a > 0.0f ? std::max(1, static_cast<int>(std::lround(item.outlineWidth))) : 0;
    for (const TextRun& run : layout.runs) {
        Color32 color = ToColor32(run.color);
        if (color.a == 0) continue;
        // Tested before lround, whose result is unspecified for a value that does not fit.
        if (!std::isfinite(run.position.x) || !std::isfinite(run.position.y) || std::abs(run.position.x) > 1e6f ||
            std::abs(run.position.y) > 1e6f)
            continue;
        const SdlTextCache::Entry* entry = textCache.Get(run.text, item.fontSize, item.bold, outlineWidth);
        if (!entry) continue;
        int x = static_cast<int>(std::lround(run.position.x));
        int y = static_cast<int>(std::lround(run.position.y));
        // Drawn before the fill so that the letters lie on top of their outline.
        if (entry->outline) {
            Color32 o = ToColor32(*item.outline);
            // The cached textures are white, so the colour set here tints them and one texture
            // serves texts of any colour. It is set before each copy because the last user may
            // have left another.
            SDL_SetTextureColorMod(entry->outline, o.r, o.g, o.b);
            // The outline fades together with its text: outline alpha 200 with text alpha 128
            // gives 200 * 128 / 255 = 100.
            SDL_SetTextureAlphaMod(entry->outline, static_cast<uint8_t>(o.a * color.a / 255));
            int w = 0, h = 0;
            SDL_QueryTexture(entry->outline, nullptr, nullptr, &w, &h);
            // The outlined image is larger by the pad on each side, so it starts that much further
            // left and up: text at x 50 with pad 2 has its outline drawn from 48.
            SDL_Rect dst{x - entry->outlinePad, y - entry->outlinePad, w, h};
            SDL_RenderCopy(renderer, entry->outline, nullptr, &dst);
            sdlPending = true;
        }
        SDL_SetTextureColorMod(entry->fill, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(entry->fill, color.a);
        SDL_Rect dst{x, y, entry->width, entry->height};
        SDL_RenderCopy(renderer, entry->fill, nullptr, &dst);
        sdlPending = true;
    }
}

}  // namespace engine
