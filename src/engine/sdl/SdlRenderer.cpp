// Painting draw lists with SDL2.
#include "engine/sdl/SdlRenderer.h"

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

    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    for (const DrawList::Command& command : list.Commands()) {
        switch (command.kind) {
            case DrawList::CommandKind::Triangles: {
                if (command.count == 0 || vertices.empty()) break;
                SDL_SetRenderDrawBlendMode(renderer, command.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                const DrawVertex* v = vertices.data();
                SDL_RenderGeometryRaw(renderer, nullptr, &v->position.x, sizeof(DrawVertex),
                                      reinterpret_cast<const SDL_Color*>(&v->color), sizeof(DrawVertex), nullptr, 0,
                                      static_cast<int>(vertices.size()), indices.data() + command.first,
                                      static_cast<int>(command.count), sizeof(int));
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

void SdlDrawListPainter::PaintText(const TextItem& item) {
    TextLayout layout = LayoutText(item, fonts);
    int outlineWidth = item.outline && item.outline->a > 0.0f ? std::max(1, static_cast<int>(std::lround(item.outlineWidth))) : 0;
    for (const TextRun& run : layout.runs) {
        Color32 color = ToColor32(run.color);
        if (color.a == 0) continue;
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
