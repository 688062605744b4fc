// The grenade thrower: lobs one grenade at its target on the "attack" event of "attack0"; the grenade
// lands about where the target stood and blows up 2.5 seconds after the throw, even when the thrower
// is gone by then.
#pragma once

#include <string>
#include <string_view>

#include "combat/enemies/RangeAI.h"
#include "engine/core/MethodTable.h"

class GrenadeAI : public RangeAI {
public:
    float affi = 1.0f;

    static constexpr float kFuseSeconds = 2.5f;   // from the throw to the blast
    static constexpr float kBlastLive = 0.5f;     // the blast's collider burns this long
    static constexpr float kBlastSeconds = 1.0f;  // the blast's time out of its pool
    static constexpr float kThrowUp = 10.0f;      // upward impulse of a throw
    // The grenade's mass: with the impulse (d sin a, 10, d cos a) under the world's gravity it comes
    // down at d from the thrower (flight 20 / (m g) seconds at d / m units a second).
    static constexpr float kGrenadeMass = 1.43f;

    void RangeAttack() override;
    void attack0() override;

    // The blast of one grenade: waits the fuse, then shows a blast of its own where the grenade lies.
    // A routine of the persistent battle state: it holds only references to what may be gone.
    static engine::Routine Blast(engine::Ref<engine::GameObject> grenade, engine::Ref<engine::GameObject> thrower,
                                 std::string blastTemplate, float delay);

    static const engine::MethodTable<GrenadeAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

private:
    engine::Routine ShootGrenade();
};

// Keeps a thrown grenade on the battle ground: where nothing else stops its fall, it comes to rest at
// ground height.
class GrenadeLanding : public engine::Component {
public:
    float groundHeight = 0.0f;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void StopOnGround();
};
