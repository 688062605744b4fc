// The attack AI of the shooters: plays "attack0" once and ends the engagement after it; the animation's
// "attack" event fires the unit's shot pattern from the effect pools.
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
    std::string bulletName;        // the first key of attackEffectDic: the bullet's effect name

    // Registers the unit's attack effects in the pools, then the base's set-up.
    void SetUp() override;
    void RangeAttack() override;
    virtual engine::Routine ShootBulletRoutine(std::string aniName);
    // The shot pattern of the unit (by its key).
    virtual void attack0();

    // Shows the pooled effect `effectName` at the unit's position + offset, turned to `rot`, for
    // `resetTime` seconds, with this unit as the attacker of its hits.
    engine::GameObject* ShootBullet(float rot, const std::string& effectName, const glm::vec3& offset,
                                    float resetTime = kBulletSeconds);

    // The angle in degrees between +z and `vector` in the ground plane (0 to 180).
    static float AngleFromForward(const glm::vec3& vector);
    // The shooter's heading: that angle, negative when the vector points to -x.
    static float Heading(const glm::vec3& vector);
    // Forward (sin a, 0, cos a) and right (cos a, 0, -sin a) of a heading in degrees.
    static glm::vec3 ForwardOf(float rot);
    static glm::vec3 RightOf(float rot);
    // Makes this unit the attacker of the hits of a shown effect.
    void SetAttacker(engine::GameObject* effect);

    static constexpr float kBulletSeconds = 3.0f;  // a bullet flies this long before its pool takes it back

    static const engine::MethodTable<RangeAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

protected:
    // Copies the unit's target vector; false when the unit's driver is gone.
    bool CopyTargetVector();
    // The shared end of an attack: the animation's length waited, idle, the engagement over.
    engine::Routine PlayAttackOnce(std::string aniName);
};
