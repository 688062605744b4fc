// Draws a draw list onto an SDL_Renderer: triangles through SDL_RenderGeometryRaw, text from the
// text texture cache, clip rects. Shared by the window and the off-screen backend.
#pragma once

#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/render/DrawList.h"
#include "engine/sdl/SdlText.h"

namespace engine {

class SdlDrawListPainter {
public:
    SdlDrawListPainter(SDL_Renderer* renderer, const SdlFonts& fonts);

    // Clears to black and draws every command of `list` in order.
    void Paint(const DrawList& list);
    SdlTextCache& TextCache() { return textCache; }
    // Flat-colour triangles are then filled by our own scanline fill straight into `surface` (the
    // renderer's own target, ARGB8888) instead of SDL's; null goes back to SDL for everything.
    void FillStraightInto(SDL_Surface* surface) { directSurface = surface; }

private:
    // The triangles of one command with flat-colour ones filled into directSurface.
    void PaintTrianglesDirect(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, uint32_t first,
                              uint32_t count);
    // The end of the run of triangles from `at` that fan out of one vertex in one colour, as the
    // 3D pass writes a face (at + 3 when the run is the one triangle).
    static uint32_t FlatFanEnd(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, uint32_t at,
                               uint32_t end);
    static constexpr int kMaxFanCorners = 16;
    // True when the list's first drawing is an opaque rect over all of directSurface.
    bool StartsWithOpaqueCover(const DrawList& list) const;
    // Runs SDL's queued drawing before pixels are written past it.
    void FlushSdl();
    void PaintTriangles(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, uint32_t first,
                        uint32_t count);
    // Draws one large triangle band by band under clip rects hugging it, so a software renderer
    // (which tests every pixel of a triangle's bounding box) skips the empty corners. Same pixels.
    void PaintTriangleInBands(const std::vector<DrawVertex>& vertices, const int* triangle, const SDL_Rect& area);
    // The clip rect in pixels as set on the renderer (clips not empty).
    SDL_Rect ClipRect() const;
    // The pixels drawing may reach now: the target within the clip in force; false when none.
    bool DrawArea(SDL_Rect& area) const;
    void PaintText(const TextItem& item);
    void ApplyClip();

    SDL_Renderer* renderer;
    bool softwareRenderer = false;
    SDL_Surface* directSurface = nullptr;
    bool sdlPending = false;   // SDL has drawing queued that our own fill must not overtake
    bool blending = false;     // the triangles command in progress blends
    glm::ivec2 outputSize{0};  // pixels of the target, read at each Paint
    const SdlFonts& fonts;
    SdlTextCache textCache;
    std::vector<Rect> clips;
    std::vector<DrawVertex> sanitized;
    std::vector<glm::vec2> fanCorners;  // scratch of PaintTrianglesDirect
};

}  // namespace engine
