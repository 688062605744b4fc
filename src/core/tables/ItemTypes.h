// Shared names of the item economy: stat keys, item types and their inventory classes, equipment slots and the
// catalogue entry.
#pragma once

#include <array>
#include <string>
#include <string_view>

// The eighteen stat keys of the hero, in the order the stat dictionaries hold them; the first
// five are the base stats that buildings and equipment raise.
inline constexpr std::array<std::string_view, 18> kStatKeys = {
    "POW",         "DEX",          "CON",       "HP",           "DEF",
    "attack",      "health",       "healthNow", "defense",      "skillEffect",
    "attackSpeed", "moveSpeed",    "dashRange", "criticalRate", "criticalDamage",
    "dodgeRate",   "reduceDamage", "spGauge"};
inline constexpr std::array<std::string_view, 5> kBaseStatKeys = {"POW", "DEX", "CON", "HP", "DEF"};
// The stats a piece of equipment can carry: each is the name of the operation that applies it to the
// hero, so the item table and the stat code table may name no other.
inline constexpr std::array<std::string_view, 19> kEquipmentStatKeys = {
    "POW",          "DEX",        "CON",          "HP",          "DEF",          "POWRatio",       "DEXRatio",
    "CONRatio",     "HPRatio",    "DEFRatio",     "attackSpeed", "moveSpeed",    "dashRange",      "criticalRate",
    "criticalDamage", "dodgeRate", "reduceDamage", "skillAttack", "restoreHp"};

// The five equipment types, in the order of the inventory's "EQUIPMENT" node.
inline constexpr std::array<std::string_view, 5> kEquipmentTypes = {"clothesUp", "clothesDown", "glove", "shoes",
                                                                    "accesary"};
// Every item type that the inventory files, equipment first.
inline constexpr std::array<std::string_view, 10> kItemTypes = {
    "clothesUp", "clothesDown", "glove", "shoes", "accesary", "restore", "booster", "normal", "ex", "box"};

// The hero's "EQUIP" slots.
inline constexpr std::array<std::string_view, 10> kEquipSlots = {
    "clothesUp", "clothesDown", "glove", "shoes", "accesary1", "accesary2", "normal", "ex", "hair", "face"};

// The equipment sets whose passive skill the hero acts on.
inline constexpr std::array<std::string_view, 5> kEquipmentSetNames = {"semiHero", "redHero", "powerSuit", "tactical",
                                                                       "magicalFrill"};
// What follows the set name in the key of each clothing piece ("redHero" + "Up" is "redHeroUp").
struct SetPieceSuffix {
    std::string_view itemType;
    std::string_view suffix;
};
inline constexpr std::array<SetPieceSuffix, 4> kSetPieceSuffixes = {
    SetPieceSuffix{"clothesUp", "Up"}, SetPieceSuffix{"clothesDown", "Down"}, SetPieceSuffix{"glove", "Glove"},
    SetPieceSuffix{"shoes", "Shoes"}};

// The item key of a scratch-lottery ticket: its single stack has no size limit.
inline constexpr std::string_view kLotteryItemKey = "lottery";
// Largest stack of any other item when grants merge.
inline constexpr int kMaxStackCount = 5;

// Inventory class of an item type: "EQUIPMENT", "CONSUMABLE", "SKILL", "BOX", or "" for a type
// outside the inventory.
inline std::string_view ItemClassOfType(std::string_view itemType) {
    for (std::string_view t : {"clothesUp", "clothesDown", "glove", "shoes", "accesary"})
        if (itemType == t) return "EQUIPMENT";
    if (itemType == "restore" || itemType == "booster") return "CONSUMABLE";
    if (itemType == "normal" || itemType == "ex") return "SKILL";
    if (itemType == "box") return "BOX";
    return "";
}

inline bool IsEquipmentType(std::string_view itemType) { return ItemClassOfType(itemType) == "EQUIPMENT"; }

// One item of the catalogue, filled from a row of "dataCSV/itemList".
struct ItemData {
    std::string viewName;      // shown name
    std::string itemType;      // one of kItemTypes, or a type outside the inventory ("resource")
    std::string itemIcon;      // sprite key of the icon; the catalogue loader leaves it empty
    std::string itemRating;    // the catalogue's rating text
    int itemPrice = 0;         // price in gold
    int itemPriceDiamond = 0;  // price in crystals
    int itemWeight = 0;        // draw weight
    std::string mainStat;      // stat key of the main stat
    std::string subStat;       // stat key of the second stat
};

// Columns of "dataCSV/itemList" that the catalogue reads (columns 0, 4 and 9 are for people).
namespace ItemListColumn {
inline constexpr int kKey = 1;
inline constexpr int kViewName = 2;
inline constexpr int kItemType = 3;
inline constexpr int kClass = 4;  // the class the type files under; only the data check reads it
inline constexpr int kRating = 5;
inline constexpr int kPrice = 6;
inline constexpr int kPriceDiamond = 7;
inline constexpr int kWeight = 8;
inline constexpr int kMainStat = 10;
inline constexpr int kSubStat = 11;
}  // namespace ItemListColumn
