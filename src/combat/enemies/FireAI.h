// The flame thrower: one flame in front of it on the "attack" event of "attack0", burning from 0.1 to
// 1.9 seconds after it, and put out at once when the thrower is stunned by a hit.
#pragma once

#include <string_view>

#include "combat/enemies/RangeAI.h"
#include "engine/core/MethodTable.h"

namespace engine {
class BoxCollider;
class ParticleEmitter;
}  // namespace engine

class FireAI : public RangeAI {
public:
    float affi = 1.0f;
    engine::Ref<engine::ParticleEmitter> fireParticle;  // of the flame last shown
    engine::Ref<engine::BoxCollider> hitSourceCollider;

    static constexpr float kFireSeconds = 3.0f;      // the flame's time out of its pool
    static constexpr float kFireLiveFrom = 0.1f;     // its collider burns from here ...
    static constexpr float kFireLiveFor = 1.8f;      // ... for this long

    void RangeAttack() override;
    void attack0() override;
    void Update() override;

    // The flame shot last, while it is still out of its pool for this unit.
    engine::GameObject* CurrentFlame() const;

    static const engine::MethodTable<FireAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

private:
    engine::Routine ShootFire();
    engine::Ref<engine::GameObject> flame;
    double flameShownAt = 0.0;
    bool flameCut = false;  // put out by a hit: its collider stays off
};
