// The window backend: a resizable window with an SDL renderer. The game's picture is drawn at the
// screen's size and shown letterboxed in the window (whole, in its own shape, bars around it).
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/Letterbox.h"
#include "engine/render/RenderBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlText.h"

namespace engine {

class SdlWindowBackend : public RenderBackend {
public:
    // Opens the window, titled `title`. Null with a Korean reason in `error` when there is no
    // display or no font.
    static std::unique_ptr<SdlWindowBackend> Create(std::string& error, const std::string& fontSetting = "",
                                                    int width = 1600, int height = 720, const std::string& title = "");
    ~SdlWindowBackend() override;

    std::string_view Name() const override { return "window"; }
    // The picture's size: the screen the game lays out for, whatever the window's size.
    glm::ivec2 Size() const override;
    bool DrawsEachFrame() const override { return true; }
    void Draw(const DrawList& list) override;
    void Present() override;
    // Writes the window as it shows the last frame: the picture with its bars.
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    const TextMeasurer* Measurer() const override { return fonts.get(); }

    SDL_Window* Window() const { return window; }
    // Where the picture lies in the window's pixels now.
    Letterbox Frame() const;

private:
    SdlWindowBackend() = default;
    // The texture the picture is drawn into, made again when the picture's size changes; null when
    // the renderer cannot draw into textures.
    SDL_Texture* PictureTexture(glm::ivec2 size);
    // The window's back buffer: black, with the picture in its letterbox.
    void ComposeWindow();

    std::unique_ptr<SdlFonts> fonts;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListPainter> painter;
    SDL_Texture* picture = nullptr;
    glm::ivec2 pictureSize{0};
    bool drawnInPlace = false;  // the last frame went straight to the window, scaled into its letterbox
    bool videoStarted = false;
};

}  // namespace engine
