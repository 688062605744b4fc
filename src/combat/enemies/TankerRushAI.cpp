// The charging tank: a charge and heavy strike from afar, a ground slam close by.
#include "combat/enemies/TankerRushAI.h"

#include "combat/enemies/EnemyAttackTemplates.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/units/AIAction.h"
#include "combat/units/RigDriver.h"
#include "core/services/SoundController.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {
const glm::vec3 kCraterOffset{0.0f, -1.8f, 0.0f};
// Local position the hit source is put back to once the heavy strike's two swings are over, so
// that the next attack starts from the same place.
const glm::vec3 kHitSourceRest{0.0f, 0.0f, 0.1f};
}  // namespace

// CallMethod and HasMethod look handlers up by these strings, so an attack left out of the table
// cannot be reached by name. The table is built on the first call and then shared by every tank.
const engine::MethodTable<TankerRushAI>& TankerRushAI::Methods() {
    static const engine::MethodTable<TankerRushAI> table{
        {"attack0", &TankerRushAI::attack0},
        {"attack1", &TankerRushAI::attack1},
    };
    return table;
}

void TankerRushAI::SetUp() {
    CommonAI::SetUp();
    if (AIAction* ai = aIAction.Get()) targetVector = ai->targetVector;
    if (!attackEffectDic.empty()) {
        RegisterProjectileHitFlash(attackEffectDic);
        CopyEffectToEffectManager(attackEffectDic);
    }
}

// Starts the charge tween and DashAttack side by side; the routine later cuts the tween and ends
// the attack. Without an AIAction nothing starts at all. Without a target the tank stays where it
// is, but the routine still runs, so AttackFinish is still reached.
void TankerRushAI::RangeAttack() {
    AIAction* ai = aIAction.Get();
    if (!ai) return;
    targetVector = ai->targetVector;
    if (enemyRigController) enemyRigController->AttackAnimation("dash", true);
    if (engine::GameObject* target = ai->target.Get()) {
        glm::vec3 to = target->transform.Position();
        // The tank keeps its own height, so a target standing higher or lower does not lift or
        // sink it during the charge.
        to.y = transform().Position().y;
        // InQuint starts slowly and ends fast. DashAttack cuts it at 1.9 of 2.0 seconds, where
        // 0.95 to the fifth power is about 0.77, so the tank stops after roughly three quarters of
        // the way. SetTarget is what lets the Kill on gameObject find this tween.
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
    // Without this the last 0.1 second of the charge would go on pushing the tank toward its goal
    // during the strike animation.
    engine::TweenSystem::Kill(gameObject);
    // The returned length times the wait below. With no rig controller it is 0, and the attack
    // still runs through to AttackFinish.
    float length = enemyRigController ? enemyRigController->AttackAnimation("attack1", false) : 0.0f;
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    // The AIAction is fetched anew after the waits, because it may have gone in the meantime.
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}

engine::Routine TankerRushAI::SmashAttack() {
    float length = enemyRigController ? enemyRigController->AttackAnimation("attack0", false) : 0.0f;
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}

void TankerRushAI::attack0() {
    if (engine::GameObject* crater =
            ShowOwnAttackEffect(transform().Position(), "crater", glm::vec3(0.0f), kCraterOffset, kCraterSeconds))
        for (auto* source : crater->GetComponentsInChildren<EnemyHitSourceColliderScript>(true))
            source->attacker = gameObject;
    if (SoundController* sound = SoundController::Instance()) sound->PlaySFX("explode");
    engine::GameObject* source = hitSourceObj.Get();
    if (!source) return;
    // The slam reuses the tank's own hit source: its sphere is widened to 2.0 and switched on
    // where it stands, and ResetCollider is called 0.1 second later.
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) {
        sphere->radius = kSlamRadius;
        sphere->SetEnabled(true);
    }
    // The reset is a timer on the hit source, not a routine of the AI: a hit that stops the AI's
    // routines right after the slam cannot leave the wide collider on.
    engine::Ref<TankerRushAI> self(this);
    engine::Sequence::Create()
        .AppendInterval(kSlamLive)
        .AppendCallback([self] {
            if (self) self->ResetCollider();
        })
        .SetTarget(source);
}

void TankerRushAI::attack1() {
    AIAction* ai = aIAction.Get();
    engine::GameObject* source = hitSourceObj.Get();
    if (!ai || !source) return;
    // Read from the AIAction at the moment of the strike, not from the targetVector member copied
    // when the attack began. The local copy keeps the effect and both swings on one vector.
    const glm::vec3 live = ai->targetVector;
    // Height is dropped so that the first swing stays level. For live = (3, 1, 4) the direction is
    // (0.6, 0, 0.8) and the first swing ends at (0.9, 0, 1.2); the second then goes on to (3, 1,
    // 4).
    const glm::vec3 n = Normalize({live.x, 0.0f, live.z});
    ShowNormalAttackEffect(live, "enemyAttackHeavy");
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(true);
    engine::Ref<TankerRushAI> self(this);
    engine::Ref<engine::GameObject> sourceRef(source);
    // Two swings of 0.1 second each, then the reset. The hit source and the AI are held by
    // separate references, since either can be gone when the callback runs.
    engine::Sequence::Create()
        .Append(engine::DOLocalMove(source, n * kHeavyReach, kHeavyStep))
        .Append(engine::DOLocalMove(source, live, kHeavyStep))
        .AppendCallback([self, sourceRef] {
            if (engine::GameObject* s = sourceRef.Get()) s->transform.localPosition = kHitSourceRest;
            if (self) self->ResetCollider();
        })
        .SetTarget(source);
}
