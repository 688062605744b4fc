// The hero's stats from base stats, buildings and equipment.
#include "combat/units/StatCalculator.h"

#include <algorithm>
#include <vector>

#include "core/state/CityEconomyHook.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "items/HeroStats.h"

namespace {
const char* const kBaseStats[] = {"POW", "DEX", "CON", "HP", "DEF"};
}

void StatCalculator::Awake() { ClaimInstance(this); }

void StatCalculator::OnDestroy() { ReleaseInstance(this); }

void StatCalculator::CalcStatTotal() {
    GameManager* gm = GameManager::Instance();
    HeroStats* hero = HeroStats::Instance();
    if (!gm || !hero) return;
    healthNowInJSON = gm->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["STAT"]["healthNow"].AsFloat();
    remainHpRatio = gm->dataJSON["ID"]["HPRATIO"].AsFloat();
    for (const auto& entry : hero->finalStat) {
        hero->characterStat.Set(entry.first, 0.0f);
        hero->calcedStat.Set(entry.first, 0.0f);
    }
    std::vector<std::string> keys;
    for (const auto& entry : hero->finalStat) keys.push_back(entry.first);
    for (const std::string& key : keys) hero->finalStat.Set(key, 0.0f);
    for (const char* key : kBaseStats) hero->characterStat.Set(key, 1.0f);
    // The buildings' bonuses come from the city economy, when one stands.
    if (CityEconomyHook::instance) CityEconomyHook::instance->BuildingStatApply();
    CalcFinalStat();
}

void StatCalculator::CalcFinalStat() {
    HeroStats* hero = HeroStats::Instance();
    if (!GameManager::Instance() || !hero) return;
    for (const char* key : kBaseStats)
        hero->finalStat.Set(
            key, static_cast<float>(RoundHalfEven(hero->characterStat.Get(key) + hero->calcedStat.Get(key))));
    CalcBattleStat("final");
}

void StatCalculator::CalcBattleStat(const std::string& calcType) {
    HeroStats* hero = HeroStats::Instance();
    if (!GameManager::Instance() || !hero) return;
    if (calcType != "final") {
        engine::Log::Error("StatDictionary 설정 오류!!");
        return;
    }
    StringFloatDictionary& d = hero->finalStat;
    d.Set("attack", d.Get("POW") + 5.0f);
    d.Set("moveSpeed", 2.3f);
    d.Set("dashRange", std::clamp(d.Get("DEX") * 0.04f + 2.0f, 0.0f, 4.0f));
    d.Set("attackSpeed", 0.85f);
    d.Set("dodgeRate", d.Get("DEX") * 0.2f * 0.01f);
    d.Set("criticalRate", d.Get("CON") * 0.15f);
    d.Set("criticalDamage", d.Get("CON") * 0.01f + 0.5f);
    d.Set("health", d.Get("HP") * 10.0f + 50.0f);
    int healthNow = RoundHalfEven(d.Get("health") * remainHpRatio);
    d.Set("healthNow", static_cast<float>(std::max(healthNow, 1)));
    d.Set("defense", d.Get("DEF"));
    hero->CalcHeroPower();
}
