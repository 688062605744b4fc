// The off-screen backend: SDL's software renderer drawing onto a surface of the screen's size, for
// screenshots in tests and CI (no display needed).
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/RenderBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlText.h"

namespace engine {

class SdlOffscreenBackend : public RenderBackend {
public:
    // A surface of Screen::width x Screen::height (or the given size). Null with a Korean reason in
    // `error` when the font or the surface cannot be had. `fontSetting` is the settings' font path.
    static std::unique_ptr<SdlOffscreenBackend> Create(std::string& error, const std::string& fontSetting = "",
                                                       int width = 0, int height = 0);
    ~SdlOffscreenBackend() override;

    std::string_view Name() const override { return "offscreen"; }
    glm::ivec2 Size() const override;
    void Draw(const DrawList& list) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    const TextMeasurer* Measurer() const override { return fonts.get(); }

    // The colour of a pixel of the last frame (black outside the surface).
    Color32 Pixel(int x, int y) const;
    SDL_Surface* Surface() const { return surface; }

private:
    SdlOffscreenBackend() = default;
    bool Resize(int width, int height, std::string& error);

    std::unique_ptr<SdlFonts> fonts;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListPainter> painter;
    bool followsScreen = true;
};

// Lets Renderer::Screenshot fall back to an off-screen backend when the game runs headless.
void InstallOffscreenScreenshots(const std::string& fontSetting = "");

}  // namespace engine
