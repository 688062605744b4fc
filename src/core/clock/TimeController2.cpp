// The developers' time-scale keys: A slows the game down, S speeds it up, D sets it back to normal.
#include "core/clock/TimeController2.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/time/Time.h"

void TimeController2::Update() {
    const engine::Input& input = engine::Input::Get();
    // A scale below 0 would run time backwards; it stops at 0.
    if (input.KeyHeld(engine::Key::A)) engine::Time::timeScale = std::max(0.0f, engine::Time::timeScale - difference);
    if (input.KeyHeld(engine::Key::S)) engine::Time::timeScale += difference;
    if (input.KeyHeld(engine::Key::D)) engine::Time::timeScale = 1.0f;
}
