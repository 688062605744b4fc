// Hit points of whatever an enemy fights.
#include "combat/units/BattleTarget.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

float TargetHealthOf(const engine::GameObject* target) {
    if (!target || target->IsDestroying()) return 0.0f;
    if (auto* t = target->GetComponent<BattleTarget>()) return t->TargetHealth();
    return 1.0f;
}
