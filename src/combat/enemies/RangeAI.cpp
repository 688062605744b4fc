// The shooters: one attack animation, the unit's shot pattern on its "attack" event, then the
// engagement ends.
#include "combat/enemies/RangeAI.h"

#include <algorithm>
#include <cmath>

#include "combat/enemies/BulletHomming.h"
#include "combat/enemies/EnemyAttackTemplates.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/units/AIAction.h"
#include "combat/units/RigDriver.h"
#include "engine/core/Log.h"

namespace {
constexpr float kFanSpread = 20.0f;        // degrees between the bullets of a fan
constexpr float kMuzzleHeight = 0.5f;      // a turret's muzzle above its feet
constexpr float kParallelSpacing = 0.5f;   // between the three bullets of a parallel volley
}  // namespace

const engine::MethodTable<RangeAI>& RangeAI::Methods() {
    // Calling through a pointer to a virtual method still reaches the override, so a subclass
    // without a table of its own gets its own attack0 from this entry.
    static const engine::MethodTable<RangeAI> table{
        {"attack0", &RangeAI::attack0},
    };
    return table;
}

void RangeAI::SetUp() {
    // The order of attackEffectDic matters: its first entry becomes the bullet, whatever else is
    // listed. Without entries bulletName is left alone and the base set-up still runs.
    if (!attackEffectDic.empty()) {
        RegisterProjectileHitFlash(attackEffectDic);
        CopyEffectToEffectManager(attackEffectDic);
        bulletName = attackEffectDic.front().first;
    }
    CommonAI::SetUp();
}

bool RangeAI::CopyTargetVector() {
    AIAction* ai = aIAction.Get();
    if (!ai) return false;
    // A snapshot: attack0 fires along this vector later in the animation, even if the driver's own
    // vector has changed by then.
    targetVector = ai->targetVector;
    return true;
}

void RangeAI::RangeAttack() {
    CopyTargetVector();
    StartRoutine(ShootBulletRoutine("attack0"));
}

// The name is taken by value, so the coroutine owns its string and does not depend on the
// caller's.
engine::Routine RangeAI::PlayAttackOnce(std::string aniName) {
    // Without a rig the length is 0 and the engagement ends after an empty wait, so the unit does
    // not get stuck in its attack.
    float length = enemyRigController ? enemyRigController->AttackAnimation(aniName, false) : 0.0f;
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    // Looked up after the wait, since the driver may have gone during the animation.
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}

// Not a coroutine itself: it hands on the shared routine, and a subclass can override it to run
// another one.
engine::Routine RangeAI::ShootBulletRoutine(std::string aniName) { return PlayAttackOnce(std::move(aniName)); }

float RangeAI::AngleFromForward(const glm::vec3& vector) {
    // The heading lies in the ground plane: a target higher or lower than the muzzle does not turn it.
    const float length = std::sqrt(vector.x * vector.x + vector.z * vector.z);
    if (length < 1e-6f) return 0.0f;
    // Has no sign: (1, 0, 1) and (-1, 0, 1) both give 45. The clamp keeps a rounding error just
    // past 1 from turning acos into NaN.
    return glm::degrees(std::acos(std::clamp(vector.z / length, -1.0f, 1.0f)));
}

float RangeAI::Heading(const glm::vec3& vector) {
    const float angle = AngleFromForward(vector);
    // (-1, 0, 1) becomes -45. A target straight behind, with x at 0, stays at +180.
    return vector.x < 0.0f ? -angle : angle;
}

glm::vec3 RangeAI::ForwardOf(float rot) {
    const float a = glm::radians(rot);
    // Inverse of Heading: 90 degrees gives +x, so a bullet turned to a heading flies along this
    // vector.
    return {std::sin(a), 0.0f, std::cos(a)};
}

glm::vec3 RangeAI::RightOf(float rot) {
    const float a = glm::radians(rot);
    return {std::cos(a), 0.0f, -std::sin(a)};
}

void RangeAI::SetAttacker(engine::GameObject* effect) {
    if (!effect) return;
    // Set on each shot, because a pooled effect could still name the attacker of an earlier use.
    for (auto* source : effect->GetComponentsInChildren<EnemyHitSourceColliderScript>(true))
        source->attacker = gameObject;
    if (auto* homing = effect->GetComponent<BulletHomming>()) homing->attacker = gameObject;
}

engine::GameObject* RangeAI::ShootBullet(float rot, const std::string& effectName, const glm::vec3& offset,
                                         float resetTime) {
    engine::GameObject* bullet =
        ShowOwnAttackEffect(transform().Position(), effectName, {0.0f, rot, 0.0f}, offset, resetTime);
    // Accepts null, so a shot for which no effect came out returns null to the caller without
    // further checks.
    SetAttacker(bullet);
    return bullet;
}

void RangeAI::attack0() {
    AIAction* ai = aIAction.Get();
    const std::string unitKey = ai ? ai->unitData.name : "";
    const float rot = Heading(targetVector);
    const glm::vec3 f = ForwardOf(rot), r = RightOf(rot), up{0.0f, kMuzzleHeight, 0.0f};
    if (unitKey == "drone" || unitKey == "laser") {
        ShootBullet(rot, bulletName, glm::vec3(0.0f));
    } else if (unitKey == "droneAdvance") {
        // A heading of 30 fires at 10, 30 and 50 degrees, all from the unit's own position.
        for (float turn : {-kFanSpread, 0.0f, kFanSpread}) ShootBullet(rot + turn, bulletName, glm::vec3(0.0f));
    } else if (unitKey == "turret" || unitKey == "poison" || unitKey == "slow" || unitKey == "bazuka") {
        // The muzzle is one unit ahead of the unit and half a unit up.
        ShootBullet(rot, bulletName, f + up);
    } else if (unitKey == "turretAdvance") {
        // Serves twice: as the distance ahead of the unit and as the sideways step, so the bullets
        // start at -0.5, 0 and +0.5 along the right vector and fly parallel.
        const float half = kParallelSpacing;
        for (const glm::vec3& side : {-half * r, glm::vec3(0.0f), half * r})
            ShootBullet(rot, bulletName, half * f + side + up);
    } else {
        // A key that matches no branch fires nothing; a new shooter that uses this method needs
        // its pattern added above.
        engine::Log::Error("유닛 이름이 할당되지 않음!");
    }
}
