// A simple rigid body: forces and impulses, constraints, registration with the physics world.
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Turns forces into an instant velocity change or an acceleration held for the next fixed step,
// and registers an enabled body with the physics world. A mass that is not finite or not above
// this floor counts as the floor, which keeps divisions by mass finite.
constexpr float kMinimumMass = 1e-4f;
}

float Rigidbody::InverseMass() const {
    if (!IsDynamic()) return 0.0f;
    float m = std::isfinite(mass) && mass > kMinimumMass ? mass : kMinimumMass;
    return 1.0f / m;
}

glm::vec3 Rigidbody::FreeAxes() const {
    return {constraints & FreezePositionX ? 0.0f : 1.0f, constraints & FreezePositionY ? 0.0f : 1.0f,
            constraints & FreezePositionZ ? 0.0f : 1.0f};
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
    float m = std::isfinite(mass) && mass > kMinimumMass ? mass : kMinimumMass;
    switch (mode) {
        // A force of 10 on mass 2 adds 5 to the pending acceleration; as an impulse it changes
        // velocity by 5 at once.
        case ForceMode::Force: pendingAcceleration += force / m; break;
        case ForceMode::Acceleration: pendingAcceleration += force; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::OnEnable() {
    if (!registeredWith) Physics().Register(this);
}

}  // namespace engine
