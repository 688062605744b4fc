// Small shared types of the physics layer: ray hits, contacts, collisions, force modes and body constraints.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// Every layer except "Ignore Raycast" (2): what rays and overlaps test when no mask is given.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
inline constexpr uint32_t kAllLayers = ~0u;

// Where a ray met a collider.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // surface normal of the collider at `point`
    float distance = 0.0f;   // from the ray's origin along its direction
    Collider* collider = nullptr;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

// One point where two solid colliders touch, as seen by the receiver of the callback.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // points from the other collider toward the receiver
    float separation = 0.0f;  // negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A solid contact given to OnCollisionEnter / OnCollisionExit: everything names the other side.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;      // the other side's body, or null for a static collider
    GameObject* gameObject = nullptr;    // the other collider's object
    glm::vec3 relativeVelocity{0.0f};    // other's velocity minus the receiver's
    std::vector<ContactPoint> contacts;  // empty on exit
};

// How AddForce changes a body's velocity.
enum class ForceMode {
    Force,           // mass-dependent, spread over the fixed step
    Acceleration,    // mass-independent, spread over the fixed step
    Impulse,         // mass-dependent, at once
    VelocityChange,  // mass-independent, at once
};

// Axes a body may not move along or turn about (bit flags, combine with |).
enum RigidbodyConstraints : uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

}  // namespace engine
