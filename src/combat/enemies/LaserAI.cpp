// The laser shooter: charge, beam, then the engagement ends once.
#include "combat/enemies/LaserAI.h"

#include "combat/units/AIAction.h"
#include "combat/units/RigDriver.h"
#include "engine/render/ParticleEmitter.h"

const engine::MethodTable<LaserAI>& LaserAI::Methods() {
    static const engine::MethodTable<LaserAI> table{
        {"attack0", &LaserAI::attack0},
    };
    return table;
}

// One routine plays the animation once and ends the engagement once; it does what the shooter's
// own routine does besides the charge.
void LaserAI::RangeAttack() {
    CopyTargetVector();
    StartRoutine(ShootLaser());
}

engine::Routine LaserAI::ShootLaser() {
    float length = enemyRigController ? enemyRigController->AttackAnimation("attack0", false) : 0.0f;
    affi = targetVector.x >= 0.0f ? 1.0f : -1.0f;
    // Mirrored toward the target's side; the charge keeps its height and depth.
    if (engine::GameObject* parent = chargingParent.Get()) parent->transform.localScale = {affi, 1.0f, 1.0f};
    if (engine::GameObject* charge = chargeObject.Get()) charge->SetActive(true);
    if (engine::ParticleEmitter* particles = chargeParticle.Get()) particles->Play();
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}

void LaserAI::attack0() {
    if (engine::GameObject* charge = chargeObject.Get()) charge->SetActive(false);
    const float rot = AngleFromForward(targetVector) * affi;
    ShootBullet(rot, "laser", 0.5f * ForwardOf(rot), kLaserSeconds);
}
