// The attack AI of the charging tank: far off it charges and strikes ("dash", then "attack1"); close
// by it slams the ground ("attack0").
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "combat/units/CommonAI.h"
#include "engine/core/MethodTable.h"
#include "engine/routine/Routine.h"

class TankerRushAI : public CommonAI {
public:
    glm::vec3 targetVector{0.0f};

    void RangeAttack() override;
    void MeleeAttack() override;
    void attack0() {}
    void attack1() {}

    static const engine::MethodTable<TankerRushAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

private:
    engine::Routine DashAttack();
    engine::Routine SmashAttack();
};
