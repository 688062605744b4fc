// World-space collision shapes and the geometric tests between them and against rays.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class ShapeKind { Sphere, Box, Capsule };

// Axis-aligned bounds in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Bounds& o, float margin = 0.0f) const {
        return min.x <= o.max.x + margin && o.min.x <= max.x + margin && min.y <= o.max.y + margin &&
               o.min.y <= max.y + margin && min.z <= o.max.z + margin && o.min.z <= max.z + margin;
    }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

// A collider's shape placed in the world. Spheres and capsules are "rounded segments"
// (a segment p0-p1 with a radius; a sphere has p0 == p1); boxes are oriented boxes.
struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    glm::vec3 center{0.0f};
    glm::vec3 p0{0.0f}, p1{0.0f};
    float radius = 0.0f;
    glm::mat3 axes{1.0f};  // box axes as columns, each of length 1
    glm::vec3 half{0.0f};  // box half extents along its axes
    Bounds bounds;

    bool Rounded() const { return kind != ShapeKind::Box; }
    void ComputeBounds();
    void Translate(const glm::vec3& delta);
};

// How two overlapping shapes lie: move A by normal * depth to separate them.
struct Penetration {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // from B toward A, length 1
    float depth = 0.0f;
    glm::vec3 point{0.0f};  // a point of the touching region
};

namespace shapes {

// True when the shapes touch or overlap, or are apart by no more than `margin`; fills `out` when
// given (its depth is negative for shapes that are apart).
bool Overlap(const WorldShape& a, const WorldShape& b, Penetration* out, float margin = 0.0f);
// First entry of a ray (unit direction) into the shape within maxDistance. A ray starting
// inside the shape does not hit it.
bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
             float& distance, glm::vec3& normal);
// Closest points of segments p1-q1 and p2-q2 (parameters s and t along them).
void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2, float& s,
                           float& t, glm::vec3& c1, glm::vec3& c2);

}  // namespace shapes
}  // namespace engine
