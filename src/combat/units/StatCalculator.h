// The hero's stats from base stats, buildings and equipment, the consumables that change them, and
// the hero's power.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// What the recomputation tells the city HUD on "UICanvas": the hero's HP line is to be shown again.
// The city HUD implements it; a scene without one shows nothing.
class HeroHpView {
public:
    virtual ~HeroHpView() = default;
    virtual void SetRemainHP() = 0;
};

// Works on the three stat dictionaries of HeroStats::Instance() with the live game state. Every
// recomputation starts from scratch, so running it twice gives the same stats as running it once.
class StatCalculator : public engine::Component, public engine::Singleton<StatCalculator> {
public:
    float healthNowInJSON = 0.0f;  // the saved "healthNow", read at each full recomputation
    float remainHpRatio = 0.0f;    // the saved HP ratio (0 to 1) that sets "healthNow"

    void Awake() override;
    void OnDestroy() override;

    // The whole recomputation: base stats back to 1, the buildings' bonuses, the worn equipment,
    // then the final and battle stats and the hero's power; the city HUD shows the HP again.
    void CalcStatTotal();
    // The five base stats of finalStat from characterStat + calcedStat (rounded half to even), then
    // the battle stats and the hero's power.
    void CalcFinalStat();
    // The battle stats ("attack", "health", ...) from the base stats: "final" on finalStat, where each
    // of them is its formula (0 where none) plus the equipment's value of the same position;
    // "origin" on characterStat with its "POW" one higher; anything else is logged.
    void CalcBattleStat(const std::string& calcType);
    // The eighteen stat keys at 0 in the three dictionaries, in their order; the five base stats of
    // characterStat at 1.
    void InitStat();
    // heroPower from finalStat and the saved HP ratio.
    void CalcHeroPower();
    // A consumable of `_key` at `_itemRating` on finalStat (boosters at a battle's start, healing
    // items): it lasts until the next recomputation. The amount is the item-stat table's "rank" +
    // rating + "min" (0 when missing). An unknown key is logged and changes nothing.
    void ItemStatApply(const std::string& _key, int _itemRating);
    // _originStat raised by _effectValue percent of itself, the rise rounded half to even.
    static float IncreaseStatRelative(float _originStat, int _effectValue);

private:
    // The saved HP ratio held to 0..1 (a corrupt value is logged and read as the nearest sound one).
    static float SavedHpRatio(float saved);
};
