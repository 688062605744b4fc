// A scanline fill of one flat-colour triangle straight into a 32-bit ARGB surface, with the same
// pixels and colour maths as SDL's software renderer but without its per-triangle work surface.
#pragma once

#include <SDL.h>

#include "engine/render/DrawList.h"

namespace engine {

// Fills the triangle a, b, c in `color` into `surface` (ARGB8888) within `clip` (already inside
// the surface). Vertices are cut to whole pixels as SDL does; pixels whose centres lie inside are
// filled, edges by the top-left rule. `blend`: source-over like SDL_BLENDMODE_BLEND, else a plain
// write of the colour with its alpha.
void FillFlatTriangle(SDL_Surface* surface, const SDL_Rect& clip, glm::vec2 a, glm::vec2 b, glm::vec2 c, Color32 color,
                      bool blend);

}  // namespace engine
