// The SDL event pump into Input (through the window's letterbox) and the world.
#include "engine/sdl/SdlInput.h"

#include "engine/input/WindowPointer.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Translates SDL key codes to the engine's keys and drains SDL's event queue into the world's
// Input, pointer, pause state and quit flag. Each pump first settles the window size and the text
// input mode, then handles the queued events in order. Mouse and finger positions go through
// WindowPointer, which receives Input as the target, while keys, wheel and text go to Input
// directly. Key codes without a counterpart become Key::None.
Key KeyFromSdl(SDL_Keycode key) {
    // Letters, digits and function keys map by offset, so Key must list each of these runs without
    // gaps and in SDL's order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;  // the device's back key
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        default: return Key::None;
    }
}

void PumpSdlEvents(World& world, SDL_Window* window) {
    Input* input = world.GetSubsystem<Input>();
    if (!input) input = world.AddSubsystem<Input>();
    WindowPointer& pointer = WindowPointer::Of(world);
    // Mouse positions come in the window's own units, which may differ from its pixels.
    glm::ivec2 windowSize{0};
    if (window) SDL_GetWindowSize(window, &windowSize.x, &windowSize.y);
    // With no window, or a zero size, the pointer keeps the last size it was given.
    if (windowSize.x > 0 && windowSize.y > 0) pointer.SetWindowSize(glm::vec2(windowSize));

    // Typed text only while a field wants it (otherwise keys would also arrive as text).
    UISystem* ui = world.GetSubsystem<UISystem>();
    bool wantText = ui && ui->FocusedField();
    // SDL is called only when the wanted state differs from its current one. Focus is read before
    // the events below, so a focus change they cause takes effect at the next pump.
    if (wantText != static_cast<bool>(SDL_IsTextInputActive())) {
        if (wantText) SDL_StartTextInput();
        else SDL_StopTextInput();
    }

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: world.RequestQuit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (e.window.data1 > 0 && e.window.data2 > 0)
                            pointer.SetWindowSize(glm::vec2(e.window.data1, e.window.data2));
                        break;
                    // Releases that happen while another window has the focus do not arrive here,
                    // so held input would otherwise stay down.
                    case SDL_WINDOWEVENT_FOCUS_LOST: input->InjectReleaseAll(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: world.SetApplicationPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED: world.SetApplicationPaused(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a touch as a mouse event; skipping those keeps one finger
                // from counting twice, since the finger events below handle it.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.Down(*input, glm::vec2(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    pointer.Up(*input, glm::vec2(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) pointer.Move(*input, glm::vec2(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    const float notches = e.wheel.preciseY;
                    // A flipped wheel reports the opposite sign, so -1.5 notches becomes 1.5.
                    input->InjectWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                // Finger positions come as 0 to 1 of the window.
                const glm::vec2 area = pointer.Frame().window;
                // In a window area of 800 by 600, a finger at (0.25, 0.5) lands at (200, 300).
                pointer.Touch(*input, static_cast<int>(e.tfinger.fingerId), phase,
                              {e.tfinger.x * area.x, e.tfinger.y * area.y});
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // A held key makes SDL send repeated key-downs; only the first press and the
                // release pass.
                if (e.key.repeat == 0) input->InjectKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT: input->InjectText(e.text.text); break;
            default: break;
        }
    }
}

}  // namespace engine
