// The set passives the enemies' hits ask about.
#include "combat/units/PassiveSkillManager.h"

#include <array>

#include "items/HeroStats.h"

namespace {
// The value of the worn set's level (its lowest-rated piece, 1 to 5); `none` without a level.
float BySetLevel(float none, const std::array<float, 5>& levels) {
    const HeroStats* stats = HeroStats::Instance();
    if (!stats || stats->minSetRating < 1 || stats->minSetRating > 5) return none;
    return levels[static_cast<size_t>(stats->minSetRating - 1)];
}

bool Wearing(const char* set) {
    const HeroStats* stats = HeroStats::Instance();
    return stats && stats->setSkill == set;
}
}  // namespace

float PassiveSkillManager::ActiveSemiHeroPassive() {
    return Wearing("semiHero") ? BySetLevel(0.0f, {0.05f, 0.1f, 0.15f, 0.2f, 0.25f}) : 0.0f;
}

bool PassiveSkillManager::ActiveTacticalPassive() { return Wearing("tactical"); }

// The passives the hero's hits ask about; the sets' own rules are kept with the hero's stats.
bool PassiveSkillManager::ActivePowerSuitPassive() { return Wearing("powerSuit"); }

void PassiveSkillManager::ActiveRedHeroPassive(UserAction& /*userAction*/) {}

float PassiveSkillManager::ActiveMagicalFrillPassive() {
    return Wearing("magicalFrill") ? BySetLevel(1.0f, {1.2f, 1.4f, 1.6f, 1.8f, 2.0f}) : 1.0f;
}
