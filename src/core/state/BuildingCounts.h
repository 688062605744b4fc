// The city's per-key building counters, and the window through which the floors below the build
// queue (the economy, the map) read and move them.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Per-key building counter.
struct WaitBuildScript {
    std::string buildingType;      // not used
    int buildingCount = 0;         // finished buildings of this key on the map
    int buildingCountConst = 0;    // constructions started and not yet placed on a tile
    int buildingCountUpgrade = 0;  // started constructions that upgrade an existing building
    std::string buildingStat1;     // not used
    std::string buildingStat2;     // not used
};

// String-keyed counters that keep the order in which the keys were added.
class WaitBuildScriptDic {
public:
    // The counter of `key`, or null when it has none.
    WaitBuildScript* Find(std::string_view key);
    const WaitBuildScript* Find(std::string_view key) const;
    // Adds a zeroed counter for `key` (the existing one when the key is there already).
    WaitBuildScript& Add(const std::string& key);
    void Clear();
    size_t Count() const { return entries.size(); }
    // The counters in the order their keys were added.
    std::vector<std::pair<std::string, WaitBuildScript>>& Entries() { return entries; }
    const std::vector<std::pair<std::string, WaitBuildScript>>& Entries() const { return entries; }

private:
    std::vector<std::pair<std::string, WaitBuildScript>> entries;
    std::unordered_map<std::string, size_t> indexByKey;
};

// The counters of the city's buildings as the floors below the build queue reach them. The build
// queue (city/growth) provides them while it stands; `current` is null otherwise.
class CityBuildingCounts {
public:
    static CityBuildingCounts* current;

    virtual ~CityBuildingCounts() = default;
    // The counters of the four-character keys (every building), in catalogue order.
    virtual WaitBuildScriptDic& DistrictCounts() = 0;
    // Sums the finished buildings of every key, keeps the total and returns it.
    virtual int CountAllBuildings() = 0;
};
