// The equipment layer of the hero's stats: every worn piece's rolled stats, applied by stat key.
#pragma once

#include <string_view>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class GameManager;
class HeroStats;

// Lives on the game state's object beside HeroStats. Each stat key of an item's "STAT" names one of
// the stat operations below; CalcItemStat calls them by that name through a closed table.
class ItemStatScript : public engine::Component, public engine::Singleton<ItemStatScript> {
public:
    ItemStatScript() = default;
    // The equipment layer of `hero` from the worn items of `game` (a game state outside the scene).
    ItemStatScript(GameManager& game, HeroStats& hero) : game(&game), hero(&hero) {}

    // The hero's saved "STAT", refreshed by the relative operations; nothing reads it further.
    engine::Json originStat = engine::Json::Object();

    void Awake() override;
    void OnDestroy() override;

    // calcedStat from scratch: all 0, then every stat of every worn piece (the skill slots "normal"
    // and "ex" aside) in the order of "EQUIP" and of each piece's "STAT". A stat key without an
    // operation is logged and skipped; the pass goes on with the next.
    void CalcItemStat();
    // Every value of calcedStat back to 0; keys and order stay.
    void ResetCalcStat();
    // The stat operation named `statKey` with `value`; false (and the game's log line) when none is.
    bool CallStatOperation(std::string_view statKey, int value);

    // The three ways a stat adds to calcedStat.
    void AddAbsoluteValue(std::string_view key, int value);
    // A percentage of the base stat, rounded half to even and held between 1 and 10000.
    void AddRelativeValueInt(std::string_view key, int value);
    // A percentage of characterStat's value of the key, unrounded.
    void AddRelativeValueFloat(std::string_view key, int value);

    // The stat operations, one per stat key of the item data.
    void POW(int value) { AddAbsoluteValue("POW", value); }
    void DEX(int value) { AddAbsoluteValue("DEX", value); }
    void CON(int value) { AddAbsoluteValue("CON", value); }
    void HP(int value) { AddAbsoluteValue("HP", value); }
    void DEF(int value) { AddAbsoluteValue("DEF", value); }
    void POWRatio(int value) { AddRelativeValueInt("POW", value); }
    void DEXRatio(int value) { AddRelativeValueInt("DEX", value); }
    void CONRatio(int value) { AddRelativeValueInt("CON", value); }
    void HPRatio(int value) { AddRelativeValueInt("HP", value); }
    void DEFRatio(int value) { AddRelativeValueInt("DEF", value); }
    void attackSpeed(int value) { AddRelativeValueFloat("attackSpeed", value); }
    void moveSpeed(int value) { AddRelativeValueFloat("moveSpeed", value); }
    void dashRange(int value) { AddRelativeValueFloat("dashRange", value); }
    void criticalRate(int value) { AddRelativeValueFloat("criticalRate", value); }
    void criticalDamage(int value) { AddRelativeValueFloat("criticalDamage", value); }
    void dodgeRate(int value) { AddRelativeValueFloat("dodgeRate", value); }
    void reduceDamage(int value) { AddAbsoluteValue("reduceDamage", value); }
    // Skill power and healing act where the skill or the potion is used, not on the worn stats.
    void skillAttack(int /*value*/) {}
    void restoreHp(int /*value*/) {}

private:
    GameManager* Game() const;
    HeroStats* Hero() const;
    void RefreshOriginStat();

    GameManager* game = nullptr;  // null: the live game state
    HeroStats* hero = nullptr;    // null: the live hero's stats
};
