// The ordered map from stat key to value that holds the hero's stats.
#include "items/StringFloatDictionary.h"

#include "engine/core/Log.h"

bool StringFloatDictionary::Add(std::string_view key, float value) {
    // A key that is present keeps its old value; Set is the call that overwrites.
    if (Find(key)) {
        engine::Log::Errorf("능력치 키 {} 가 이미 있습니다.", key);
        return false;
    }
    entries.emplace_back(std::string(key), value);
    return true;
}

float StringFloatDictionary::Get(std::string_view key) const {
    if (const Entry* entry = Find(key)) return entry->second;
    engine::Log::Errorf("능력치 키 {} 를 찾을 수 없습니다.", key);
    // The missing key is not added by reading it.
    return 0.0f;
}

void StringFloatDictionary::Set(std::string_view key, float value) {
    if (Entry* entry = Find(key)) {
        // Overwritten in place, so the key keeps its position in the enumeration.
        entry->second = value;
        return;
    }
    // Growing the vector can invalidate iterators, so a loop over the map must not set a new key.
    entries.emplace_back(std::string(key), value);
}

// The pointer holds until the next added key or Clear.
const StringFloatDictionary::Entry* StringFloatDictionary::Find(std::string_view key) const {
    for (const Entry& entry : entries)
        if (entry.first == key) return &entry;
    return nullptr;
}

StringFloatDictionary::Entry* StringFloatDictionary::Find(std::string_view key) {
    for (Entry& entry : entries)
        if (entry.first == key) return &entry;
    return nullptr;
}
