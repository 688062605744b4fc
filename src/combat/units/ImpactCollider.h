// The blast of the hero's explosion ball: when the ball bursts, its blast part switches on and hurts
// whatever stands in it for a tenth of a second, with the factor of the hero's normal skill level.
#pragma once

#include <array>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class SphereCollider;
}

class ImpactCollider : public engine::Component {
public:
    static constexpr float kBlastSeconds = 0.1f;

    engine::Ref<engine::SphereCollider> sphereCollider;  // the blast's collider
    engine::Ref<engine::GameObject> attacker;            // the hero (the shot sets it)
    // The blast's damage factor by normal skill level 1 to 5.
    std::array<float, 5> explosionBallAffiArr{1.0f, 1.2f, 1.5f, 1.7f, 2.0f};

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Blast();
};
