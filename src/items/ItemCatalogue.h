// The item catalogue: the item, stat-code and skill tables, loaded from the shipped tables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/tables/ItemTypes.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// Lives on the game state's object and goes with it; the game state's start loads it.
class ItemCatalogue : public engine::Component, public engine::Singleton<ItemCatalogue> {
public:
    std::vector<std::vector<std::string>> itemStatCode;      // raw rows of "dataCSV/itemStatCode"
    std::map<std::string, std::string> itemStatCodeDic;      // stat key -> description with "{0}" for the value
    engine::Json itemStatCodeJSON = engine::Json::Object();  // {"ItemStatCode": {stat key: {"rank1min": n, ...}}}
    std::vector<std::vector<std::string>> itemDataList;      // raw rows of "dataCSV/itemList"
    std::map<std::string, ItemData> allItem;                 // the item catalogue by item key
    std::vector<std::string> equipItemKeyList;               // keys of every equipment item, in table order
    std::vector<std::vector<std::string>> skillDataList;     // raw rows of "dataCSV/skillData"
    engine::Json skillJSON = engine::Json::Object();  // {"PASSIVE": {set name: {...}}, "ACTIVE": {skill key: {...}}}

    void Awake() override;
    void OnDestroy() override;

    // The catalogue row of `key`; null without a catalogue or for a key outside it.
    static const ItemData* Find(const std::string& key);

    // Loads "dataCSV/itemStatCode", "dataCSV/itemList" and "dataCSV/skillData" into the tables
    // above; false when one of them is missing or broken (logged with table and line).
    bool LoadItemTables();
    // The game state's first table step: "dataCSV/itemStatCode" (read as no rows when broken) into
    // itemStatCode, itemStatCodeDic and itemStatCodeJSON.
    void LoadItemStatCodes();
    // itemStatCodeDic and itemStatCodeJSON from the rows of itemStatCode; false at a broken row.
    bool CsvToDictionary();
    bool ItemCodeCSVToJSON();
    // Loads "dataCSV/itemList" into itemDataList, allItem and equipItemKeyList; false at a broken row.
    bool CopyItemDataToGameManager();
    // Loads "dataCSV/skillData" into skillDataList and skillJSON.
    bool CopySkillDataToJSON();
};
