// Colliders: sphere, box and capsule shapes on scene objects, solid or trigger, in the 3D or the 2D world.
#pragma once

#include <cstddef>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

// A collision shape on its object. Its layer is the object's layer; it takes part while it is
// enabled on an active object. Contacts need a Rigidbody on at least one side (on the collider's
// object or a parent): two static colliders never report each other.
class Collider : public Component {
public:
    glm::vec3 center{0.0f};  // in the object's local space
    bool isTrigger = false;  // reports enter and exit but never pushes
    // Belongs to the 2D world: meets only other 2D colliders, in the xy-plane (z is ignored),
    // filtered by the 2D layer matrix, and is not seen by rays and overlap queries.
    bool is2D = false;

    virtual ShapeKind Kind() const = 0;
    // The shape placed in the world now; false when the transform holds no finite numbers.
    bool WorldShapeNow(WorldShape& shape) const;
    // World bounds now (empty at the origin when the shape is invalid).
    Bounds bounds() const;
    // The body that moves this collider: the first Rigidbody on its object or a parent.
    Rigidbody* attachedRigidbody() const;
    int Layer() const { return gameObject ? gameObject->Layer() : 0; }
    // This collider alone against a ray (direction need not be of length 1).
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The local shape scaled and oriented by `axes` and `scale` (lengths of the world matrix columns).
    virtual void Place(WorldShape& shape, const glm::mat3& axes, const glm::vec3& scale) const = 0;

private:
    friend class PhysicsWorld;
    PhysicsWorld* registeredWith = nullptr;
    size_t physicsIndex = 0;
    uint64_t physicsId = 0;  // registration order: the order contacts are reported in
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ShapeKind Kind() const override { return ShapeKind::Sphere; }

protected:
    void Place(WorldShape& shape, const glm::mat3& axes, const glm::vec3& scale) const override;
};

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full edge lengths in local space
    ShapeKind Kind() const override { return ShapeKind::Box; }

protected:
    void Place(WorldShape& shape, const glm::mat3& axes, const glm::vec3& scale) const override;
};

// A cylinder with half spheres at its ends along a local axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, the caps included
    int direction = 1;    // axis: 0 x, 1 y, 2 z
    ShapeKind Kind() const override { return ShapeKind::Capsule; }

protected:
    void Place(WorldShape& shape, const glm::mat3& axes, const glm::vec3& scale) const override;
};

}  // namespace engine
