// Our flat-colour triangle fill against SDL's software renderer: the same pixels for random
// triangles (fractional, off-screen, clipped, opaque and blended) and no seams or double blends
// where triangles share an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <SDL.h>

#include "engine/sdl/SdlTriangleFill.h"

using namespace engine;

namespace {

constexpr int kWidth = 96, kHeight = 80;

struct Surfaces {
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* sdls = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(sdls);
    ~Surfaces() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(sdls);
    }
    // Both surfaces get the same noisy background (alpha 255 and less, as blending leaves it).
    void Background(std::mt19937& random) {
        auto* a = static_cast<uint32_t*>(ours->pixels);
        for (int i = 0; i < kWidth * kHeight; ++i) a[i] = random() | (random() % 2 ? 0xff000000u : 0u);
        std::memcpy(sdls->pixels, ours->pixels, static_cast<size_t>(kWidth) * kHeight * 4);
    }
    uint32_t Ours(int x, int y) const { return static_cast<const uint32_t*>(ours->pixels)[y * kWidth + x]; }
    uint32_t Sdls(int x, int y) const { return static_cast<const uint32_t*>(sdls->pixels)[y * kWidth + x]; }
};

void DrawWithSdl(SDL_Renderer* renderer, const SDL_Rect& clip, const glm::vec2 (&p)[3], Color32 color, bool blend) {
    SDL_Vertex v[3];
    for (int k = 0; k < 3; ++k) v[k] = {{p[k].x, p[k].y}, {color.r, color.g, color.b, color.a}, {0, 0}};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer, nullptr, v, 3, nullptr, 0);
    SDL_RenderFlush(renderer);
}

}  // namespace

TEST(TriangleFill, MatchesSdlPixelForPixel) {
    Surfaces s;
    ASSERT_TRUE(s.ours && s.sdls && s.renderer) << SDL_GetError();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coord(-30.0f, 130.0f), small(-3.0f, 3.0f);
    for (int round = 0; round < 400; ++round) {
        s.Background(random);
        glm::vec2 p[3];
        p[0] = {coord(random), coord(random)};
        for (int k = 1; k < 3; ++k) {
            // Small triangles (most of a city) half the time, whole-pixel vertices a quarter.
            p[k] = round % 2 ? p[0] + glm::vec2(small(random), small(random)) * 4.0f
                             : glm::vec2(coord(random), coord(random));
        }
        if (round % 4 == 0)
            for (glm::vec2& q : p) q = glm::floor(q);
        if (round % 16 == 1) p[2] = {p[1].x, p[0].y};  // axis-aligned edges
        const SDL_Rect clip =
            round % 3 ? SDL_Rect{0, 0, kWidth, kHeight}
                      : SDL_Rect{static_cast<int>(random() % 30), static_cast<int>(random() % 30),
                                 20 + static_cast<int>(random() % 60), 20 + static_cast<int>(random() % 50)};
        SDL_Rect inside;
        const SDL_Rect whole{0, 0, kWidth, kHeight};
        SDL_IntersectRect(&clip, &whole, &inside);
        const uint8_t alphas[] = {255, 0, 1, 128, 200, 254};
        const Color32 color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                            static_cast<uint8_t>(random()), alphas[random() % 6]};
        const bool blend = random() % 3 != 0;
        DrawWithSdl(s.renderer, clip, p, color, blend);
        FillFlatTriangle(s.ours, inside, p[0], p[1], p[2], color, blend);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (s.Ours(x, y) != s.Sdls(x, y) && differing++ == 0) firstX = x, firstY = y;
        ASSERT_EQ(differing, 0) << "round " << round << " blend " << blend << " alpha " << int(color.a) << " ("
                                << p[0].x << "," << p[0].y << ") (" << p[1].x << "," << p[1].y << ") (" << p[2].x << ","
                                << p[2].y << ") first at " << firstX << "," << firstY << ": ours " << std::hex
                                << s.Ours(firstX, firstY) << " sdl " << s.Sdls(firstX, firstY);
    }
}

TEST(TriangleFill, SharedEdgesAreBlendedOnceWithoutGaps) {
    Surfaces s;
    ASSERT_TRUE(s.ours) << SDL_GetError();
    // A fan of triangles around one centre, half-transparent white over black: every pixel of the
    // covered diamond gets exactly one blend, none is left black or blended twice.
    std::memset(s.ours->pixels, 0, static_cast<size_t>(kWidth) * kHeight * 4);
    const glm::vec2 centre{40.3f, 37.8f};
    const glm::vec2 rim[] = {{10.2f, 37.5f}, {40.9f, 5.1f}, {75.6f, 37.2f}, {40.0f, 70.7f}};
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    for (int k = 0; k < 4; ++k)
        FillFlatTriangle(s.ours, whole, centre, rim[k], rim[(k + 1) % 4], {255, 255, 255, 128}, true);
    const uint32_t once = 0x7f7f7f7fu;  // 255 * 128 >> 8 over nothing
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (std::abs(x - 40.5f) / 30.0f + std::abs(y - 37.5f) / 32.0f < 0.9f) {
                ASSERT_EQ(s.Ours(x, y), once) << x << "," << y;
            }
        }
    EXPECT_EQ(s.Ours(2, 2), 0u);
}

TEST(TriangleFill, DegenerateAndHugeTrianglesAreSafe) {
    Surfaces s;
    ASSERT_TRUE(s.ours) << SDL_GetError();
    std::memset(s.ours->pixels, 0, static_cast<size_t>(kWidth) * kHeight * 4);
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    FillFlatTriangle(s.ours, whole, {5, 5}, {20, 20}, {35, 35}, {255, 0, 0, 255}, false);  // a line: nothing
    FillFlatTriangle(s.ours, whole, {nan, 5}, {inf, 20}, {-inf, 35}, {255, 0, 0, 255}, false);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(s.Ours(x, y), 0u);
    // Far beyond the surface on every side: the whole surface is filled, nothing written outside.
    FillFlatTriangle(s.ours, whole, {-1e9f, -1e9f}, {1e9f, -1e9f}, {0.0f, 1e9f}, {0, 255, 0, 255}, false);
    EXPECT_EQ(s.Ours(0, 0), 0xff00ff00u);
    EXPECT_EQ(s.Ours(kWidth - 1, kHeight - 1), 0xff00ff00u);
}

// Our rect fill against SDL_RenderFillRectF: the same pixels for random rects (fractional,
// negative, off-screen, clipped, tiny) in random colours, opaque and blended.
TEST(TriangleFill, RectsMatchSdlPixelForPixel) {
    Surfaces s;
    ASSERT_TRUE(s.ours && s.sdls && s.renderer) << SDL_GetError();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> corner(-40.0f, 120.0f), size(-2.0f, 90.0f);
    for (int round = 0; round < 300; ++round) {
        s.Background(random);
        const SDL_FRect rect{corner(random), corner(random), size(random), size(random)};
        const Color32 color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                            static_cast<uint8_t>(random()), static_cast<uint8_t>(round % 5 == 0 ? 255 : random())};
        const bool blend = round % 3 != 0;
        SDL_Rect clip{0, 0, kWidth, kHeight};
        if (round % 4 == 1) clip = {7, 5, 50, 41};
        SDL_RenderSetClipRect(s.renderer, &clip);
        SDL_SetRenderDrawBlendMode(s.renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(s.renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(s.renderer, &rect);
        SDL_RenderFlush(s.renderer);
        FillFlatRect(s.ours, clip, rect, color, blend);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += s.Ours(x, y) != s.Sdls(x, y);
        ASSERT_EQ(differing, 0) << "round " << round << " rect " << rect.x << "," << rect.y << " " << rect.w << "x"
                                << rect.h << " alpha " << int(color.a) << " blend " << blend;
    }
}

// A convex polygon filled in one go against SDL filling its fan of triangles: the same pixels for
// random polygons of 3 to 8 corners (fractional, off-screen, clipped, opaque and blended); corners
// that stop being strictly convex once cut to whole pixels are left to the triangles.
TEST(TriangleFill, PolygonsMatchTheirFanInSdl) {
    Surfaces s;
    ASSERT_TRUE(s.ours && s.sdls && s.renderer) << SDL_GetError();
    std::mt19937 random(5);
    std::uniform_real_distribution<float> centre(-10.0f, 110.0f), radius(0.5f, 60.0f), unit(0.0f, 1.0f);
    int filled = 0;
    for (int round = 0; round < 400; ++round) {
        s.Background(random);
        const int corners = 3 + round % 6;
        const glm::vec2 middle{centre(random), centre(random)};
        const float r = round % 10 == 0 ? 2.0f : radius(random);
        // Corners on an ellipse in order: convex, wound either way.
        std::vector<float> angles;
        for (int k = 0; k < corners; ++k) angles.push_back(unit(random) * 6.2831853f);
        std::sort(angles.begin(), angles.end());
        if (round % 2) std::reverse(angles.begin(), angles.end());
        std::vector<glm::vec2> p;
        for (float angle : angles) p.push_back(middle + glm::vec2(std::cos(angle) * r, std::sin(angle) * r * 0.7f));
        const Color32 color{static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                            static_cast<uint8_t>(random()), static_cast<uint8_t>(round % 4 == 0 ? 255 : random())};
        const bool blend = round % 3 != 0;
        SDL_Rect clip{0, 0, kWidth, kHeight};
        if (round % 5 == 1) clip = {9, 4, 61, 47};
        for (int k = 1; k + 1 < corners; ++k) {
            const glm::vec2 fan[3] = {p[0], p[static_cast<size_t>(k)], p[static_cast<size_t>(k) + 1]};
            DrawWithSdl(s.renderer, clip, fan, color, blend);
        }
        if (FillFlatPolygon(s.ours, clip, p.data(), corners, color, blend)) {
            ++filled;
        } else {
            for (int k = 1; k + 1 < corners; ++k)
                FillFlatTriangle(s.ours, clip, p[0], p[static_cast<size_t>(k)], p[static_cast<size_t>(k) + 1], color,
                                 blend);
        }
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) differing += s.Ours(x, y) != s.Sdls(x, y);
        ASSERT_EQ(differing, 0) << "round " << round << " corners " << corners << " blend " << blend;
    }
    EXPECT_GT(filled, 200);  // most polygons stay convex and go in one pass
}
