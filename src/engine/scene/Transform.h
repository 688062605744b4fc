// Position, rotation (Euler degrees) and scale of an object relative to its parent.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

// Rotation order of Euler angles: Z first, then X, then Y (as the game's data expects).
glm::quat EulerToQuat(const glm::vec3& eulerDegrees);
glm::vec3 QuatToEuler(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject* owner) : owner(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::vec3 localEulerAngles{0.0f};  // degrees
    glm::vec3 localScale{1.0f};

    GameObject* Owner() const { return owner; }
    Transform* Parent() const;

    glm::quat LocalRotation() const;
    void SetLocalRotation(const glm::quat& q) { localEulerAngles = QuatToEuler(q); }

    glm::mat4 LocalMatrix() const;
    const glm::mat4& WorldMatrix() const;

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
    void SetEulerAngles(const glm::vec3& world) { SetRotation(EulerToQuat(world)); }
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const;  // +z of the object in the world
    glm::vec3 Right() const;    // +x
    glm::vec3 Up() const;       // +y

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    void Translate(const glm::vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    void LookAt(const glm::vec3& worldTarget);

    // While one is open, no transform is written (the renderer's pass): a transform brought up to
    // date once is then taken as up to date without looking at its parents again.
    class ReadOnlySpan {
    public:
        ReadOnlySpan();
        ~ReadOnlySpan();
        ReadOnlySpan(const ReadOnlySpan&) = delete;
        ReadOnlySpan& operator=(const ReadOnlySpan&) = delete;
    };

private:
    // The matrices and rotations below, made again only when a local value, the parent or the
    // parent's own world values changed since they were made (a changed value is the dirty flag,
    // as the local values are written directly).
    struct Cache {
        glm::vec3 position{0.0f}, eulerAngles{0.0f}, scale{1.0f};  // the local values they were made from
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 localMatrix{1.0f};
        glm::mat4 worldMatrix{1.0f};
        glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 lossyScale{1.0f};
        glm::vec3 worldPosition{0.0f};
        const Transform* parent = nullptr;  // the parent they were made under and its version then
        uint64_t parentVersion = 0;
        uint64_t version = 0;  // 0: never made; else unique among all transforms, new at each change
        uint64_t checkedInSpan = 0;  // the read-only span it was last brought up to date in
    };
    // Brings the cache of this transform and its parents up to date.
    const Cache& Fresh() const;

    GameObject* owner;
    mutable Cache cache;
};

}  // namespace engine
