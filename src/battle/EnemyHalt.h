// The battle state's hold on a spawned enemy at the end of a fight: freezes it in its idle pose
// while it lives (the battle state cannot see the enemy floor above it, this component can).
#pragma once

#include "combat/state/MainBattleManager.h"
#include "engine/scene/Component.h"

class EnemyHalt : public engine::Component, public BattleEnemyHalt {
public:
    bool IsAliveForHalt() const override;
    void HaltForBattleEnd() override;
};
