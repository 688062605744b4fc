// The attack AI of the melee enemies: each "attack" event of a combo step swings the unit's hit source
// toward the target.
#pragma once

#include <string_view>

#include "combat/units/CommonAI.h"
#include "engine/core/MethodTable.h"

class MeleeAI : public CommonAI {
public:
    void attack0() { MeleeStrike(); }
    void attack1() { MeleeStrike(); }
    void CircleAttackHitsource() { MeleeStrike(); }

    static const engine::MethodTable<MeleeAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

private:
    void MeleeStrike();
};
