// The enemies' projectiles: straight flight, muzzle flash, impact effect and the exit after a hit.
#include "combat/enemies/ProjectileMover.h"

#include <glm/gtc/quaternion.hpp>

#include "combat/units/EffectManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kDeactivateAfterHit = 0.01f;  // seconds between the hit and the projectile's exit

// Covers the colliders on the projectile itself, not those on its children.
void SetCollidersEnabled(engine::GameObject* object, bool enabled) {
    for (auto* collider : object->GetComponents<engine::Collider>()) collider->SetEnabled(enabled);
}
}  // namespace

// An effect without particles on itself or its first child yields 0, which the callers pass on as
// the delay before its return.
float ProjectileMover::ParticleDuration(engine::GameObject* effect) {
    if (!effect) return 0.0f;
    auto* particles = effect->GetComponent<engine::ParticleEmitter>();
    if (!particles && effect->ChildCount() > 0) particles = effect->Child(0)->GetComponent<engine::ParticleEmitter>();
    return particles ? particles->lifetime : 0.0f;
}

void ProjectileMover::OnEnable() {
    // A name that has no registered template becomes empty here, which later turns that effect off
    // without stopping the shot.
    hitName = !hit.empty() && engine::Prefabs::Has(hit) ? hit : "";
    flashName = !flash.empty() && engine::Prefabs::Has(flash) ? flash : "";
    rb = gameObject->GetComponent<engine::Rigidbody>();
    // Taken from its pool again: a fresh shot that may hit once more.
    hasCollided = false;
    // Undoes the switching off by Collide or DisableCollider in the previous flight. It must stay
    // above the returns below, or a shot without a muzzle flash would come back unable to hit.
    SetCollidersEnabled(gameObject, true);
    if (flashName.empty()) return;
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    auto [copy, group] = effects->ShowHitFlashEffect(flashName, transform().Position(), transform().EulerAngles());
    if (copy) effects->ReserveReturnEffect(copy, group, ParticleDuration(copy));
}

void ProjectileMover::FixedUpdate() {
    if (speed == 0.0f) return;
    // Set again in each physics step from the current facing, so a projectile that is turned in
    // flight changes course and keeps its speed.
    if (engine::Rigidbody* body = rb.Get()) body->velocity = transform().Forward() * speed;
}

void ProjectileMover::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.contacts.empty()) {
        // With its own position and a zero normal the look-at point equals the projectile's place,
        // so Collide leaves the effect's rotation as it is.
        Collide(transform().Position(), glm::vec3(0.0f));
        return;
    }
    Collide(collision.contacts.front().point, collision.contacts.front().normal);
}

void ProjectileMover::OnTriggerEnter(engine::Collider* other) {
    // A trigger reports no contact point, so the effect faces the position of the object that was
    // touched.
    Collide(other ? other->transform().Position() : transform().Position(), glm::vec3(0.0f));
}

void ProjectileMover::Collide(const glm::vec3& point, const glm::vec3& normal) {
    // One hit per shot: the collider goes off at once, so the projectile touches nothing more in the
    // moment before it leaves, nor from the place its pool keeps it.
    if (hasCollided) return;
    hasCollided = true;
    SetCollidersEnabled(gameObject, false);
    if (engine::Rigidbody* body = rb.Get()) body->constraints |= engine::FreezeRotation;
    EffectManager* effects = EffectManager::Instance();
    if (!hitName.empty() && effects) {
        const glm::vec3 here = transform().Position();
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool facePoint = false;
        // The projectile's rotation wins over the fixed offset, and facing the hit is the last
        // choice. The half turn is multiplied on the right, so it is about the projectile's own up
        // axis and the effect looks back along the flight.
        if (UseFirePointRotation)
            rotation = transform().Rotation() * glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        else if (rotationOffset != glm::vec3(0.0f))
            rotation = engine::EulerToQuat(rotationOffset);
        else
            facePoint = true;
        auto [copy, group] = effects->ShowHitFlashEffect(hitName, here, engine::QuatToEuler(rotation));
        if (copy) {
            const glm::vec3 lookAt = point + normal;
            // A contact at (0, 1, 5) with normal (0, 0, -1) gives the look-at point (0, 1, 4). The
            // length test skips a point that coincides with the projectile, which has no direction
            // to face.
            if (facePoint && glm::length(lookAt - here) > 1e-5f) copy->transform.LookAt(lookAt);
            effects->ReserveReturnEffect(copy, group, ParticleDuration(copy));
        }
    }
    // Runs whether or not an effect was shown, so a hit without an impact template ends the flight
    // as well.
    StartRoutine(DeactivateLater(kDeactivateAfterHit));
}

engine::Routine ProjectileMover::DeactivateLater(float time) {
    co_await engine::Wait(time);
    gameObject->SetActive(false);
}

void ProjectileMover::DisableCollider(float time) { StartRoutine(DisableColliderLater(time)); }

engine::Routine ProjectileMover::DisableColliderLater(float time) {
    co_await engine::Wait(time);
    // Affects the first sphere collider and leaves the projectile flying; OnEnable switches it on
    // again for the next shot.
    if (auto* sphere = gameObject->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(false);
}
