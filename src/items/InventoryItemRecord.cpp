// One item held in the inventory, as its record in "InventoryData" holds it.
#include "items/InventoryItemRecord.h"

// Turns an item record into its JSON node and back, both directions using the same key names. A
// "SAMEITEM" of 0 is left out on writing and reads back as 0.
engine::Json InventoryItemRecord::ToJson() const {
    engine::Json node = engine::Json::Object();
    node["KEY"] = KEY;
    node["RATING"] = RATING;
    node["COUNT"] = COUNT;
    if (hasStat) {
        // `stat` is a handle to the node's entry, so filling it fills the record; empty stats
        // still leave an object.
        engine::Json stat = node["STAT"];
        stat = engine::Json::Object();
        for (const auto& [key, value] : STAT) stat[key] = value;
    }
    node["GETTIME"] = static_cast<long long>(GETTIME);
    node["GETORDER"] = GETORDER;
    node["ISNEW"] = ISNEW;
    if (SAMEITEM != 0) node["SAMEITEM"] = SAMEITEM;
    return node;
}

InventoryItemRecord InventoryItemRecord::FromJson(const engine::Json& node) {
    InventoryItemRecord record;
    record.KEY = node["KEY"].AsString();
    record.RATING = node["RATING"].AsInt();
    record.COUNT = node["COUNT"].AsInt();
    const engine::Json stat = node["STAT"];
    // Taken from the node's kind, not its size, so an empty "STAT" object keeps hasStat true
    // through a save and load.
    record.hasStat = stat.IsObject();
    for (const auto& [key, value] : stat.Items()) record.STAT.emplace_back(key, value.AsInt());
    record.GETTIME = node["GETTIME"].AsLong();
    record.GETORDER = node["GETORDER"].AsInt();
    record.ISNEW = node["ISNEW"].AsBool();
    record.SAMEITEM = node["SAMEITEM"].AsInt();
    return record;
}
