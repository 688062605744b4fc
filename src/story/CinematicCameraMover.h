// A camera of a cinematic scene gliding sideways: `speed` units along its own x axis every frame.
#pragma once

#include "engine/scene/Component.h"

class CinematicCameraMover : public engine::Component {
public:
    float speed = 0.0f;  // units a frame (not a second)
    bool move = false;

    void Update() override;
};
