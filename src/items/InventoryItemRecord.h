// One item held in the inventory, as its record in "InventoryData" holds it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"

// Rolled stats of an item, stat key -> value, in the order they were rolled.
using ItemStatMap = std::vector<std::pair<std::string, int>>;

struct InventoryItemRecord {
    std::string KEY;       // item key of the catalogue
    int RATING = 1;        // grade; for skills the skill level
    int COUNT = 1;         // stack size
    bool hasStat = false;  // "STAT" is written only for grants that pass stats
    ItemStatMap STAT;
    int64_t GETTIME = 0;  // epoch seconds of the grant
    int GETORDER = 0;     // "TOTAL" after the grant: the record's identity for removal
    bool ISNEW = true;    // not yet seen by the player
    int SAMEITEM = 0;     // records of the same key and rating, as the inventory page counted them

    // The record as the inventory stores it, keys in their fixed order; "SAMEITEM" only when set.
    engine::Json ToJson() const;
    // Reads a stored record; missing keys read as 0, "" or false.
    static InventoryItemRecord FromJson(const engine::Json& node);
};
