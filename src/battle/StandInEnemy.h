// A plain walking enemy for the enemy kinds that have no unit of their own yet (the bosses): it
// carries the unit's stats, walks to the hero once the battle has begun and the hero has landed, and
// stops within reach.
#pragma once

#include "combat/units/UnitData.h"
#include "engine/scene/Component.h"

class StandInEnemy : public engine::Component {
public:
    UnitData unitData;
    bool isSummon = false;
    engine::Ref<engine::GameObject> target;

    void FixedUpdate() override;

    // The template "battle/standInEnemy": a figure, its collider and body, and a health gauge.
    static engine::GameObject* Build(engine::GameObject* parent);

private:
    void FindTarget();
};
