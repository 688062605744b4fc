// Flat-colour fills straight into a 32-bit ARGB surface with the same pixels and colour maths as
// SDL's software renderer: a scanline fill of one triangle (without SDL's per-triangle work
// surface) and a rect fill (without SDL's per-pixel blend loop).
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

// Fills the convex polygon `points` (a face the 3D pass made, at most 16 corners) as the fan of
// triangles (0, i, i + 1) over it would fill, in one pass. False, with nothing drawn, when the
// corners cut to whole pixels no longer make a strictly convex polygon: fill the fan then.
bool FillFlatPolygon(SDL_Surface* surface, const SDL_Rect& clip, const glm::vec2* points, int count, Color32 color,
                     bool blend);

// Fills `rect` as SDL_RenderFillRectF does into `surface` (ARGB8888) within `clip` (already inside
// the surface): the corner and the size each cut to whole pixels, the size at least one. `blend`:
// source over the surface like SDL_BLENDMODE_BLEND, else a plain write of the colour.
void FillFlatRect(SDL_Surface* surface, const SDL_Rect& clip, const SDL_FRect& rect, Color32 color, bool blend);

}  // namespace engine
