// The attack AI of the story boss "blackBody".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"

class BlackBodyAI : public BossAI {
public:
    static const engine::MethodTable<BlackBodyAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();
};
