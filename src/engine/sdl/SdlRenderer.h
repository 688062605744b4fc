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

private:
    void PaintTriangles(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, uint32_t first,
                        uint32_t count);
    void PaintText(const TextItem& item);
    void ApplyClip();

    SDL_Renderer* renderer;
    const SdlFonts& fonts;
    SdlTextCache textCache;
    std::vector<Rect> clips;
    std::vector<DrawVertex> sanitized;
};

}  // namespace engine
