// Reading the pixels of a screenshot loaded back from its PNG.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/render/Color.h"

// The colour at (x, y) of a surface of any pixel format.
inline engine::Color32 PixelOf(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    uint32_t value = 0;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    engine::Color32 c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Each of red, green and blue within `tolerance` of the other colour's.
inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
