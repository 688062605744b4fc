// The attack AI of the shooters: plays "attack0" once and ends the engagement after it; the animation's
// "attack" event fires the shot.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "combat/units/CommonAI.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"

class RangeAI : public CommonAI {
public:
    glm::vec3 targetVector{0.0f};  // the unit's target vector at the start of an attack
    std::string bulletName;        // the first key of attackEffectDic

    void Start() override;
    void RangeAttack() override;
    virtual engine::Routine ShootBulletRoutine(std::string aniName);
    virtual void attack0() {}

    static const engine::MethodTable<RangeAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }
};

// The laser shooter.
class LaserAI : public RangeAI {
public:
    float affi = 1.0f;
};

// The flame thrower.
class FireAI : public RangeAI {
public:
    float affi = 1.0f;
};

// The grenade thrower.
class GrenadeAI : public RangeAI {
public:
    float affi = 1.0f;
};
