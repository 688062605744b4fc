// Homing projectiles: a fixed turn per frame toward the shooter's target.
#include "combat/enemies/BulletHomming.h"

#include <glm/gtc/quaternion.hpp>

#include "combat/units/AIAction.h"

void BulletHomming::Start() {
    engine::GameObject* shooter = attacker.Get();
    aIAction = shooter ? shooter->GetComponent<AIAction>() : nullptr;
    targetObj = aIAction ? aIAction->target : nullptr;
}

void BulletHomming::Update() {
    // A target that is gone (or never was) leaves the bullet flying straight on.
    engine::GameObject* target = targetObj.Get();
    if (!target) return;
    targetPos = target->transform.Position();
    targetVector = targetPos - transform().Position();
    const glm::vec3 local = transform().InverseTransformPoint(targetPos);
    const float turn = local.x < 0.0f ? -sensitivity : sensitivity;
    transform().SetRotation(transform().Rotation() *
                            glm::angleAxis(glm::radians(turn), glm::vec3(0.0f, 1.0f, 0.0f)));
}
