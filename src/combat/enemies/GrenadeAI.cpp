// The grenade thrower: the throw, the fuse on the battle state, and a blast of its own per grenade.
#include "combat/enemies/GrenadeAI.h"

#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RigDriver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/time/Time.h"

const engine::MethodTable<GrenadeAI>& GrenadeAI::Methods() {
    static const engine::MethodTable<GrenadeAI> table{
        {"attack0", &GrenadeAI::attack0},
    };
    return table;
}

void GrenadeAI::RangeAttack() {
    CopyTargetVector();
    StartRoutine(ShootGrenade());
}

engine::Routine GrenadeAI::ShootGrenade() {
    affi = targetVector.x >= 0.0f ? 1.0f : -1.0f;
    return PlayAttackOnce("attack0");
}

void GrenadeAI::attack0() {
    const float rot = AngleFromForward(targetVector) * affi;
    // The pool hands the grenade out and takes it back after the fuse; the pool lives on the effect
    // manager, so the return happens once, whatever becomes of the thrower.
    engine::GameObject* grenade = ShootBullet(rot, "grenade", glm::vec3(0.0f), kFuseSeconds);
    if (!grenade) return;
    std::string blastTemplate;
    for (const auto& [key, tmpl] : attackEffectDic)
        if (key == "grenadeExplosion") blastTemplate = tmpl;
    if (MainBattleManager* battle = MainBattleManager::Instance())
        battle->ExternalItenticalRoutineStarter(Blast(grenade, gameObject, blastTemplate, kFuseSeconds));
    if (auto* body = grenade->GetComponent<engine::Rigidbody>()) {
        const float d = aIAction ? aIAction->targetDistance : 0.0f;
        const float a = glm::radians(rot);
        body->velocity = glm::vec3(0.0f);  // a copy from the pool may still carry its last throw
        body->AddForce({d * std::sin(a), kThrowUp, d * std::cos(a)}, engine::ForceMode::Impulse);
    }
}

engine::Routine GrenadeAI::Blast(engine::Ref<engine::GameObject> grenade, engine::Ref<engine::GameObject> thrower,
                                 std::string blastTemplate, float delay) {
    // Where the grenade lies, followed while it is out, so its return to the pool at the same moment
    // does not move the blast.
    glm::vec3 where = grenade ? grenade->transform.Position() : glm::vec3(0.0f);
    const double start = engine::Time::time;
    while (engine::Time::time - start < static_cast<double>(delay)) {
        co_await engine::NextFrame();
        if (grenade && grenade->ActiveInHierarchy()) where = grenade->transform.Position();
    }
    EffectManager* effects = EffectManager::Instance();
    if (!effects) co_return;
    engine::GameObject* blast = effects->ShowAttackEffect(where, "grenadeExplosion", glm::vec3(0.0f), glm::vec3(0.0f),
                                                          kBlastSeconds, blastTemplate);
    if (!blast) co_return;
    for (auto* source : blast->GetComponentsInChildren<EnemyHitSourceColliderScript>(true)) source->attacker = thrower;
    engine::Ref<engine::SphereCollider> collider(blast->GetComponentInChildren<engine::SphereCollider>(true));
    if (collider) collider->SetEnabled(true);
    co_await engine::Wait(kBlastLive);
    if (collider) collider->SetEnabled(false);
}

void GrenadeLanding::StopOnGround() {
    glm::vec3 here = transform().Position();
    if (here.y > groundHeight) return;
    auto* body = gameObject->GetComponent<engine::Rigidbody>();
    if (body && body->velocity.y > 0.0f) return;  // thrown from below the ground line: still rising
    transform().SetPosition({here.x, groundHeight, here.z});
    if (body) body->velocity = glm::vec3(0.0f);
}

void GrenadeLanding::FixedUpdate() { StopOnGround(); }
void GrenadeLanding::LateUpdate() { StopOnGround(); }
