// Colliders: world shapes from the transform, registration with the physics world, single-collider rays.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Turns a collider's local shape and its object's world matrix into a WorldShape, and answers
// bounds and single-collider rays from it. WorldShapeNow does the shared work and calls the
// virtual Kind and Place for the parts that differ between sphere, box and capsule. The shape is
// built again on each call, so it follows the transform without any notice of changes. Enabling
// registers the collider with the physics world; disabling leaves it registered and only reports
// the change.
constexpr float kFlatDepth = 1000.0f;  // half depth of a 2D box along z: the 2D world has no depth

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Collider::WorldShapeNow(WorldShape& shape) const {
    if (!gameObject) return false;
    glm::mat4 world = gameObject->transform.WorldMatrix();
    glm::mat3 axes{1.0f};
    glm::vec3 scale{0.0f};
    for (int i = 0; i < 3; ++i) {
        glm::vec3 column(world[i]);
        scale[i] = glm::length(column);
        // A column of almost no length keeps its identity axis, because dividing by that length
        // would give infinities or NaN.
        if (scale[i] > 1e-12f) axes[i] = column / scale[i];
    }
    shape = WorldShape{};
    shape.kind = Kind();
    // The center has to be set before Place runs: the sphere and the capsule derive p0 and p1 from
    // it.
    shape.center = glm::vec3(world * glm::vec4(center, 1.0f));
    Place(shape, axes, scale);
    if (is2D) {
        shape.center.z = 0.0f;
        shape.p0.z = 0.0f;
        shape.p1.z = 0.0f;
        if (shape.kind == ShapeKind::Box) {
            // Only the turn about z counts in the plane.
            float angle = std::atan2(axes[0].y, axes[0].x);
            float c = std::cos(angle), s = std::sin(angle);
            shape.axes = glm::mat3(glm::vec3(c, s, 0.0f), glm::vec3(-s, c, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
            shape.half.z = kFlatDepth;
        }
    }
    // By now `shape` has been overwritten, so after a false return the caller must not use its
    // contents.
    if (!Finite(shape.center) || !Finite(shape.p0) || !Finite(shape.p1) || !Finite(shape.half) ||
        !std::isfinite(shape.radius))
        return false;
    shape.ComputeBounds();
    return true;
}

Bounds Collider::bounds() const {
    WorldShape shape;
    return WorldShapeNow(shape) ? shape.bounds : Bounds{};
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject ? gameObject->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    float length = glm::length(ray.direction);
    // Written as a negated comparison so that a NaN length is refused as well as a zero one.
    if (!(length > 1e-12f) || !Finite(ray.origin) || std::isnan(maxDistance) || maxDistance < 0.0f) return false;
    glm::vec3 direction = ray.direction / length;
    WorldShape shape;
    if (!WorldShapeNow(shape)) return false;
    float distance = 0.0f;
    glm::vec3 normal;
    if (!shapes::Raycast(shape, ray.origin, direction, maxDistance, distance, normal)) return false;
    hit.point = ray.origin + direction * distance;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = const_cast<Collider*>(this);
    return true;
}

void Collider::OnEnable() {
    // The link survives OnDisable, so enabling again does not add a second list entry and the
    // collider keeps its id.
    if (!registeredWith) Physics().Register(this);
}

void Collider::OnDisable() {
    if (registeredWith) registeredWith->ColliderDisabled(this);
}

void SphereCollider::Place(WorldShape& shape, const glm::mat3& /*axes*/, const glm::vec3& scale) const {
    // A sphere stays round under uneven scale by taking the largest one: radius 0.5 with scale (1,
    // 2, 3) gives 1.5.
    shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    shape.p0 = shape.p1 = shape.center;
}

void BoxCollider::Place(WorldShape& shape, const glm::mat3& axes, const glm::vec3& scale) const {
    shape.axes = axes;
    shape.half = glm::abs(size) * scale * 0.5f;
}

void CapsuleCollider::Place(WorldShape& shape, const glm::mat3& axes, const glm::vec3& scale) const {
    int axis = std::clamp(direction, 0, 2);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, scale[i]);
    shape.radius = std::abs(radius) * across;
    // Half the height minus one cap: height 2 and radius 0.5 at scale 1 leave 0.5. A height of 0.8
    // would give -0.1, so it is clamped to 0 and the capsule becomes a sphere.
    float halfSegment = std::max(0.0f, std::abs(height) * scale[axis] * 0.5f - shape.radius);
    shape.p0 = shape.center - axes[axis] * halfSegment;
    shape.p1 = shape.center + axes[axis] * halfSegment;
}

}  // namespace engine
