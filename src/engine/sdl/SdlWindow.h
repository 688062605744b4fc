// The window backend: a resizable 1600 x 720 window with an SDL renderer, drawn and presented
// every frame in step with the display.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/RenderBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlText.h"

namespace engine {

class SdlWindowBackend : public RenderBackend {
public:
    // Opens the window. Null with a Korean reason in `error` when there is no display or no font.
    static std::unique_ptr<SdlWindowBackend> Create(std::string& error, const std::string& fontSetting = "",
                                                    int width = 1600, int height = 720);
    ~SdlWindowBackend() override;

    std::string_view Name() const override { return "window"; }
    glm::ivec2 Size() const override;
    bool DrawsEachFrame() const override { return true; }
    void Draw(const DrawList& list) override;
    void Present() override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    const TextMeasurer* Measurer() const override { return fonts.get(); }

    SDL_Window* Window() const { return window; }

private:
    SdlWindowBackend() = default;

    std::unique_ptr<SdlFonts> fonts;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlDrawListPainter> painter;
    bool videoStarted = false;
};

}  // namespace engine
