// The city's per-key building counters: lookups that keep the order the keys were added in.
#include "core/state/BuildingCounts.h"

// Stores counters in a vector in the order of adding, with a hash map from key to position for
// lookups. Both change together in Add and Clear.
CityBuildingCounts* CityBuildingCounts::current = nullptr;

WaitBuildScript* WaitBuildScriptDic::Find(std::string_view key) {
    const auto found = indexByKey.find(std::string(key));
    return found == indexByKey.end() ? nullptr : &entries[found->second].second;
}

const WaitBuildScript* WaitBuildScriptDic::Find(std::string_view key) const {
    const auto found = indexByKey.find(std::string(key));
    return found == indexByKey.end() ? nullptr : &entries[found->second].second;
}

WaitBuildScript& WaitBuildScriptDic::Add(const std::string& key) {
    if (WaitBuildScript* existing = Find(key)) return *existing;
    // The index is taken before the append, when the size still equals the new entry's position.
    indexByKey.emplace(key, entries.size());
    entries.emplace_back(key, WaitBuildScript{});
    return entries.back().second;
}

void WaitBuildScriptDic::Clear() {
    entries.clear();
    indexByKey.clear();
}
