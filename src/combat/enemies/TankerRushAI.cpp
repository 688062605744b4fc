// The charging tank: a charge and heavy strike from afar, a ground slam close by.
#include "combat/enemies/TankerRushAI.h"

#include "combat/units/AIAction.h"
#include "combat/units/RigDriver.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {
constexpr float kChargeSeconds = 2.0f;
constexpr float kChargeStrikeAfter = 1.9f;
}  // namespace

const engine::MethodTable<TankerRushAI>& TankerRushAI::Methods() {
    static const engine::MethodTable<TankerRushAI> table{
        {"attack0", &TankerRushAI::attack0},
        {"attack1", &TankerRushAI::attack1},
    };
    return table;
}

void TankerRushAI::RangeAttack() {
    AIAction* ai = aIAction.Get();
    if (!ai) return;
    targetVector = ai->targetVector;
    if (enemyRigController) enemyRigController->AttackAnimation("dash", true);
    if (engine::GameObject* target = ai->target.Get()) {
        glm::vec3 to = target->transform.Position();
        to.y = transform().Position().y;
        engine::DOMove(gameObject, to, kChargeSeconds).SetEase(engine::Ease::InQuint).SetTarget(gameObject);
    }
    StartRoutine(DashAttack());
}

void TankerRushAI::MeleeAttack() {
    if (AIAction* ai = aIAction.Get()) targetVector = ai->targetVector;
    StartRoutine(SmashAttack());
}

engine::Routine TankerRushAI::DashAttack() {
    co_await engine::Wait(kChargeStrikeAfter);
    engine::TweenSystem::Kill(gameObject);
    float length = enemyRigController ? enemyRigController->AttackAnimation("attack1", false) : 0.0f;
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}

engine::Routine TankerRushAI::SmashAttack() {
    float length = enemyRigController ? enemyRigController->AttackAnimation("attack0", false) : 0.0f;
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}
