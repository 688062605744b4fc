// The battle camera's rig (the object tagged "Cinematic"): it follows the hero over the battle map,
// held to the square the map loader sets, with the long lens of the battle view.
#pragma once

#include "engine/scene/Component.h"

class BattleFollowCamera : public engine::Component {
public:
    // The battle view: pitch, distance along the view and field of view (the hero's punch and skills
    // tween the field of view from here).
    static constexpr float kPitch = 50.0f;
    static constexpr float kDistance = 85.0f;
    static constexpr float kFieldOfView = 15.0f;

    engine::Ref<engine::GameObject> followTarget;  // the hero; the map's centre while it has not landed
    float limit = 24.5f;                            // half the side of the square the rig stays in

    void LateUpdate() override;
};
