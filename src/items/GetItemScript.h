// Every item the store, the VIP market, the inventory page and the tutorial hand out passes through
// here: equipment drawn out of boxes with their rating odds, stats rolled from the stat code table,
// whole equipment sets, money, and the reveals of boxes and upgrades.
#pragma once

#include <string>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"
#include "items/InventoryItemRecord.h"

// The box reveal as the grants see it (the city's interface builds the real one).
class RandomBoxReveal {
public:
    virtual ~RandomBoxReveal() = default;
    bool isStore = false;  // its OK button returns to the store (true) or to the inventory page
    // Lays the records out face down and turns them over on the player's touch.
    virtual void ShowAnimation(const engine::Json& records) = 0;
};

// The upgrade reveal as the grants see it: three old copies merging into the new record.
class UpgradeReveal {
public:
    virtual ~UpgradeReveal() = default;
    virtual void UpgradeAnimationAction(const engine::Json& record, const std::string& key, int rating) = 0;
};

// Rating odds of a box in percent, D to S; S is what the other four leave to 100.
struct RatingOdds {
    float d, c, b, a, s;
};

// Lives on the city scene's interface.
class GetItemScript : public engine::Component, public engine::Singleton<GetItemScript> {
public:
    bool isStore = false;                       // set by the caller before a box is opened
    ItemStatMap stat;                           // the last roll
    UpgradeReveal* upgradeAnimation = nullptr;  // set by the interface that owns the reveals
    RandomBoxReveal* randomBoxAnimation = nullptr;
    engine::Json newItemJSON = engine::Json::Array();  // the records of the last box opening, in draw order

    void Awake() override;
    void OnDestroy() override;

    // Opens `boxCount` boxes of the type named by `boxKey` (the part before any "_") and shows them.
    void RandomBoxOpen(const std::string& boxKey, int boxCount);
    // One draw out of a box: a piece of equipment with its rating and stats, added unmerged.
    void UnpackBox(const std::string& boxType);
    // The rating odds of a box type, drawn.
    int SetRating(const std::string& boxType);
    // One rating draw on the odds of D, C, B and A; S takes what they leave to 100.
    static int RandomRating(float dProb, float cProb, float bProb, float aProb, float sProb);
    // The rating a draw `r` of 0..100 gives: strict comparisons in single precision, so a draw equal
    // to a threshold falls into the next rating.
    static int RatingFromDraw(float r, float dProb, float cProb, float bProb, float aProb, float sProb);
    // The odds of "entryEquipBox", "normalEquipBox" or "specialEquipBox"; any other type is logged
    // and takes the entry box's odds.
    static RatingOdds BoxOddsOf(const std::string& boxType);
    // A value of the stat's row between its rank `rank` bounds, both included; a missing row gives 0
    // and a row whose bounds are reversed rolls between them (both logged).
    static int RollStat(const std::string& statKey, int rank);
    // Rolls the stats of one item of rating `itemRating` into `stat`.
    void SetStat(const std::string& itemKey, int itemRating);
    // The result of a three-into-one upgrade: a new record of `itemRating` and its reveal.
    void UpgradeItemRandomStat(const std::string& itemKey, int itemRating);
    // The four pieces of the set "semiHero" or "redHero" at `itemRating`; any other set grants nothing.
    void GetPackageItem(const std::string& packageKey, int itemRating);
    // A fixed grant: money ("cash", "material", "crystal") or one item.
    void GetStaticItem(const std::string& itemClass, const std::string& itemKey, int itemRating, int itemCount);
    static bool IsMoney(const std::string& itemKey);
    // True when the item gets a stat roll: not a box, not a skill.
    static bool CheckNoneStatItem(const std::string& itemClass, const std::string& key);

private:
    // The third stat of an S item: a row of the stat table other than the first and not yet in `stat`.
    void AddExtraStat();
};
