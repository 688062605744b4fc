// The attack AI of the story boss "hero", the hero's fallen double, and of the clones it summons: sword
// swings toward the hero, a close finishing strike before the long dash, the counter swing that answers
// a hit on its guard, and the summoning of weaker copies of itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "combat/enemies/BossKit.h"
#include "engine/core/MethodTable.h"

namespace engine {
class GameObject;
}
struct UnitData;

// The clones' object template, and the most units the boss's group may hold for a summon to happen.
inline constexpr const char* kHeroCloneTemplate = "psuedoEgoClone";
inline constexpr size_t kHeroSummonGroupLimit = 3;

class HeroAI : public BossAI {
public:
    static const engine::MethodTable<HeroAI>& Methods();
    bool CallMethod(std::string_view name) override { return Methods().Call(this, name); }
    bool HasMethod(std::string_view name) const override { return Methods().Has(name); }

    // Every animation the boss plays.
    static std::vector<std::string> Animations();
    // Adds this AI to a boss unit, with its effects and the templates it refers to.
    static void Furnish(engine::GameObject* unit);
    // Registers the boss's own effect and mark templates.
    static void RegisterTemplates();

    // The combo's swings: a sword sound, then the swing toward the hero.
    void attack0();
    void attack1();
    void attack2();
    // The finishing strike: a close blow around the hit source before the long dash.
    void attack3();
    // The summon: a clone beside the boss, when the group leaves room for one.
    void attack4();
    // A silent swing toward the hero.
    void attack5();
    // The counter swing after a hit on the guard; it lowers the guard.
    void counter();

    // A clone's stats from its summoner's: a tenth of its power and of its maximum health, rounded
    // half to even; at least 1 health and a speed above 0, so the clone is born alive and can walk.
    static UnitData CloneStats(const UnitData& boss);
    // True when the unit may summon: it is the first of at most three units of its group.
    static bool MaySummon(const engine::GameObject* unit);

private:
    void CircleAttackHitsource(float angle);
    void CircleAttackImmedi();
    engine::GameObject* CreateClone();
};
