// The player's one-time marks (terms accepted, tutorial progress, first grants), kept in both stores.
#include "core/save/PlayerMarks.h"

#include "core/save/SaveDataController.h"
#include "engine/platform/Platform.h"

namespace {
engine::Platform& P() { return engine::Platform::Get(); }
}  // namespace

bool PlayerMarks::GetBool(std::string_view key) {
    // A cloud value of false wins over a 1 in the preferences: what counts is that the key is
    // there, not its value.
    if (P().cloud.Has(key)) return P().cloud.GetBool(key);
    // Only a stored 1 reads as true, which is why SetBool writes exactly 1 or 0.
    return P().prefs.GetInt(key, 0) == 1;
}

void PlayerMarks::SetBool(std::string_view key, bool value) {
    P().cloud.SetBool(key, value);
    P().prefs.SetInt(key, value ? 1 : 0);
    SaveDataController::SaveSoon();
}

std::string PlayerMarks::GetString(std::string_view key) {
    if (P().cloud.Has(key)) return P().cloud.GetString(key);
    return P().prefs.GetString(key);
}

void PlayerMarks::SetString(std::string_view key, std::string_view value) {
    P().cloud.SetString(key, value);
    P().prefs.SetString(key, value);
    SaveDataController::SaveSoon();
}

bool PlayerMarks::Has(std::string_view key) { return P().cloud.Has(key) || P().prefs.HasKey(key); }

// Both copies have to go: a value left in the preferences would be found again by the getters'
// fallback.
void PlayerMarks::Delete(std::string_view key) {
    P().cloud.Delete(key);
    P().prefs.DeleteKey(key);
    SaveDataController::SaveSoon();
}
