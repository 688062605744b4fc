// A projectile of the enemies: flies straight ahead at its speed, shows its muzzle flash when it is
// fired and its impact effect where it hits, and takes itself out of the fight right after a hit.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Rigidbody;
}

class ProjectileMover : public engine::Component {
public:
    float speed = 15.0f;  // units per second; 0 leaves the body to whatever else moves it
    float hitOffset = 0.0f;
    bool UseFirePointRotation = false;   // the impact effect turns with the projectile, reversed
    glm::vec3 rotationOffset{0.0f};      // fixed Euler rotation of the impact effect, when not zero
    std::string hit;                     // template of the impact effect ("" for none)
    std::string flash;                   // template of the muzzle flash ("" for none)
    engine::Ref<engine::Rigidbody> rb;
    std::vector<engine::Ref<engine::GameObject>> Detached;
    std::string hitName, flashName;      // the two templates' names, "" when a template is missing

    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The hit: the impact effect at the projectile, facing `point` + `normal` unless a fixed rotation
    // applies; the projectile leaves 0.01 s later.
    void Collide(const glm::vec3& point, const glm::vec3& normal);
    void DisableCollider(float time);

    // Seconds a pooled effect shows before it goes back: its particles' life (on itself, else on its
    // first child).
    static float ParticleDuration(engine::GameObject* effect);

private:
    bool hasCollided = false;
    engine::Routine DeactivateLater(float time);
    engine::Routine DisableColliderLater(float time);
};
