// The hero's stats: the three stat dictionaries, the worn set and skills, and hero power.
#include "items/HeroStats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/tables/ItemTypes.h"

// Keeps the hero's stats and works out from the saved player record which clothing set and skills
// are in force and how strong the hero is. The methods reach that record through Record and
// EquipNode and leave their results in the public fields. CheckEquipSet cuts the key of each worn
// piece down to a set name, then compares the four names. CalcHeroPower reads finalStat, so the
// stats have to be filled in before it is called.
void HeroStats::Awake() { ClaimInstance(this); }

void HeroStats::OnDestroy() { ReleaseInstance(this); }

// Without a game state of its own it looks the live one up on each call, so no pointer is held
// past a change of game state. With neither, the result is a null node.
engine::Json HeroStats::Record() const {
    GameManager* state = game ? game : GameManager::Instance();
    return state ? state->dataJSON["ID"] : engine::Json();
}

engine::Json HeroStats::EquipNode() const { return Record()["CHARACTER"]["MainCharacter"]["EQUIP"]; }

void HeroStats::CopyStatKey(bool isDebugBattle) {
    for (std::string_view key : kStatKeys) {
        characterStat.Add(key, 0.0f);
        calcedStat.Add(key, 0.0f);
        finalStat.Add(key, 0.0f);
    }
    if (isDebugBattle) {
        finalStat.Set("attack", 5.0f);
        finalStat.Set("attackSpeed", 0.5f);
        finalStat.Set("moveSpeed", 1.5f);
        finalStat.Set("dashRange", 2.0f);
    }
}

bool HeroStats::CheckEquipSet() {
    minSetRating = 0;
    const engine::Json equip = EquipNode();
    for (const char* slot : {"clothesUp", "clothesDown", "shoes", "glove"}) {
        const engine::Json worn = equip[slot];
        GetEquipSet(worn["KEY"].AsString(), slot);
        const int rating = worn["RATING"].AsInt();
        // 0 stands for no rating yet, so the first piece's rating is taken as it is and a lower
        // one then replaces it: ratings 3, 2, 4, 3 leave 3, 2, 2, 2 in turn.
        if (minSetRating == 0 || rating < minSetRating) minSetRating = rating;
    }
    // Has to follow the loop, which stores the four set names compared here.
    return CheckFullSet();
}

void HeroStats::GetEquipSet(const std::string& itemKey, const std::string& itemType) {
    // The number is the length of the ending that names the piece: "semiHeroShoes" less 5
    // characters is "semiHero". Pieces of one set match only if their keys end in exactly that
    // many extra characters.
    if (itemType == "clothesUp") setNameUp = RemoveEquipType(itemKey, 2);
    else if (itemType == "clothesDown") setNameDown = RemoveEquipType(itemKey, 4);
    else if (itemType == "shoes") setNameShoes = RemoveEquipType(itemKey, 5);
    else if (itemType == "glove") setNameGlove = RemoveEquipType(itemKey, 5);
}

std::string HeroStats::RemoveEquipType(const std::string& text, int removeCount) {
    // A key no longer than its suffix names no set (rather than cutting past its start).
    if (removeCount < 0 || text.size() <= static_cast<size_t>(removeCount)) return "";
    return text.substr(0, text.size() - static_cast<size_t>(removeCount));
}

bool HeroStats::CheckFullSet() {
    // Four empty slots have four equal, empty names; the length test keeps them from counting as a
    // full set.
    if (setNameUp.size() >= 2 && setNameUp == setNameDown && setNameUp == setNameShoes && setNameUp == setNameGlove) {
        setSkill = setNameUp;
        return true;
    }
    setSkill.clear();
    return false;
}

void HeroStats::GetEquipSkill() {
    const engine::Json equip = EquipNode();
    const engine::Json normal = equip["normal"];
    equipSkillNormal = normal["KEY"].AsString();
    equipSkillNormalLevel = normal["RATING"].AsInt();
    if (equipSkillNormal.empty()) {
        equipSkillNormal = "heroCharge";
        equipSkillNormalLevel = 1;
    }
    const engine::Json ex = equip["ex"];
    equipSkillEx = ex["KEY"].AsString();
    equipSkillExLevel = ex["RATING"].AsInt();
    if (equipSkillEx.empty()) {
        equipSkillEx = "powerBuff";
        equipSkillExLevel = 1;
    }
}

void HeroStats::CalcHeroPower() {
    // A saved ratio outside 0..1 (a corrupt save) counts as the nearest sound one.
    const float saved = Record()["HPRATIO"].AsFloat();
    // std::clamp hands NaN back unchanged, so a value that is not finite is turned into 0 before
    // it can reach the int conversions below.
    const float hpRatio = std::isfinite(saved) ? std::clamp(saved, 0.0f, 1.0f) : 0.0f;
    // Each factor is rounded before the next step uses it. Ratio 0.5 and health 200 give h = 100;
    // defense 20 makes b = 120; attack 10, criticalRate 0.5 and criticalDamage 100 make c = 15;
    // the power is 120 * 15 = 1800.
    const int h = RoundHalfEven(hpRatio * finalStat.Get("health"));
    const int b = RoundHalfEven((finalStat.Get("defense") * 0.01f + 1.0f) * static_cast<float>(h));
    const int c = RoundHalfEven(finalStat.Get("attack") *
                                (finalStat.Get("criticalRate") * finalStat.Get("criticalDamage") / 100.0f + 1.0f));
    // The product of two large figures is held at the int range instead of wrapping round.
    const int64_t power = static_cast<int64_t>(b) * static_cast<int64_t>(c);
    if (power > std::numeric_limits<int>::max()) heroPower = std::numeric_limits<int>::max();
    else if (power < std::numeric_limits<int>::min()) heroPower = std::numeric_limits<int>::min();
    else heroPower = static_cast<int>(power);
}

void HeroStats::JSONDataToStat() {
    finalStat.Set("healthNow", Record()["CHARACTER"]["MainCharacter"]["STAT"]["healthNow"].AsFloat());
}

void HeroStats::ResetBuildingHeroStats() {
    for (std::string_view stat : kBaseStatKeys) characterStat.Set(stat, 1.0f);
}

// Adds to what is already there, so ResetBuildingHeroStats must run before the bonuses are applied
// again: 1 plus 3 is 4, but a second pass without the reset gives 7.
void HeroStats::AddBuildingHeroStat(std::string_view statKey, float amount) {
    characterStat.Set(statKey, characterStat.Get(statKey) + amount);
}
