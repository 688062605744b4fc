// The flame thrower: the flame's live window, and the flame put out when the thrower is hit.
#include "combat/enemies/FireAI.h"

#include "combat/units/AIAction.h"
#include "combat/units/RigDriver.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

namespace {
constexpr float kFlameAhead = 1.0f;    // the flame's root in front of the thrower
constexpr float kFlameHeight = 0.4f;
}  // namespace

const engine::MethodTable<FireAI>& FireAI::Methods() {
    static const engine::MethodTable<FireAI> table{
        {"attack0", &FireAI::attack0},
    };
    return table;
}

// One routine plays the animation once and ends the engagement once.
void FireAI::RangeAttack() {
    CopyTargetVector();
    StartRoutine(ShootFire());
}

engine::Routine FireAI::ShootFire() {
    float length = enemyRigController ? enemyRigController->AttackAnimation("attack0", false) : 0.0f;
    affi = targetVector.x >= 0.0f ? 1.0f : -1.0f;
    co_await engine::Wait(length);
    if (enemyRigController) enemyRigController->IdleAnimation();
    if (AIAction* ai = aIAction.Get()) ai->AttackFinish();
}

engine::GameObject* FireAI::CurrentFlame() const {
    engine::GameObject* shown = flame.Get();
    if (!shown || !shown->ActiveInHierarchy()) return nullptr;
    // After its time the copy is back in its pool, and may be another thrower's flame by now.
    if (engine::Time::time - flameShownAt >= kFireSeconds) return nullptr;
    return shown;
}

void FireAI::attack0() {
    const float rot = AngleFromForward(targetVector) * affi;
    const glm::vec3 offset = kFlameAhead * ForwardOf(rot) + glm::vec3(0.0f, kFlameHeight, 0.0f);
    engine::GameObject* shown = ShootBullet(rot, "fire", offset, kFireSeconds);
    if (!shown) return;
    flame = shown;
    flameShownAt = engine::Time::time;
    flameCut = false;
    fireParticle = shown->GetComponentInChildren<engine::ParticleEmitter>(true);
    hitSourceCollider = shown->GetComponentInChildren<engine::BoxCollider>(true);
    engine::BoxCollider* box = hitSourceCollider.Get();
    if (!box) return;
    // A copy comes from its pool as it was left: the collider starts off whatever the last shot did.
    box->SetEnabled(false);
    // The window runs on the flame itself, so a stun or death of the thrower cannot leave it burning.
    engine::Ref<FireAI> self(this);
    engine::Ref<engine::BoxCollider> collider(box);
    engine::Ref<engine::GameObject> thisFlame(shown);
    engine::Sequence::Create()
        .AppendInterval(kFireLiveFrom)
        .AppendCallback([self, collider, thisFlame] {
            if (!collider) return;
            if (self && self->flame == thisFlame && self->flameCut) return;
            collider->SetEnabled(true);
        })
        .AppendInterval(kFireLiveFor)
        .AppendCallback([collider] {
            if (collider) collider->SetEnabled(false);
        })
        .SetTarget(shown);
}

void FireAI::Update() {
    AIAction* ai = aIAction.Get();
    if (!ai || !ai->isHitting) return;
    if (!CurrentFlame()) return;
    flameCut = true;
    if (engine::ParticleEmitter* particles = fireParticle.Get()) particles->Stop();
    if (engine::BoxCollider* box = hitSourceCollider.Get()) box->SetEnabled(false);
}
