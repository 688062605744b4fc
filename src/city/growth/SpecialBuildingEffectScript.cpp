// Battle-start bonuses of the special buildings, each only while its building stands in the city.
#include "city/growth/SpecialBuildingEffectScript.h"

#include <algorithm>

#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "items/HeroStats.h"

namespace {

// Works out hero bonuses from the city's special buildings. Each bonus asks Standing for its
// building's record and leaves the hero unchanged on null. Healing adds to current health, so a
// second call heals again, while the other bonuses overwrite their figures and don't stack. Table
// lookups hold the level to 1..5 first, so level 0 reads entry 0 and level 9 entry 4.
size_t LevelIndex(int level) { return static_cast<size_t>(std::clamp(level, 1, 5) - 1); }

}  // namespace

// The pointer refers into this object's own array, so it must not outlive it; `place` isn't
// range-checked.
const SpecialBuildingEffectData* SpecialBuildingEffectScript::Standing(int place) const {
    const SpecialBuildingEffectData& data = specialBuilding[static_cast<size_t>(place)];
    return data.isConstructed ? &data : nullptr;
}

void SpecialBuildingEffectScript::Hospital(SpecialBonusHero& hero) const {
    const SpecialBuildingEffectData* data = Standing(hospital);
    if (!data) return;
    // The healed health is rounded as a whole, then held within the full health.
    const float level = static_cast<float>(std::clamp(data->buildingLevel, 1, 5));
    // At level 3 with health 40 of 200, this gives 40 + 0.15 x 200 = 70.
    const int healed = RoundHalfEven(hero.health + level * 0.05f * hero.health100);
    const int health = std::clamp(healed, 0, static_cast<int>(hero.health100));
    hero.health = static_cast<float>(health);
    // Keeps the stored stat equal to the hero's copy.
    if (HeroStats* stats = HeroStats::Instance()) stats->characterStat.Set("health", static_cast<float>(health));
}

void SpecialBuildingEffectScript::Plant(SpecialBonusHero& hero) const {
    const SpecialBuildingEffectData* data = Standing(plant);
    if (!data) return;
    const GameManager* gm = GameManager::Instance();
    // The stat loses its fraction before the factor applies: 120.9 at level 3 gives 1.5 x 120 =
    // 180.
    const int attack = gm ? static_cast<int>(HeroStats::Instance()->characterStat.Get("attack")) : 0;
    hero.power =
        RoundHalfEven((plantAttackFactor[LevelIndex(data->buildingLevel)] + 1.0f) * static_cast<float>(attack));
    hero.originPower = hero.power;
}

void SpecialBuildingEffectScript::Casino(SpecialBonusHero& hero) const {
    // The table value comes on top of a fixed 5, so level 2 gives 15.
    if (const SpecialBuildingEffectData* data = Standing(casino))
        hero.m_criticalRate = casinoCriticalRate[LevelIndex(data->buildingLevel)] + 5.0f;
}

void SpecialBuildingEffectScript::BusTerminal(SpecialBonusHero& hero) const {
    if (const SpecialBuildingEffectData* data = Standing(busTerminal))
        hero.m_dodgeRate = busTerminalDodgeRate[LevelIndex(data->buildingLevel)];
}
