// The battle's flow as far as the start of the battle scene needs it: the counters zeroed before the
// first wave, the people and value at stake, the wave numbers, and the moment enemies may act.
#pragma once

#include "combat/units/BattleFlowView.h"
#include "engine/scene/Component.h"

class MainBattleController : public engine::Component, public BattleFlowView {
public:
    // Sums over the inner buildings of the battle map (filled by the map build).
    int totalPeople = 0;
    int totalMoney = 0;
    int rewardCashByBuilding = 0;
    int rewardMatByBuilding = 0;
    int rewardPopulByBuilding = 0;
    // Waves: the one running, the next to spawn, and how many there are.
    int currentWaveCount = 0;
    int currentProgressNum = 0;
    int totalWaveCount = 0;
    bool battleStartBool = false;  // enemies may act

    // The flow's start-up, before the map loader's: the counters of the battle state back to 0, the
    // mission open again and the units' target search on.
    void Awake() override;
    void OnDestroy() override;
    // Wave 1 of the set-up's waves.
    void CalcWaveNum();
    // The hero's stats for the battle from its final stats and the HP it brings ("HPRATIO").
    void SetUserUnitStat();
    bool BattleStartBool() const override { return battleStartBool; }
};
