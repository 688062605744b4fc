// The ordered map from stat key to value that holds the hero's stats.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Keys stay in the order they were added. Adding a key that is present and reading a key that is
// missing are faults of the caller: they are logged and change nothing (a missing key reads 0).
class StringFloatDictionary {
public:
    using Entry = std::pair<std::string, float>;

    // Adds `key` with `value`; false (and a log line) when the key is already present.
    bool Add(std::string_view key, float value);
    // The value of `key`; 0 and a log line when it is missing.
    float Get(std::string_view key) const;
    // Sets `key`, adding it at the end when it is missing.
    void Set(std::string_view key, float value);
    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    int Count() const { return static_cast<int>(entries.size()); }
    void Clear() { entries.clear(); }

    // Enumeration in insertion order.
    std::vector<Entry>::const_iterator begin() const { return entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries.end(); }

private:
    const Entry* Find(std::string_view key) const;
    Entry* Find(std::string_view key);

    std::vector<Entry> entries;  // eighteen stats: a straight walk beats any hashing here
};
