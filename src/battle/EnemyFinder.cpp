// The enemies that entered a trigger of the hero.
#include "battle/EnemyFinder.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

void EnemyFinder::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // The unit is the parent of the collider's object (its hit box).
    engine::GameObject* unit = other->gameObject->Parent();
    preTarget = unit;
    preTargetList.emplace_back(unit);
    engine::Log::Info("추가");
}
