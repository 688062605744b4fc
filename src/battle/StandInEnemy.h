// A plain walking enemy for battles whose enemy kind has no figure of its own yet: it carries the
// unit's stats, walks to the nearest standing building of the battle area once the battle has
// begun, and stops within its reach.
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
