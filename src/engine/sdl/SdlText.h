// Hangul text on SDL2_ttf with the Nanum fonts: font lookup, measuring, and a cache of rendered
// text textures so that a label drawn every frame is rendered once.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/DrawList.h"

namespace engine {

// Opens the regular and bold faces at each pixel size asked for.
class SdlFonts : public TextMeasurer {
public:
    // The font file: `MAYORHERO_FONT` from the environment, else `settingPath` when not empty, else
    // NanumBarunGothic or NanumGothic from the system's Nanum folder. Null with a Korean reason in
    // `error` when no font can be opened.
    static std::unique_ptr<SdlFonts> Open(const std::string& settingPath, std::string& error);
    ~SdlFonts() override;

    const std::string& Path() const { return regularPath; }
    // The face at a size (rounded to whole pixels, 1 to 400); null only when the file went bad.
    TTF_Font* Font(float fontSize, bool bold) const;

    glm::vec2 MeasureLine(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize, bool bold) const override;

private:
    SdlFonts() = default;
    std::string regularPath, boldPath;  // boldPath empty: the regular face drawn with a bold style
    mutable std::map<int, TTF_Font*> regular, bold;
    mutable std::unordered_map<std::string, float> widths;  // measured lines by size, face and text
    bool ownsTtf = false;
};

// Textures of rendered text for one SDL renderer, kept while they are used.
class SdlTextCache {
public:
    SdlTextCache(SDL_Renderer* renderer, const SdlFonts& fonts) : renderer(renderer), fonts(fonts) {}
    ~SdlTextCache();

    struct Entry {
        SDL_Texture* fill = nullptr;     // white glyphs, coloured by colour modulation
        SDL_Texture* outline = nullptr;  // white outline glyphs, or null
        int width = 0, height = 0;       // of the fill
        int outlinePad = 0;              // the outline texture is larger by this on each side
        uint64_t lastUsed = 0;
    };
    // The textures of a run of text (null when it cannot be rendered).
    const Entry* Get(std::string_view text, float fontSize, bool bold, int outlineWidth);
    // Ends a frame: drops textures not used for a while once there are many.
    void EndFrame();
    size_t Size() const { return entries.size(); }

private:
    SDL_Renderer* renderer;
    const SdlFonts& fonts;
    std::unordered_map<std::string, Entry> entries;
    uint64_t frame = 0;
};

}  // namespace engine
