// The inventory's operations: granting items into the game state's "InventoryData" and taking them
// out, with the stack rules, and the first items of a game.
#pragma once

#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "items/InventoryItemRecord.h"

// The operations keep no state of their own: they work on GameManager::Instance()->inventoryJSON
// with the item catalogue (ItemCatalogue::Instance()).
class Inventory {
public:
    // Inventory class of an item of the catalogue: "EQUIPMENT", "CONSUMABLE", "SKILL", "BOX";
    // "" (logged) for any other type or an unknown key.
    static std::string CheckItemCategory(const std::string& itemKey);
    // Grants one item into the inventory. With needMerge the first stack of the same key that has
    // room takes it (five at most; "lottery" without limit) and the result is null; otherwise the
    // new record, a handle into the inventory. A key outside the catalogue changes nothing and gives
    // null (logged).
    static engine::Json AddInventoryItem(const std::string& itemKey, int rating,
                                         const std::optional<ItemStatMap>& stats, bool needMerge);
    // Takes the record with this "GETORDER" out of inventory[classKey][categoryKey], or only one of
    // its stack with isReduceCount. Anything not found is left alone.
    static void RemoveInventoryItem(int getOrder, const std::string& classKey, const std::string& categoryKey,
                                    bool isReduceCount);
    // The first items of a new game, and the two first skills once for an old save.
    static void DefaultItemSetting();
    static void GiveInitSkill();
};
