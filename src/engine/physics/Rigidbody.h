// A simple rigid body: mass, velocity, gravity, forces and impulses, constraints, kinematic switch.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

// Moves its object in the fixed step and is pushed out of solid colliders. It never turns its
// object: rotation constraints are kept for the game's calls but there is no spin to stop.
// A kinematic body moves only when the game moves its transform; it pushes dynamic bodies,
// reports triggers, and is never pushed itself.
class Rigidbody : public Component {
public:
    float mass = 1.0f;  // a value that is not above 0 counts as a tiny mass
    glm::vec3 velocity{0.0f};
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = FreezeNone;  // RigidbodyConstraints bits

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    glm::vec3 position() const { return gameObject->transform.Position(); }
    // Dynamic: not kinematic, enabled, on an active object.
    bool IsDynamic() const { return !isKinematic && IsActiveAndEnabled() && !IsDestroying(); }
    // 1 / mass for a dynamic body, 0 for one that cannot be pushed.
    float InverseMass() const;
    // 0 on every axis the constraints freeze, 1 on the others.
    glm::vec3 FreeAxes() const;

    void OnEnable() override;

private:
    friend class PhysicsWorld;
    glm::vec3 pendingAcceleration{0.0f};  // forces of this step, applied in the next fixed step
    PhysicsWorld* registeredWith = nullptr;
    size_t physicsIndex = 0;
};

}  // namespace engine
