// The SDL event pump: mouse, wheel, fingers, keys and typed text into Input; quit, focus and
// minimise events to the world.
#pragma once

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace engine {

// Reads every pending SDL event. Pointer, wheel, fingers, keys and text go to the world's Input (and
// apply at the next frame); pointer and finger positions are carried through the letterbox of
// `window` (the game's picture inside it, WindowPointer), whose size is read at each call and
// followed when it is resized. A quit asks the world to quit; losing focus releases what was held;
// minimising pauses the application and restoring resumes it. Typed text is switched on while an
// input field has the focus. Call once before each Step.
void PumpSdlEvents(World& world, SDL_Window* window = nullptr);

// Our key for an SDL key, Key::None for keys the game does not read.
Key KeyFromSdl(SDL_Keycode key);

}  // namespace engine
