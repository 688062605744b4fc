// The SDL event pump: mouse, fingers, keys and typed text into Input; quit, resize, focus and
// minimise events to the world and the screen size.
#pragma once

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace engine {

// Reads every pending SDL event. Pointer, fingers, keys and text go to the world's Input (and
// apply at the next frame); a quit asks the world to quit; a resized window sets Screen's size;
// losing focus releases what was held; minimising pauses the application and restoring resumes
// it. Typed text is switched on while an input field has the focus. Call once before each Step.
void PumpSdlEvents(World& world);

// Our key for an SDL key, Key::None for keys the game does not read.
Key KeyFromSdl(SDL_Keycode key);

}  // namespace engine
