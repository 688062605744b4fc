// An enemy frozen at the end of a fight: its attack routines stopped, its idle animation played.
#include "battle/EnemyHalt.h"

#include "combat/enemies/EnemyAction.h"
#include "combat/enemies/EnemyRigController.h"

bool EnemyHalt::IsAliveForHalt() const {
    const auto* enemy = gameObject->GetComponent<AIAction>();
    return enemy && enemy->unitData.health > 0.0f;
}

void EnemyHalt::HaltForBattleEnd() {
    if (auto* enemy = gameObject->GetComponent<AIAction>()) enemy->StopAllRoutines();
    if (auto* rig = gameObject->GetComponent<EnemyRigController>()) {
        rig->isPlayed = false;
        rig->IdleAnimation();
    }
}
