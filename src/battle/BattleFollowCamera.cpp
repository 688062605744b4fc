// The battle camera's rig follows the hero, held to the battle map's square.
#include "battle/BattleFollowCamera.h"

#include <algorithm>

void BattleFollowCamera::LateUpdate() {
    glm::vec3 point{0.0f};
    if (engine::GameObject* hero = followTarget.Get(); hero && hero->ActiveInHierarchy())
        point = hero->transform.Position();
    point.x = std::clamp(point.x, -limit, limit);
    point.z = std::clamp(point.z, -limit, limit);
    point.y = 0.0f;
    transform().SetPosition(point);
}
