// Font lookup and opening, text measuring and the text texture cache.
#include "engine/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

namespace engine {

namespace {

// Opens the font, measures lines of text and keeps rendered texts as textures. SdlFonts::Open
// takes the path from the environment, then from the setting, then from this list in order.
// Measuring and SdlTextCache::Get both take their face from SdlFonts::Font, which rounds the size
// to whole pixels, so measured widths belong to the face that is drawn. EndFrame moves the frame
// counter that ages the textures, so it belongs once after each painted list.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
};

bool IsFile(const std::string& path) {
    std::error_code ec;
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

int PixelSize(float fontSize) {
    // Written as a negated test so that NaN gives 1 as well. Other sizes are rounded and limited:
    // 15.5 gives 16 and 1000 gives 400.
    if (!(fontSize > 0.0f)) return 1;
    return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 400);
}

}  // namespace

std::unique_ptr<SdlFonts> SdlFonts::Open(const std::string& settingPath, std::string& error) {
    std::string path;
    const char* env = std::getenv("MAYORHERO_FONT");
    if (env && *env) {
        // A path named here or in the setting is final. If it is no file, Open fails below and
        // does not try the next source.
        path = env;
    } else if (!settingPath.empty()) {
        path = settingPath;
    } else {
        for (const char* candidate : kSystemFonts)
            if (IsFile(candidate)) {
                path = candidate;
                break;
            }
        if (path.empty()) {
            error =
                "한글 글꼴을 찾을 수 없습니다 (fonts-nanum 패키지를 설치하거나 MAYORHERO_FONT로 글꼴 파일을 "
                "지정하세요)";
            return nullptr;
        }
    }
    if (!IsFile(path)) {
        error = fmt::format("글꼴 파일이 없습니다: {}", path);
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = fmt::format("글꼴 엔진을 시작하지 못했습니다: {}", TTF_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlFonts> fonts(new SdlFonts());
    // Set right after TTF_Init succeeded, so that a failure further down still reaches TTF_Quit
    // through the destructor.
    fonts->ownsTtf = true;
    fonts->regularPath = path;
    // The bold face beside the regular one ("NanumGothic.ttf" -> "NanumGothicBold.ttf").
    if (path.size() > 4 && path.ends_with(".ttf")) {
        std::string boldPath = path.substr(0, path.size() - 4) + "Bold.ttf";
        if (IsFile(boldPath)) fonts->boldPath = boldPath;
    }
    // Opens one size as a trial, so an unreadable font is reported here and not at the first text.
    if (!fonts->Font(24.0f, false)) {
        error = fmt::format("글꼴 파일을 열 수 없습니다: {} ({})", path, TTF_GetError());
        return nullptr;
    }
    return fonts;
}

SdlFonts::~SdlFonts() {
    for (auto& [size, font] : regular) TTF_CloseFont(font);
    for (auto& [size, font] : bold) TTF_CloseFont(font);
    // Comes after the fonts are closed, since they need the library still running.
    if (ownsTtf) TTF_Quit();
}

TTF_Font* SdlFonts::Font(float fontSize, bool wantBold) const {
    int size = PixelSize(fontSize);
    auto& faces = wantBold ? bold : regular;
    if (auto it = faces.find(size); it != faces.end()) return it->second;
    const std::string& path = wantBold && !boldPath.empty() ? boldPath : regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    // Without a bold file the regular one is opened a second time and thickened. It sits in the
    // bold map, so the regular face keeps its plain style.
    if (font && wantBold && boldPath.empty()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    faces[size] = font;  // a failure is remembered too, so it is not retried every frame
    return font;
}

glm::vec2 SdlFonts::MeasureLine(std::string_view utf8, float fontSize, bool wantBold) const {
    float height = LineHeight(fontSize, wantBold);
    if (utf8.empty()) return {0.0f, height};
    std::string key = fmt::format("{}|{}|{}", PixelSize(fontSize), wantBold ? 1 : 0, utf8);
    if (auto it = widths.find(key); it != widths.end()) return {it->second, height};
    TTF_Font* font = Font(fontSize, wantBold);
    int w = 0, h = 0;
    // A string_view need not end in a zero, which the C call needs.
    std::string text(utf8);
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        // An estimate is not stored in `widths`; only real measurements are.
        EstimatedTextMeasurer estimate;
        return estimate.MeasureLine(utf8, fontSize, wantBold);
    }
    // The whole store is emptied at once. Widths are handed out by value, so no caller is left
    // holding one.
    if (widths.size() > 20000) widths.clear();
    widths.emplace(std::move(key), static_cast<float>(w));
    return {static_cast<float>(w), height};
}

float SdlFonts::LineHeight(float fontSize, bool wantBold) const {
    TTF_Font* font = Font(fontSize, wantBold);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : fontSize * 1.25f;
}

// --- Text textures ---

SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries) {
        if (entry.fill) SDL_DestroyTexture(entry.fill);
        if (entry.outline) SDL_DestroyTexture(entry.outline);
    }
}

const SdlTextCache::Entry* SdlTextCache::Get(std::string_view text, float fontSize, bool bold, int outlineWidth) {
    if (text.empty()) return nullptr;
    // Limited before the key is built, so widths 16 and 20 share one entry.
    outlineWidth = std::clamp(outlineWidth, 0, 16);
    std::string key = fmt::format("{}|{}|{}|{}", PixelSize(fontSize), bold ? 1 : 0, outlineWidth, text);
    if (auto it = entries.find(key); it != entries.end()) {
        it->second.lastUsed = frame;
        // An entry without a fill is a failure remembered from before. It gives null again without
        // another attempt at rendering.
        return it->second.fill ? &it->second : nullptr;
    }
    Entry entry;
    entry.lastUsed = frame;
    TTF_Font* font = fonts.Font(fontSize, bold);
    std::string line(text);
    const SDL_Color white{255, 255, 255, 255};
    if (font) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), white)) {
            entry.fill = SDL_CreateTextureFromSurface(renderer, surface);
            entry.width = surface->w;
            entry.height = surface->h;
            SDL_FreeSurface(surface);
        }
        if (entry.fill && outlineWidth > 0) {
            TTF_SetFontOutline(font, outlineWidth);
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), white)) {
                entry.outline = SDL_CreateTextureFromSurface(renderer, surface);
                entry.outlinePad = outlineWidth;
                SDL_FreeSurface(surface);
            }
            // The font is shared with measuring and with other texts, so the outline must be
            // switched off again or they would come out wider.
            TTF_SetFontOutline(font, 0);
        }
    }
    if (entry.fill) SDL_SetTextureBlendMode(entry.fill, SDL_BLENDMODE_BLEND);
    if (entry.outline) SDL_SetTextureBlendMode(entry.outline, SDL_BLENDMODE_BLEND);
    auto [it, inserted] = entries.emplace(std::move(key), entry);
    return it->second.fill ? &it->second : nullptr;
}

void SdlTextCache::EndFrame() {
    ++frame;
    // Below 1024 entries nothing is dropped, however old.
    if (entries.size() < 1024) return;
    // Many texts come and go (counters, timers): drop those unused for two seconds.
    for (auto it = entries.begin(); it != entries.end();) {
        // An entry last used in frame 100 survives up to frame 220 and goes at 221. Its textures
        // are destroyed first, because erasing the entry does not free them.
        if (frame - it->second.lastUsed > 120) {
            if (it->second.fill) SDL_DestroyTexture(it->second.fill);
            if (it->second.outline) SDL_DestroyTexture(it->second.outline);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
