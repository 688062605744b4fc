// The hero's skill objects: straight flight, a strike window and the burst.
#include "combat/units/SkillProjectile.h"

#include "combat/units/AIAction.h"
#include "combat/units/BattleBuilding.h"
#include "combat/units/BattleLayers.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

// Runs one shot from enable to burst. OnEnable rearms the colliders, the shell and the flight
// timer, FixedUpdate moves the object and counts its time limits, and either a fitting trigger
// contact or the fuse ends in Burst. The hasBurst flag splits the life in two: once it is set,
// flight stops, contacts are ignored and FixedUpdate just times how long the burst part shows.
void SkillProjectile::SetOwnColliders(bool enabled) {
    for (auto* collider : gameObject->GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}

void SkillProjectile::OnEnable() {
    elapsed = 0.0f;
    hasBurst = false;
    SetOwnColliders(true);
    if (engine::GameObject* s = shell.Get()) s->SetActive(true);
    if (engine::GameObject* b = burst.Get()) b->SetActive(false);
}

void SkillProjectile::FixedUpdate() {
    const float dt = engine::Time::deltaTime;  // the fixed step
    if (hasBurst) {
        // The burst shows for a moment; the pool takes the object back later.
        sinceBurst += dt;
        if (engine::GameObject* b = burst.Get(); b && sinceBurst >= burstShowSeconds) b->SetActive(false);
        return;
    }
    if (speed != 0.0f) transform().SetPosition(transform().Position() + transform().Forward() * speed * dt);
    elapsed += dt;
    // Closing the strike window does not end the flight: with liveSeconds 0.3 and fuseSeconds 1,
    // the colliders go off at 0.3 s and the fuse still bursts it at 1 s.
    if (liveSeconds > 0.0f && elapsed >= liveSeconds) SetOwnColliders(false);
    if (fuseSeconds > 0.0f && elapsed >= fuseSeconds) Burst();
}

void SkillProjectile::OnTriggerEnter(engine::Collider* other) {
    if (!burstOnHit || hasBurst || !other || other->gameObject->Layer() == kEnemyAttackLayer) return;
    // Only the other side's units and the battle's buildings stop it.
    engine::GameObject* unit = other->gameObject->Parent();
    if (!unit || unit->tag == "userUnit") return;
    const auto* enemy = unit->GetComponent<AIAction>();
    // A parent with an AIAction must still have health, so a dead enemy does not set off the
    // burst; a parent without one counts if it is a BattleBuilding.
    if (enemy ? enemy->unitData.health > 0.0f : unit->GetComponent<BattleBuilding>() != nullptr) Burst();
}

void SkillProjectile::Burst() {
    if (hasBurst) return;
    hasBurst = true;
    sinceBurst = 0.0f;
    SetOwnColliders(false);
    if (engine::GameObject* s = shell.Get()) s->SetActive(false);
    if (engine::GameObject* b = burst.Get()) {
        b->SetActive(true);
        for (auto* particles : b->GetComponentsInChildren<engine::ParticleEmitter>(true)) particles->Play();
    }
}
