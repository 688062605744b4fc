// The attack AI of the charging tank: far off it charges and strikes ("dash", then "attack1"); close
// by it slams the ground ("attack0").
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "combat/units/CommonAI.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"

class TankerRushAI : public CommonAI {
public:
    glm::vec3 targetVector{0.0f};

    static constexpr float kChargeSeconds = 2.0f;     // the charge's tween
    static constexpr float kChargeStrikeAfter = 1.9f; // the charge is cut here for the strike
    static constexpr float kSlamRadius = 2.0f;        // the ground slam's reach
    static constexpr float kSlamLive = 0.1f;
    static constexpr float kCraterSeconds = 1.0f;
    static constexpr float kHeavyReach = 1.5f;        // the heavy strike's first swing
    static constexpr float kHeavyStep = 0.1f;         // seconds of each of its swings

    // The base's set-up, the target vector, and the tank's attack effects registered in the pools.
    void SetUp() override;
    // The charge.
    void RangeAttack() override;
    // The smash.
    void MeleeAttack() override;
    // Ground slam ("attack" event of "attack0").
    void attack0();
    // Heavy strike ("attack" event of "attack1").
    void attack1();

    static const engine::MethodTable<TankerRushAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

private:
    engine::Routine DashAttack();
    engine::Routine SmashAttack();
};
