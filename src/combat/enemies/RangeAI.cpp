// The shooters: one attack animation, then the engagement ends.
#include "combat/enemies/RangeAI.h"

#include "combat/units/AIAction.h"
#include "combat/units/RigDriver.h"

const engine::MethodTable<RangeAI>& RangeAI::Methods() {
    static const engine::MethodTable<RangeAI> table{
        {"attack0", &RangeAI::attack0},
    };
    return table;
}

void RangeAI::Start() {
    if (!attackEffectDic.empty()) {
        CopyEffectToEffectManager(attackEffectDic);
        bulletName = attackEffectDic.front().first;
    }
    SetUp();
}

void RangeAI::RangeAttack() {
    if (AIAction* ai = aIAction.Get()) targetVector = ai->targetVector;
    StartRoutine(ShootBulletRoutine("attack0"));
}

engine::Routine RangeAI::ShootBulletRoutine(std::string aniName) {
    float length = enemyRigController ? enemyRigController->AttackAnimation(aniName, false) : 0.0f;
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}
