// The laser shooter: charges up beside its gun while "attack0" plays and fires one long beam on the
// animation's "attack" event.
#pragma once

#include <string_view>

#include "combat/enemies/RangeAI.h"
#include "engine/core/MethodTable.h"

namespace engine {
class ParticleEmitter;
}

class LaserAI : public RangeAI {
public:
    engine::Ref<engine::GameObject> chargingParent;  // mirrored to the side of the target
    engine::Ref<engine::GameObject> chargeObject;    // shown while charging
    engine::Ref<engine::ParticleEmitter> chargeParticle;
    float affi = 1.0f;  // +1 with the target to the right (or straight ahead), -1 to the left

    static constexpr float kLaserSeconds = 2.0f;

    void RangeAttack() override;
    void attack0() override;

    static const engine::MethodTable<LaserAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

private:
    engine::Routine ShootLaser();
};
