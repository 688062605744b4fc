// A pickup that a dead enemy leaves: it jumps up, waits, flies to the hero faster and faster, and on
// arrival tells the event bus what was collected ("CollectCash", "CollectMaterial", "CollectCrystal").
#pragma once

#include <array>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Camera;
class Rigidbody;
class Text;
}  // namespace engine

// What a pickup yields: its amount before the city level's factor, and the wait before it flies.
inline constexpr int kCashPickupBase = 10;
inline constexpr int kMaterialPickupBase = 5;
inline constexpr float kPickupWaitSeconds = 3.0f;
inline constexpr float kPickupStartSpeed = 0.5f;
inline constexpr float kPickupSpeedStep = 0.2f;    // added every physics step while flying
inline constexpr float kPickupReachDistance = 0.05f;
inline constexpr float kPickupJumpImpulse = 50.0f;
inline constexpr float kPickupMass = 10.0f;  // so the jump's impulse lifts it about a metre

class ItemHomingScript : public engine::Component {
public:
    engine::Ref<engine::Camera> thisCamera;
    int goldCount = 0;
    engine::Ref<engine::Text> uiGold;
    engine::Ref<engine::Rigidbody> rb;
    bool collect = false;  // flying to the hero
    float speed = kPickupStartSpeed;
    // The amount's factor by city level 0 to 10.
    std::array<int, 11> affi{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};

    void OnEnable() override;
    void FixedUpdate() override;

    engine::Routine StartHomming();
    // The picture keeps facing the camera.
    void AlwaysShowFront();
    void MoveItem();
    // The whole distance between the pickup and the hero (the way its flight still has to go).
    static float CalcDistance(const glm::vec3& a, const glm::vec3& b);
    // The amount factor of a city level; levels outside the table take its nearest end.
    int AmountFactor(int cityLevel) const;

private:
    void Collected();
    float landingHeight = 0.0f;  // where it was dropped: it falls back to it after its jump
};
