// Position, rotation (Euler degrees) and scale of an object relative to its parent.
#pragma once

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

    glm::quat LocalRotation() const { return EulerToQuat(localEulerAngles); }
    void SetLocalRotation(const glm::quat& q) { localEulerAngles = QuatToEuler(q); }

    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;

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

private:
    GameObject* owner;
};

}  // namespace engine
