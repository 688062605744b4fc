// Opening the game's window, drawing into it, presenting and reading it back for screenshots.
#include "engine/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <fmt/format.h>

namespace engine {

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(std::string& error, const std::string& fontSetting,
                                                           int width, int height) {
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
    backend->fonts = SdlFonts::Open(fontSetting, error);
    if (!backend->fonts) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("화면을 열 수 없습니다: {}", SDL_GetError());
        return nullptr;
    }
    backend->videoStarted = true;
    backend->window = SDL_CreateWindow("시장과 영웅", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_RESIZABLE);
    if (!backend->window) {
        error = fmt::format("창을 만들 수 없습니다: {}", SDL_GetError());
        return nullptr;
    }
    backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!backend->renderer) backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
    if (!backend->renderer) {
        error = fmt::format("창의 렌더러를 만들 수 없습니다: {}", SDL_GetError());
        return nullptr;
    }
    backend->painter = std::make_unique<SdlDrawListPainter>(backend->renderer, *backend->fonts);
    return backend;
}

SdlWindowBackend::~SdlWindowBackend() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindowBackend::Size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
}

void SdlWindowBackend::Draw(const DrawList& list) { painter->Paint(list); }

void SdlWindowBackend::Present() { SDL_RenderPresent(renderer); }

bool SdlWindowBackend::SaveScreenshot(const std::string& path, std::string& error) {
    glm::ivec2 size = Size();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        error = fmt::format("스크린샷 면을 만들지 못했습니다: {}", SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = fmt::format("창의 그림을 읽지 못했습니다: {}", SDL_GetError());
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        error = fmt::format("PNG 파일을 쓰지 못했습니다: {}", IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
