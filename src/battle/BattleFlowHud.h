// What the battle's flow tells the battle HUD on "UICamera/UI" beyond what the units tell it: the
// hero's bars at the start, the wave box and the end of a won story battle. The HUD implements it;
// a battle without one runs on and the flow does the least itself (see MainBattleController).
#pragma once

class BattleFlowHud {
public:
    virtual ~BattleFlowHud() = default;
    // Both hero bars at current of full, at once (the start of the battle).
    virtual void SetUserGauge(float current, float full) = 0;
    // The wave box's clock: the whole seconds left of the wave.
    virtual void SetWaveBoxRemainTime(float remainTime) = 0;
    // The wave box's count: the wave now running of all waves.
    virtual void SetWaveBoxWaveCount() = 0;
    // The end of a won story battle: slow motion, the flash, then the dialogue scene.
    virtual void FinishBossEffect() = 0;
};

// The flow's view of the battle HUD on "UICamera/UI": null when the scene has none.
BattleFlowHud* FindBattleFlowHud();
