// What a hit reads and changes on a building of the battle map: its hit points, the people and the
// money in it, its hit lock, its smoke and its fall. The battle map's building component implements
// it; the hit sources of the units below the battle floor reach buildings only through it.
#pragma once

#include "combat/units/BattleTarget.h"

class BattleBuilding : public BattleTarget {
public:
    float hp = 0.0f;
    float originHp = 0.0f;
    int buildingPeople = 0;
    int originBuildingPeople = 0;
    int buildingValue = 0;
    int originBuildingValue = 0;
    bool nowHitting = false;  // a hit was taken less than 0.2 s ago

    float TargetHealth() const override { return hp; }

    // Locks out further hits for 0.2 s.
    virtual void NowHittingProcess() = 0;
    // Shows the damage smokes the remaining hit points call for.
    virtual void CheckDamageSmoke() = 0;
    // Damage smokes stop, the destruction smoke shows.
    virtual void CheckDestroySmoke() = 0;
    // The fall: the building sinks, a ruin rises, the battle is told and the city map keeps the ruin.
    virtual void DestroyBuilding() = 0;
};
