// Whether SDL's video runs on a real display (not a stand-in driver that draws nowhere).
#include "engine/sdl/SdlDisplay.h"

#include <cstdlib>
#include <string_view>

#include <SDL.h>

namespace engine {

bool WindowIsOnADisplay(std::string& driver) {
    const char* name = SDL_GetCurrentVideoDriver();
    driver = name ? name : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked && driver == asked) return true;  // the player chose it
    for (std::string_view standIn : {"offscreen", "dummy", "evdev", ""})
        if (driver == standIn) return false;
    return true;
}

}  // namespace engine
