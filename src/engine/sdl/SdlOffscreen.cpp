// The software-rendered surface and PNG screenshots of it.
#include "engine/sdl/SdlOffscreen.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

// Renders draw lists into a memory surface through SDL's software renderer and gives the result
// back as a PNG or as single pixel colours. Create opens the fonts first, because the painter that
// Resize builds keeps a reference to them. Resize makes surface, renderer and painter as one set,
// and Draw calls it again when the backend follows the screen and the size has changed. A width or
// height of zero or less chooses that following mode.
std::unique_ptr<SdlOffscreenBackend> SdlOffscreenBackend::Create(std::string& error, const std::string& fontSetting,
                                                                 int width, int height) {
    std::unique_ptr<SdlOffscreenBackend> backend(new SdlOffscreenBackend());
    backend->fonts = SdlFonts::Open(fontSetting, error);
    if (!backend->fonts) return nullptr;
    backend->followsScreen = width <= 0 || height <= 0;
    if (backend->followsScreen) {
        width = Screen::width;
        height = Screen::height;
    }
    if (!backend->Resize(width, height, error)) return nullptr;
    return backend;
}

SdlOffscreenBackend::~SdlOffscreenBackend() {
    painter.reset();  // its textures belong to the renderer
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

bool SdlOffscreenBackend::Resize(int width, int height, std::string& error) {
    // The range check comes before anything is torn down, so a refused size leaves the current
    // surface and painter in use.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = fmt::format("화면 크기가 올바르지 않습니다: {} x {}", width, height);
        return false;
    }
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!surface || !renderer) {
        error = fmt::format("화면 밖 그리기 면을 만들지 못했습니다: {}", SDL_GetError());
        return false;
    }
    painter = std::make_unique<SdlDrawListPainter>(renderer, *fonts);
    painter->FillStraightInto(surface);
    return true;
}

glm::ivec2 SdlOffscreenBackend::Size() const { return {surface->w, surface->h}; }

void SdlOffscreenBackend::Draw(const DrawList& list) {
    if (followsScreen && (Screen::width != surface->w || Screen::height != surface->h)) {
        std::string error;
        if (!Resize(Screen::width, Screen::height, error)) return;
    }
    painter->Paint(list);
    // SDL queues its drawing. Without the flush, Pixel, which reads the surface memory directly,
    // could miss text and shaded triangles of this frame.
    SDL_RenderFlush(renderer);
}

bool SdlOffscreenBackend::SaveScreenshot(const std::string& path, std::string& error) {
    SDL_RenderFlush(renderer);
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = fmt::format("PNG 파일을 쓰지 못했습니다: {}", IMG_GetError());
        return false;
    }
    return true;
}

Color32 SdlOffscreenBackend::Pixel(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 255};
    // The pitch counts bytes and may be more than width * 4, so the row is found on a byte pointer
    // before the pixels are read as 32-bit values.
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    uint32_t value = reinterpret_cast<const uint32_t*>(row)[x];
    Color32 c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void InstallOffscreenScreenshots(const std::string& fontSetting) {
    // The setting is captured by copy because the factory runs after this function has returned.
    Renderer::SetScreenshotBackendFactory([fontSetting](std::string& error) -> std::unique_ptr<RenderBackend> {
        return SdlOffscreenBackend::Create(error, fontSetting);
    });
}

}  // namespace engine
