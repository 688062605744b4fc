// Base of every battle unit: its stat record, and whether the hero has picked it as its target.
#pragma once

#include "combat/units/BattleTarget.h"
#include "combat/units/UnitData.h"
#include "engine/scene/Component.h"

class UnitAction : public engine::Component, public BattleTarget {
public:
    UnitData unitData;
    bool targeted = false;  // set when the hero picks this unit as its nearest target

    float TargetHealth() const override { return unitData.health; }
};
