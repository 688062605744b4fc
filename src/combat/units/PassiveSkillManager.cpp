// What the completed equipment set gives the hero in a battle.
#include "combat/units/PassiveSkillManager.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "combat/units/BattleHudView.h"
#include "combat/units/EffectManager.h"
#include "combat/units/UserAction.h"
#include "engine/core/Random.h"
#include "items/HeroStats.h"

namespace {

constexpr float kHealEffectSeconds = 1.0f;  // the "heal" effect of the red hero's set

bool Wearing(const char* set) {
    const HeroStats* stats = HeroStats::Instance();
    return stats && stats->setSkill == set;
}

}  // namespace

float PassiveSkillManager::ReturnBySkillLevel(float noLevel, float level1, float level2, float level3, float level4,
                                              float level5) {
    const HeroStats* stats = HeroStats::Instance();
    switch (stats ? stats->minSetRating : 0) {
        case 1: return level1;
        case 2: return level2;
        case 3: return level3;
        case 4: return level4;
        case 5: return level5;
        default: return noLevel;
    }
}

bool PassiveSkillManager::ActivePowerSuitPassive() { return Wearing("powerSuit"); }

void PassiveSkillManager::ActiveRedHeroPassive(UserAction& userAction) {
    if (!Wearing("redHero")) return;
    const float chance = ReturnBySkillLevel(0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f);
    const float heal = ReturnBySkillLevel(0.0f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f);
    const int r = engine::Random::Game().Range(0, 100);
    if (!(chance > static_cast<float>(r))) return;
    UnitData& unit = userAction.unitData;
    unit.health = std::clamp(unit.health + heal, 0.0f, std::max(unit.health100, 0.0f));
    if (BattleHudView* hud = FindBattleHud()) hud->ChangeUserGauge(unit.health, unit.health100);
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowEffect("heal", false, userAction.effectGroup.Get(), glm::vec3(0.0f), kHealEffectSeconds);
}

float PassiveSkillManager::ActiveSemiHeroPassive() {
    return Wearing("semiHero") ? ReturnBySkillLevel(0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f) : 0.0f;
}

bool PassiveSkillManager::ActiveTacticalPassive() { return Wearing("tactical"); }

float PassiveSkillManager::ActiveMagicalFrillPassive() {
    return Wearing("magicalFrill") ? ReturnBySkillLevel(1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f) : 1.0f;
}
