// Flat-colour triangle and rect fills for the off-screen surface.
#include "engine/sdl/SdlTriangleFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

struct FixedPoint {
    int64_t x, y;
};

constexpr int kMaxPolygonPoints = 16;

// SDL cuts a vertex to a whole pixel towards zero and works in half pixels from there.
FixedPoint ToFixed(glm::vec2 p) {
    const auto cut = [](float v) {
        if (!std::isfinite(v)) return int64_t{0};
        return static_cast<int64_t>(std::clamp(v, -1e7f, 1e7f)) * 2;
    };
    return {cut(p.x), cut(p.y)};
}

int64_t Cross(const FixedPoint& a, const FixedPoint& b, int64_t x, int64_t y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Floor of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// One edge of a triangle wound so that inside is where its function is >= 0 (after the bias).
struct Edge {
    int64_t stepX = 0, stepY = 0;  // change per pixel across and down
    int64_t origin = 0;            // value at the centre of pixel (0, 0), bias included
};

// floor(w / d) of an edge's value w at the start of each row (d = |stepX| > 0), kept exactly from
// row to row by adding the quotient and the remainder of stepY / d instead of dividing again.
struct RowQuotient {
    int64_t quotient = 0, remainder = 0;  // floor(w / d) and w - quotient * d, in [0, d)
    int64_t quotientStep = 0, remainderStep = 0, divisor = 1;

    RowQuotient() = default;
    RowQuotient(int64_t w, int64_t stepY, int64_t d) : divisor(d) {
        quotient = FloorDiv(w, d);
        remainder = w - quotient * d;
        quotientStep = FloorDiv(stepY, d);
        remainderStep = stepY - quotientStep * d;
    }
    void NextRow() {
        // Without a branch: whether the remainder carries changes from row to row unpredictably.
        quotient += quotientStep;
        remainder += remainderStep;
        const int64_t carry = remainder >= divisor;
        quotient += carry;
        remainder -= carry * divisor;
    }
};

Edge MakeEdge(const FixedPoint& a, const FixedPoint& b, bool topLeft) {
    Edge e;
    // w(x, y) = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x), at centres x = 2 px + 1.
    e.stepX = -(b.y - a.y) * 2;
    e.stepY = (b.x - a.x) * 2;
    e.origin = Cross(a, b, 1, 1) + (topLeft ? 0 : -1);
    return e;
}

// Source over destination as SDL's blitter does it: each channel (alpha too, its source taken as
// 255) is s * a / 256 + d * (255 - a) / 256, every product cut down on its own. That is SDL's
// x86 blitter; elsewhere SDL uses d + (s - d) * a / 256.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, uint32_t alpha) {
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
    const uint32_t inverse = 255 - alpha;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xff, dc = (d >> shift) & 0xff;
        out |= ((sc * alpha >> 8) + (dc * inverse >> 8)) << shift;
    }
    const uint32_t da = d >> 24;
    return out | (((alpha * 255 >> 8) + (da * inverse >> 8)) << 24);
#else
    uint32_t s1 = s & 0xff00ff, d1 = d & 0xff00ff;
    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & 0xff00ff;
    uint32_t s2 = s & 0xff00, d2 = d & 0xff00;
    d2 = (d2 + ((s2 - d2) * alpha >> 8)) & 0xff00;
    uint32_t dalpha = d >> 24;
    dalpha = alpha + (dalpha * (alpha ^ 0xff) >> 8);
    return d1 | d2 | (dalpha << 24);
#endif
}

}  // namespace

namespace {

// Fills the convex polygon of whole-pixel vertices `p` (3 to kMaxPolygonPoints, wound so that every
// corner turns the same way as a triangle of positive area): the pixels whose centre passes every
// edge, by the top-left rule. A fan of triangles over it fills just these pixels, as its inner
// edges split the pixels between their two sides and a pixel centre is never a vertex.
void FillConvex(SDL_Surface* surface, const SDL_Rect& clip, const FixedPoint* p, int count, Color32 color, bool blend) {
    // Pixels whose centre lies in the bounding box of the whole-pixel vertices, within the clip.
    int64_t minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, p[i].x), maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y), maxY = std::max(maxY, p[i].y);
    }
    const int64_t left = std::max<int64_t>(minX / 2, clip.x), right = std::min<int64_t>(maxX / 2, clip.x + clip.w);
    const int64_t top = std::max<int64_t>(minY / 2, clip.y), bottom = std::min<int64_t>(maxY / 2, clip.y + clip.h);
    if (left >= right || top >= bottom) return;

    // Top-left rule: with this winding an edge going up (or right along a flat top) owns its pixels.
    const auto ownsEdge = [](const FixedPoint& a, const FixedPoint& b) {
        return (a.y == b.y && b.x > a.x) || b.y < a.y;
    };
    Edge edges[kMaxPolygonPoints];
    // Each edge's value at x = 0 of the row: w + stepX * x >= 0 holds from ceil(-w / stepX) on
    // (stepX > 0, that is -floor(w / stepX)), or up to floor(w / -stepX) (stepX < 0).
    RowQuotient bounds[kMaxPolygonPoints];
    for (int i = 0; i < count; ++i) {
        const FixedPoint& a = p[i];
        const FixedPoint& b = p[(i + 1) % count];
        edges[i] = MakeEdge(a, b, ownsEdge(a, b));
        bounds[i] = RowQuotient(edges[i].origin + edges[i].stepY * top, edges[i].stepY,
                                std::max<int64_t>(std::abs(edges[i].stepX), 1));
    }

    const uint32_t pixel = (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    const bool plainWrite = !blend || color.a == 255;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    for (int64_t y = top; y < bottom; ++y) {
        int64_t from = left, to = right;  // [from, to)
        for (int k = 0; k < count; ++k) {
            const Edge& e = edges[k];
            RowQuotient& bound = bounds[k];
            if (e.stepX == 0) {
                if (bound.quotient < 0) from = to;  // w < 0 (the divisor is 1 here)
            } else if (e.stepX > 0) {
                from = std::max(from, -bound.quotient);
            } else {
                to = std::min(to, bound.quotient + 1);
            }
            bound.NextRow();
        }
        if (from >= to) continue;
        auto* row = reinterpret_cast<uint32_t*>(base + y * surface->pitch);
        if (plainWrite) {
            std::fill(row + from, row + to, pixel);
        } else {
            for (int64_t x = from; x < to; ++x) row[x] = BlendPixel(row[x], pixel, color.a);
        }
    }
}

}  // namespace

void FillFlatTriangle(SDL_Surface* surface, const SDL_Rect& clip, glm::vec2 pa, glm::vec2 pb, glm::vec2 pc,
                      Color32 color, bool blend) {
    if (!surface || clip.w <= 0 || clip.h <= 0) return;
    if (blend && color.a == 0) return;
    FixedPoint p[3] = {ToFixed(pa), ToFixed(pb), ToFixed(pc)};
    int64_t area = Cross(p[0], p[1], p[2].x, p[2].y);
    if (area == 0) return;
    if (area < 0) std::swap(p[1], p[2]);  // wind every triangle the same way
    FillConvex(surface, clip, p, 3, color, blend);
}

bool FillFlatPolygon(SDL_Surface* surface, const SDL_Rect& clip, const glm::vec2* points, int count, Color32 color,
                     bool blend) {
    if (count < 3 || count > kMaxPolygonPoints) return false;
    if (!surface || clip.w <= 0 || clip.h <= 0) return true;
    if (blend && color.a == 0) return true;
    FixedPoint p[kMaxPolygonPoints];
    for (int i = 0; i < count; ++i) p[i] = ToFixed(points[i]);
    // Strictly convex once cut to whole pixels: every corner turns the same way, none is straight.
    int turn = 0;
    for (int i = 0; i < count; ++i) {
        const int64_t cross = Cross(p[i], p[(i + 1) % count], p[(i + 2) % count].x, p[(i + 2) % count].y);
        const int sign = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (sign == 0 || (turn != 0 && sign != turn)) return false;
        turn = sign;
    }
    if (turn < 0) std::reverse(p, p + count);
    FillConvex(surface, clip, p, count, color, blend);
    return true;
}

void FillFlatRect(SDL_Surface* surface, const SDL_Rect& clip, const SDL_FRect& rect, Color32 color, bool blend) {
    if (!surface || clip.w <= 0 || clip.h <= 0) return;
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.w) || !std::isfinite(rect.h)) return;
    const auto cut = [](float v) { return static_cast<int64_t>(std::clamp(v, -1e9f, 1e9f)); };
    const int64_t x = cut(rect.x), y = cut(rect.y);
    const int64_t w = std::max<int64_t>(cut(rect.w), 1), h = std::max<int64_t>(cut(rect.h), 1);
    const int64_t left = std::max<int64_t>(x, clip.x), right = std::min<int64_t>(x + w, clip.x + clip.w);
    const int64_t top = std::max<int64_t>(y, clip.y), bottom = std::min<int64_t>(y + h, clip.y + clip.h);
    if (left >= right || top >= bottom) return;
    auto* base = static_cast<uint8_t*>(surface->pixels);
    if (!blend) {
        const uint32_t pixel =
            (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
        for (int64_t row = top; row < bottom; ++row) {
            auto* line = reinterpret_cast<uint32_t*>(base + row * surface->pitch);
            std::fill(line + left, line + right, pixel);
        }
        return;
    }
    // SDL's blended rect: the colour premultiplied by its alpha, then each channel (alpha too, the
    // surface's taken as it is) d * (255 - a) / 255 + s, every division cut down. Byte by byte in
    // 16-bit arithmetic, which the compiler turns into vector code: (x + 1 + (x >> 8)) >> 8 is
    // x / 255 for every x up to 255 * 255, and the sum stays within 255 as s <= a.
    const uint32_t a = color.a, inverse = 255 - a;
    // The bytes of an ARGB8888 pixel in memory: blue, green, red, alpha.
    const uint8_t source[4] = {static_cast<uint8_t>(color.b * a / 255), static_cast<uint8_t>(color.g * a / 255),
                               static_cast<uint8_t>(color.r * a / 255), static_cast<uint8_t>(a)};
    const auto factor = static_cast<uint16_t>(inverse);
    for (int64_t row = top; row < bottom; ++row) {
        auto* bytes = base + row * surface->pitch + left * 4;
        const int64_t pixels = right - left;
        for (int64_t i = 0; i < pixels; ++i) {
            uint8_t* pixel = bytes + i * 4;
            for (int c = 0; c < 4; ++c) {
                const auto x = static_cast<uint16_t>(pixel[c] * factor);
                pixel[c] = static_cast<uint8_t>(((x + 1 + (x >> 8)) >> 8) + source[c]);
            }
        }
    }
}

}  // namespace engine
