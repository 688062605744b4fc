// The hero's stats: the three stat dictionaries, the worn set and skills, and hero power.
#pragma once

#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"
#include "items/StringFloatDictionary.h"

class GameManager;

// Lives on the game state's object and goes with it. It reads the hero's record of the game state
// it is given, by default the live one (GameManager::Instance()).
class HeroStats : public engine::Component, public engine::Singleton<HeroStats> {
public:
    HeroStats() = default;
    // Stats of the hero of `game` (a game state outside the scene, as the tests make).
    explicit HeroStats(GameManager& game) : game(&game) {}

    // The hero's stats by stat key (what each holds: the stat computation).
    StringFloatDictionary characterStat;
    StringFloatDictionary calcedStat;
    StringFloatDictionary finalStat;

    std::string equipSkillNormal;  // worn normal and expert skills and their levels
    int equipSkillNormalLevel = 0;
    std::string equipSkillEx;
    int equipSkillExLevel = 0;
    std::string setNameUp;  // set name of each worn clothing piece; empty for an empty slot
    std::string setNameDown;
    std::string setNameShoes;
    std::string setNameGlove;
    std::string setSkill;  // the set all four pieces share (the passive skill in force), else empty
    int minSetRating = 0;  // lowest rating of the four pieces: the level of the set's passive skill
    int heroPower = 0;     // power number shown before a battle

    void Awake() override;
    void OnDestroy() override;

    // The eighteen stat keys with 0 in the three stat dictionaries; a debug battle gets its
    // fixed battle figures in finalStat.
    void CopyStatKey(bool isDebugBattle = false);
    // Recomputes the set state from the worn clothing; true when a full set is worn.
    bool CheckEquipSet();
    void GetEquipSet(const std::string& itemKey, const std::string& itemType);
    // The text without its last removeCount characters; "" for an empty or shorter text.
    static std::string RemoveEquipType(const std::string& text, int removeCount);
    bool CheckFullSet();
    // The worn skills from the "normal" and "ex" slots ("heroCharge" and "powerBuff" at level 1 when empty).
    void GetEquipSkill();
    // "healthNow" of finalStat from the hero's saved stats.
    void JSONDataToStat();
    // heroPower from finalStat and "HPRATIO".
    void CalcHeroPower();
    // The live hero's final stat `key`; 0 while no hero stats stand.
    static float FinalStatNow(std::string_view key) {
        const HeroStats* stats = Instance();
        return stats ? stats->finalStat.Get(key) : 0.0f;
    }
    // The hero's "EQUIP" node of the player record.
    engine::Json EquipNode() const;
    // The hero's base stats "POW", "DEX", "CON", "HP", "DEF" in characterStat: back to 1, and a building bonus added.
    void ResetBuildingHeroStats();
    void AddBuildingHeroStat(std::string_view statKey, float amount);

private:
    // The player record "ID" of the game state.
    engine::Json Record() const;

    GameManager* game = nullptr;  // null: the live game state
};
