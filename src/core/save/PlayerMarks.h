// The player's one-time marks (terms accepted, tutorial progress, first grants), kept in both stores.
#pragma once

#include <string>
#include <string_view>

// Marks such as "policy", "clearTutorial" and "initSkill" are written to the cloud store and to the
// preference store at once (the preference store goes to disk with the next coalesced save, in the same
// write as the local copy that holds what the mark stands for), so the loss or damage of either file leaves
// them standing. A read takes the cloud's value while the cloud holds the key, else the
// preference store's.
class PlayerMarks {
public:
    static bool GetBool(std::string_view key);
    static void SetBool(std::string_view key, bool value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    // Either store holds the key.
    static bool Has(std::string_view key);
    // Removed from both stores (the full data reset).
    static void Delete(std::string_view key);
};
