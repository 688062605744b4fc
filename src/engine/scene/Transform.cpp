// Position, rotation (Euler degrees) and scale of an object relative to its parent.
#include "engine/scene/Transform.h"

#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

// Computes local and world matrices, rotations and positions on demand from local values that
// callers write directly. Readers go through Fresh, which updates the parents first and then
// remakes only what a changed local value or parent version calls for. World setters work the
// other way: they divide out the parent and store plain local values, which the next read notices.
// Rotations are stored as Euler degrees, so a quaternion that is set passes through QuatToEuler
// and is rebuilt here as Y * X * Z.
glm::quat EulerToQuat(const glm::vec3& e) {
    glm::vec3 r = glm::radians(e);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Reads the angles back from the matrix that EulerToQuat's order produces, so the two must change
// together. The result lies in 0 to 360 degrees, 360 excluded: -90 comes back as 270.
glm::vec3 QuatToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; m[2][1] (column 2, row 1) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near straight up or down, Y and Z turn about the same axis and only their combination
        // can be read. All of it goes to Y: pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0.0f) deg[i] += 360.0f;
        if (deg[i] >= 360.0f) deg[i] -= 360.0f;
        if (std::fabs(deg[i] - 360.0f) < 1e-3f || std::fabs(deg[i]) < 1e-4f) deg[i] = 0.0f;
    }
    return deg;
}

Transform* Transform::Parent() const {
    GameObject* p = owner ? owner->Parent() : nullptr;
    return p ? &p->transform : nullptr;
}

namespace {
uint64_t lastTransformVersion = 0;
uint64_t readOnlySpan = 0;  // the span open now (0: none); each span gets a number of its own
uint64_t lastReadOnlySpan = 0;
int openReadOnlySpans = 0;

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }
}  // namespace

Transform::ReadOnlySpan::ReadOnlySpan() {
    // Nested spans share the outermost one's number. A number is not used again, so a stamp left
    // by an earlier span cannot match a later one.
    if (openReadOnlySpans++ == 0) readOnlySpan = ++lastReadOnlySpan;
}

Transform::ReadOnlySpan::~ReadOnlySpan() {
    if (--openReadOnlySpans == 0) readOnlySpan = 0;
}

const Transform::Cache& Transform::Fresh() const {
    // The test for 0 matters because caches checked outside a span carry the stamp 0 as well.
    if (readOnlySpan != 0 && cache.checkedInSpan == readOnlySpan) return cache;
    cache.checkedInSpan = readOnlySpan;
    const Transform* p = Parent();
    const Cache* parentCache = p ? &p->Fresh() : nullptr;
    // Version 0 forces the first build, since untouched local values equal the cache's defaults.
    // Comparing bits also lets a NaN match itself, so it does not cause a rebuild on each read.
    const bool localChanged = cache.version == 0 || !SameBits(cache.position, localPosition) ||
                              !SameBits(cache.eulerAngles, localEulerAngles) || !SameBits(cache.scale, localScale);
    if (localChanged) {
        cache.position = localPosition;
        cache.eulerAngles = localEulerAngles;
        cache.scale = localScale;
        cache.localRotation = EulerToQuat(localEulerAngles);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
        m *= glm::mat4_cast(cache.localRotation);
        cache.localMatrix = glm::scale(m, localScale);
    }
    const uint64_t parentVersion = parentCache ? parentCache->version : 0;
    if (localChanged || cache.parent != p || cache.parentVersion != parentVersion) {
        cache.worldMatrix = parentCache ? parentCache->worldMatrix * cache.localMatrix : cache.localMatrix;
        cache.worldRotation = parentCache ? parentCache->worldRotation * cache.localRotation : cache.localRotation;
        cache.lossyScale = parentCache ? parentCache->lossyScale * localScale : localScale;
        cache.worldPosition =
            parentCache ? glm::vec3(parentCache->worldMatrix * glm::vec4(localPosition, 1.0f)) : localPosition;
        cache.parent = p;
        cache.parentVersion = parentVersion;
        // The new version tells children to remake their world values on their next read. As the
        // counter is shared by all transforms, a different parent at a reused address still shows
        // a different version.
        cache.version = ++lastTransformVersion;
    }
    return cache;
}

glm::quat Transform::LocalRotation() const { return Fresh().localRotation; }

glm::mat4 Transform::LocalMatrix() const { return Fresh().localMatrix; }

const glm::mat4& Transform::WorldMatrix() const { return Fresh().worldMatrix; }

glm::vec3 Transform::Position() const { return Fresh().worldPosition; }

void Transform::SetPosition(const glm::vec3& world) {
    Transform* p = Parent();
    localPosition = p ? glm::vec3(glm::inverse(p->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::Rotation() const { return Fresh().worldRotation; }

void Transform::SetRotation(const glm::quat& world) {
    Transform* p = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::LossyScale() const { return Fresh().lossyScale; }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(WorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::LookAt(const glm::vec3& target) {
    glm::vec3 dir = target - Position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    // A positive X angle tips +z downward, hence the minus. A target straight above gives pitch
    // -90 and yaw 0.
    float pitch = glm::degrees(-std::asin(std::fmax(-1.0f, std::fmin(1.0f, dir.y))));
    SetEulerAngles({pitch, yaw, 0.0f});
}

}  // namespace engine
