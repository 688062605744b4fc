// The central game state: the save document's trees, the loaded tables, the city's figures and the hero's stats.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/json/Json.h"

class GameManager {
public:
    static GameManager* instance;

    // --- Save document trees ---
    engine::Json dataJSON = engine::Json::Object();        // "CharacterData", player record under "ID"
    engine::Json inventoryJSON = engine::Json::Object();   // "InventoryData"
    engine::Json mapDataJSON = engine::Json::Object();     // "MapData"
    engine::Json buildQueue = engine::Json::Object();      // "BuildQueue"
    engine::Json invadedBuilding = engine::Json::Object(); // "InvadedBuilding"
    engine::Json challengeJSON = engine::Json::Object();   // "Challenge"

    // --- Money counters ---
    int nowGold = 0;
    int nowMaterial = 0;
    int nowCrystal = 0;
    int nowResearchPoint = 0;

    // --- Item, skill and stat tables, equipment sets, hero power (items section) ---

    // --- City economy figures and formulas (economy section) ---
};
