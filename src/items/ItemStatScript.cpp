// The equipment layer of the hero's stats: every worn piece's rolled stats, applied by stat key.
#include "items/ItemStatScript.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "items/HeroStats.h"

namespace {

using StatOperation = void (ItemStatScript::*)(int);

// The stat operations by the stat key that names them: the vocabulary of the items' "STAT".
const std::vector<std::pair<std::string_view, StatOperation>>& StatOperations() {
    // Built on the first call and reused afterwards. Names are matched exactly, case included, so
    // "POW" and "POWRatio" are separate rows; a new stat operation needs a row here before item
    // data can reach it.
    static const std::vector<std::pair<std::string_view, StatOperation>> table{
        {"POW", &ItemStatScript::POW},
        {"DEX", &ItemStatScript::DEX},
        {"CON", &ItemStatScript::CON},
        {"HP", &ItemStatScript::HP},
        {"DEF", &ItemStatScript::DEF},
        {"POWRatio", &ItemStatScript::POWRatio},
        {"DEXRatio", &ItemStatScript::DEXRatio},
        {"CONRatio", &ItemStatScript::CONRatio},
        {"HPRatio", &ItemStatScript::HPRatio},
        {"DEFRatio", &ItemStatScript::DEFRatio},
        {"attackSpeed", &ItemStatScript::attackSpeed},
        {"moveSpeed", &ItemStatScript::moveSpeed},
        {"dashRange", &ItemStatScript::dashRange},
        {"criticalRate", &ItemStatScript::criticalRate},
        {"criticalDamage", &ItemStatScript::criticalDamage},
        {"dodgeRate", &ItemStatScript::dodgeRate},
        {"reduceDamage", &ItemStatScript::reduceDamage},
        {"skillAttack", &ItemStatScript::skillAttack},
        {"restoreHp", &ItemStatScript::restoreHp},
    };
    return table;
}

// Most and least a percentage bonus on a base stat adds.
constexpr int kRelativeBonusMin = 1;
constexpr int kRelativeBonusMax = 10000;

}  // namespace

void ItemStatScript::Awake() { ClaimInstance(this); }

void ItemStatScript::OnDestroy() { ReleaseInstance(this); }

// A game state given to the constructor wins. Otherwise the live one is looked up anew on each
// call, so the result can be null and the callers check for it.
GameManager* ItemStatScript::Game() const { return game ? game : GameManager::Instance(); }

HeroStats* ItemStatScript::Hero() const { return hero ? hero : HeroStats::Instance(); }

void ItemStatScript::CalcItemStat() {
    // The operations add to what calcedStat already holds, so without this reset a second pass
    // would count each worn piece twice.
    ResetCalcStat();
    GameManager* state = Game();
    if (!state || !Hero()) return;
    const engine::Json equip = state->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"];
    for (const auto& [slot, record] : equip.Items()) {
        if (slot == "normal" || slot == "ex") continue;
        const engine::Json stats = record["STAT"];
        // A slot the inventory page has emptied holds null and so has no "STAT" object; it adds
        // nothing.
        if (!stats.IsObject()) continue;
        for (const auto& [statKey, value] : stats.Items()) CallStatOperation(statKey, value.AsInt());
    }
}

void ItemStatScript::ResetCalcStat() {
    HeroStats* stats = Hero();
    if (!stats) return;
    // The keys are copied out first, so calcedStat is not written to while it is being walked.
    std::vector<std::string> keys;
    for (const auto& entry : stats->calcedStat) keys.push_back(entry.first);
    for (const std::string& key : keys) stats->calcedStat.Set(key, 0.0f);
}

// True means that the key is known, not that a stat changed: "skillAttack" and "restoreHp" are
// found here and add nothing.
bool ItemStatScript::CallStatOperation(std::string_view statKey, int value) {
    for (const auto& [name, operation] : StatOperations())
        if (name == statKey) {
            (this->*operation)(value);
            return true;
        }
    engine::Log::Errorf("{}에 해당하는 메소드가 없음.", statKey);
    return false;
}

void ItemStatScript::AddAbsoluteValue(std::string_view key, int value) {
    HeroStats* stats = Hero();
    if (!stats) return;
    // With 12 already there, a value of 5 leaves 17. For a key calcedStat does not hold yet, Get
    // logs it and reads 0, then Set adds it.
    stats->calcedStat.Set(key, stats->calcedStat.Get(key) + static_cast<float>(value));
}

void ItemStatScript::AddRelativeValueInt(std::string_view key, int value) {
    HeroStats* stats = Hero();
    if (!stats) return;
    RefreshOriginStat();
    // The percentage is of characterStat, not of the running total, so two pieces of 10 on a base
    // of 200 add 20 each and do not compound. A value of 2 on a base of 20 gives 0.4, which rounds
    // to 0 and is raised to 1.
    const int bonus = std::clamp(RoundHalfEven(stats->characterStat.Get(key) * static_cast<float>(value) * 0.01f),
                                 kRelativeBonusMin, kRelativeBonusMax);
    stats->calcedStat.Set(key, stats->calcedStat.Get(key) + static_cast<float>(bonus));
}

void ItemStatScript::AddRelativeValueFloat(std::string_view key, int value) {
    HeroStats* stats = Hero();
    if (!stats) return;
    RefreshOriginStat();
    // No rounding and no limits here: a value of 15 on a base of 2.0 adds about 0.3.
    stats->calcedStat.Set(
        key, stats->calcedStat.Get(key) + stats->characterStat.Get(key) * static_cast<float>(value) * 0.01f);
}

void ItemStatScript::RefreshOriginStat() {
    // A clone, so later changes to the saved "STAT" do not show in originStat.
    if (GameManager* state = Game()) originStat = state->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["STAT"].Clone();
}
