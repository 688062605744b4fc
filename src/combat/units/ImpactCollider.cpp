// The explosion ball's blast: live for a tenth of a second with its own damage factor.
#include "combat/units/ImpactCollider.h"

#include "combat/units/CharacterState.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "items/HeroStats.h"

void ImpactCollider::OnEnable() {
    if (!sphereCollider) sphereCollider = gameObject->GetComponent<engine::SphereCollider>();
    // The blast strikes with its own factor: the hero's own factor and its other attacks stay as they are.
    if (auto* source = gameObject->GetComponent<UserHitSourceColliderScript>()) {
        const HeroStats* stats = HeroStats::Instance();
        source->ownFactors = true;
        source->ownDmgAffi = explosionBallAffiArr[CharacterSkill::LevelIndex(stats ? stats->equipSkillNormalLevel : 1)];
        if (source->attacker) attacker = source->attacker;
    }
    if (engine::SphereCollider* sphere = sphereCollider.Get()) sphere->SetEnabled(true);
    StartRoutine(Blast());
}

void ImpactCollider::OnDisable() {
    if (engine::SphereCollider* sphere = sphereCollider.Get()) sphere->SetEnabled(false);
}

engine::Routine ImpactCollider::Blast() {
    co_await engine::Wait(kBlastSeconds);
    if (engine::SphereCollider* sphere = sphereCollider.Get()) sphere->SetEnabled(false);
}
