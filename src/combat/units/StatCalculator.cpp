// The hero's stats from base stats, buildings and equipment, the consumables that change them, and
// the hero's power.
#include "combat/units/StatCalculator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "combat/state/MainBattleManager.h"
#include "core/state/CityEconomyHook.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/tables/ItemTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/HeroStats.h"
#include "items/ItemCatalogue.h"
#include "items/ItemStatScript.h"

namespace {

// Battle figures that do not follow from the base stats.
constexpr float kBaseAttack = 5.0f;  // "attack" = "POW" + 5
constexpr float kMoveSpeed = 2.3f;
constexpr float kAttackSpeed = 0.85f;
constexpr float kDashRangeMax = 4.0f;  // the dash stops growing from "DEX" 50 on
constexpr float kBaseHealth = 50.0f;   // "health" = "HP" x 10 + 50

HeroHpView* FindHeroHpView() {
    engine::GameObject* holder = engine::World::Get().Find("UICanvas", true);
    if (!holder) return nullptr;
    for (const auto& c : holder->Components())
        if (auto* view = dynamic_cast<HeroHpView*>(c.get())) return view;
    return nullptr;
}

// The value at `position` of the dictionary's insertion order; 0 past its end.
float ValueAt(const StringFloatDictionary& dictionary, int position) {
    if (position < 0 || position >= dictionary.Count()) return 0.0f;
    return std::next(dictionary.begin(), position)->second;
}

// The battle formulas on the base stats of `d`, written into `d`.
void ApplyBattleFormulas(StringFloatDictionary& d, float remainHpRatio) {
    d.Set("attack", d.Get("POW") + kBaseAttack);
    d.Set("moveSpeed", kMoveSpeed);
    d.Set("dashRange", std::clamp(d.Get("DEX") * 0.04f + 2.0f, 0.0f, kDashRangeMax));
    d.Set("attackSpeed", kAttackSpeed);
    d.Set("dodgeRate", d.Get("DEX") * 0.2f * 0.01f);
    d.Set("criticalRate", d.Get("CON") * 0.15f);
    d.Set("criticalDamage", d.Get("CON") * 0.01f + 0.5f);
    d.Set("health", d.Get("HP") * 10.0f + kBaseHealth);
    d.Set("healthNow", static_cast<float>(std::max(RoundHalfEven(d.Get("health") * remainHpRatio), 1)));
    d.Set("defense", d.Get("DEF"));
}

// The keys the battle formulas set; the others of the later keys hold only what equipment gives.
bool HasBattleFormula(const std::string& key) {
    for (const char* formulaKey : {"attack", "moveSpeed", "dashRange", "attackSpeed", "dodgeRate", "criticalRate",
                                   "criticalDamage", "health", "healthNow", "defense"})
        if (key == formulaKey) return true;
    return false;
}

// The dictionary with the eighteen stat keys at 0, in their order.
StringFloatDictionary ZeroStats() {
    StringFloatDictionary stats;
    for (std::string_view key : kStatKeys) stats.Add(key, 0.0f);
    return stats;
}

// The amount of a consumable: the item-stat table's "rank" + rating + "min" of its key, 0 when missing.
int ConsumableAmount(const std::string& key, int rating) {
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    if (!catalogue) return 0;
    return catalogue->itemStatCodeJSON["ItemStatCode"][key]["rank" + std::to_string(rating) + "min"].AsInt();
}

}  // namespace

void StatCalculator::Awake() { ClaimInstance(this); }

void StatCalculator::OnDestroy() { ReleaseInstance(this); }

float StatCalculator::SavedHpRatio(float saved) {
    if (std::isfinite(saved) && saved >= 0.0f && saved <= 1.0f) return saved;
    const float sound = std::isfinite(saved) ? std::clamp(saved, 0.0f, 1.0f) : 0.0f;
    engine::Log::Errorf("저장된 HP 비율 {} 이(가) 0~1 범위를 벗어나 {} (으)로 읽습니다.", saved, sound);
    return sound;
}

void StatCalculator::CalcStatTotal() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !HeroStats::Instance()) return;
    const engine::Json record = gm->dataJSON["ID"];
    healthNowInJSON = record["CHARACTER"]["MainCharacter"]["STAT"]["healthNow"].AsFloat();
    remainHpRatio = SavedHpRatio(record["HPRATIO"].AsFloat());
    InitStat();
    // The buildings' bonuses come from the city economy, when one stands.
    if (CityEconomyHook::instance) CityEconomyHook::instance->BuildingStatApply();
    if (ItemStatScript* items = ItemStatScript::Instance()) items->CalcItemStat();
    CalcFinalStat();
    CalcBattleStat("final");
    if (HeroHpView* hud = FindHeroHpView()) hud->SetRemainHP();
}

void StatCalculator::InitStat() {
    HeroStats* hero = HeroStats::Instance();
    if (!hero) return;
    hero->characterStat = ZeroStats();
    hero->calcedStat = ZeroStats();
    hero->finalStat = ZeroStats();
    for (std::string_view key : kBaseStatKeys) hero->characterStat.Set(key, 1.0f);
}

void StatCalculator::CalcFinalStat() {
    HeroStats* hero = HeroStats::Instance();
    if (!GameManager::Instance() || !hero) return;
    for (std::string_view key : kBaseStatKeys)
        hero->finalStat.Set(
            key, static_cast<float>(RoundHalfEven(hero->characterStat.Get(key) + hero->calcedStat.Get(key))));
    CalcBattleStat("final");
    CalcHeroPower();
}

void StatCalculator::CalcBattleStat(const std::string& calcType) {
    HeroStats* hero = HeroStats::Instance();
    if (!GameManager::Instance() || !hero) return;
    if (calcType == "origin") {
        hero->characterStat.Set("POW", hero->characterStat.Get("POW") + 1.0f);
        ApplyBattleFormulas(hero->characterStat, remainHpRatio);
        CalcHeroPower();
        return;
    }
    if (calcType != "final") {
        engine::Log::Error("StatDictionary 설정 오류!!");
        return;
    }
    // Each later stat is its formula on the base stats plus the equipment's value, worked out afresh:
    // what the last run left in finalStat (a booster, an earlier sum) never counts again.
    StringFloatDictionary& current = hero->finalStat;
    ApplyBattleFormulas(current, remainHpRatio);
    StringFloatDictionary next;
    int position = 0;
    for (const auto& [key, value] : current) {
        if (position < static_cast<int>(kBaseStatKeys.size())) next.Add(key, value);
        else next.Add(key, (HasBattleFormula(key) ? value : 0.0f) + ValueAt(hero->calcedStat, position));
        ++position;
    }
    hero->finalStat = next;
    CalcHeroPower();
}

void StatCalculator::CalcHeroPower() {
    if (HeroStats* hero = HeroStats::Instance()) hero->CalcHeroPower();
}

float StatCalculator::IncreaseStatRelative(float _originStat, int _effectValue) {
    return _originStat + static_cast<float>(RoundHalfEven(static_cast<float>(_effectValue) * _originStat * 0.01f));
}

void StatCalculator::ItemStatApply(const std::string& _key, int _itemRating) {
    HeroStats* hero = HeroStats::Instance();
    GameManager* gm = GameManager::Instance();
    if (!hero || !gm) return;
    const int v = ConsumableAmount(_key, _itemRating);
    StringFloatDictionary& d = hero->finalStat;
    MainBattleManager* battle = MainBattleManager::Instance();
    if (_key == "restoreHp") {
        const float health = d.Get("health");
        const float healed =
            d.Get("healthNow") + static_cast<float>(RoundHalfEven(health)) * static_cast<float>(v) * 0.01f;
        const float healthNow = std::clamp(healed, 0.0f, std::max(health, 0.0f));
        d.Set("healthNow", healthNow);
        // Without any health the ratio is 0 rather than 0 / 0, which no save may hold.
        const float ratio = health > 0.0f ? healthNow / health : 0.0f;
        gm->dataJSON["ID"]["HPRATIO"] = ratio;
        remainHpRatio = ratio;
    } else if (_key == "atkBooster") {
        d.Set("attack", d.Get("attack") + static_cast<float>(v));
    } else if (_key == "defBooster") {
        d.Set("defense", d.Get("defense") + static_cast<float>(v));
    } else if (_key == "spBooster") {
        d.Set("spGauge", d.Get("spGauge") + static_cast<float>(v));
    } else if (_key == "hpBooster") {
        d.Set("health", IncreaseStatRelative(d.Get("health"), v));
        d.Set("healthNow", IncreaseStatRelative(d.Get("healthNow"), v));
    } else if (_key == "atkSpdBooster") {
        d.Set("attackSpeed", IncreaseStatRelative(d.Get("attackSpeed"), -v));
    } else if (_key == "villainStop") {
        if (battle) battle->villainGaugeStop = true;
    } else if (_key == "villainBoost") {
        if (battle) battle->villainGaugeBoost = true;
    } else if (_key == "crystalRadar") {
        if (battle) battle->crystalRadar = true;
    } else if (_key == "cashRadar") {
        if (battle) battle->cashRadar = true;
    } else if (_key == "materialRadar") {
        if (battle) battle->materialRadar = true;
    } else {
        engine::Log::Errorf("{} 에 해당하는 itemStat이 없음!", _key);
    }
}
