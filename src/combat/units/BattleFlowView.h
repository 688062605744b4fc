// What the units read of the battle's flow controller on "MainBattleScript": whether the fight has
// begun. The flow controller implements it; a battle scene without one counts as begun.
#pragma once

class BattleFlowView {
public:
    virtual ~BattleFlowView() = default;
    virtual bool BattleStartBool() const = 0;
};
