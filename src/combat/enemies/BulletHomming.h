// A homing projectile: turns toward the shooter's target a little every frame, so its mover flies
// along a bending path. It takes the target once, the first time it flies.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class AIAction;

class BulletHomming : public engine::Component {
public:
    engine::Ref<engine::GameObject> attacker;  // the shooter; set by it when it fires
    engine::Ref<AIAction> aIAction;            // the shooter's unit
    const glm::vec3 originAxis{0.0f, 0.0f, 1.0f};
    const glm::vec3 axis{0.0f, 0.0f, 1.0f};
    engine::Ref<engine::GameObject> targetObj;  // what the bullet steers at
    glm::vec3 targetPos{0.0f};
    glm::vec3 targetVector{0.0f};
    float sensitivity = 2.0f;  // degrees turned per frame

    void Start() override;
    void Update() override;
};
