// The developers' time-scale keys: A slows the game down, S speeds it up, D sets it back to normal.
// Only on a developer's run (the setting "debugPanel"), since in battle these are the hero's keys.
#pragma once

#include "engine/scene/Component.h"

class TimeController2 : public engine::Component {
public:
    float difference = 0.01f;  // change of the global time scale per frame a key is held

    void Update() override;
};
