// Opening the game's window, drawing the picture and showing it letterboxed, presenting and reading
// the window back for screenshots.
#include "engine/sdl/SdlWindow.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include "engine/core/Screen.h"

namespace engine {

namespace {

// Each frame is painted into a texture of the screen's size, which is copied into the letterbox
// when the window is presented or captured. When that texture cannot be made or targeted, the list
// is painted straight into the window through a viewport and a scale, and drawnInPlace tells the
// compose step to leave that result alone. Presenting and capturing both build on the last Draw.
SDL_Rect ToSdl(const Rect& r) {
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
}

}  // namespace

std::unique_ptr<SdlWindowBackend> SdlWindowBackend::Create(std::string& error, const std::string& fontSetting,
                                                           int width, int height, const std::string& title) {
    // An early return destroys this half-built object, and its destructor releases just what was
    // opened, so each handle goes into its member at once.
    std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
    backend->fonts = SdlFonts::Open(fontSetting, error);
    if (!backend->fonts) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("화면을 열 수 없습니다: {}", SDL_GetError());
        return nullptr;
    }
    // Set only after a successful start, so that the destructor's quit stays paired with it.
    backend->videoStarted = true;
    backend->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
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
    // The painter was built on the renderer and the fonts, so it goes first, then the texture
    // before its renderer and the renderer before its window. The fonts outlive this body, as
    // members are destroyed after it.
    painter.reset();
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindowBackend::Size() const { return {Screen::width, Screen::height}; }

Letterbox SdlWindowBackend::Frame() const {
    // Between frames no texture is the target, so this is the window's size.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return Letterbox::Fit(glm::vec2(w, h), glm::vec2(Size()));
}

SDL_Texture* SdlWindowBackend::PictureTexture(glm::ivec2 size) {
    // A null picture never matches, so a failed creation is tried again on the next call.
    if (picture && size == pictureSize) return picture;
    if (picture) SDL_DestroyTexture(picture);
    picture = nullptr;
    pictureSize = size;
    if (size.x <= 0 || size.y <= 0 || !SDL_RenderTargetSupported(renderer)) return nullptr;
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (picture) SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
    return picture;
}

void SdlWindowBackend::Draw(const DrawList& list) {
    const Letterbox frame = Frame();
    if (SDL_Texture* target = PictureTexture(Size()); target && SDL_SetRenderTarget(renderer, target) == 0) {
        // Kept apart from picture being null: the texture may exist while setting it as target
        // fails, and composing would then cover the new frame with an old picture.
        drawnInPlace = false;
        painter->Paint(list);
        SDL_SetRenderTarget(renderer, nullptr);
        return;
    }
    // No texture to draw into: the frame is scaled into the letterbox as it is drawn.
    drawnInPlace = true;
    const SDL_Rect box = ToSdl(frame.picture);
    // SDL takes a viewport in scaled units, so it is set while the scale is still 1 and the box
    // counts window pixels.
    SDL_RenderSetViewport(renderer, &box);
    // A 1600 wide picture shown 800 wide gets a scale of 0.5, so x = 1600 in the list lands on the
    // box's right edge.
    SDL_RenderSetScale(renderer, frame.picture.width / frame.pictureSize.x, frame.picture.height / frame.pictureSize.y);
    painter->Paint(list);
    SDL_RenderSetScale(renderer, 1.0f, 1.0f);
    SDL_RenderSetViewport(renderer, nullptr);
}

void SdlWindowBackend::ComposeWindow() {
    if (drawnInPlace || !picture) return;
    const Letterbox frame = Frame();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect box = ToSdl(frame.picture);
    SDL_RenderCopy(renderer, picture, nullptr, &box);
}

void SdlWindowBackend::Present() {
    ComposeWindow();
    SDL_RenderPresent(renderer);
}

bool SdlWindowBackend::SaveScreenshot(const std::string& path, std::string& error) {
    // Presenting leaves the back buffer undefined, so the window is composed again from the
    // texture before it is read.
    ComposeWindow();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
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
