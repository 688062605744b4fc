// The player's settings: settings.json in the save directory, environment overrides, and the save key.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

// Settings by key, looked up in this order: values set in code (`Set`: the command line and tests), the
// environment (`MAYORHERO_` + the key in upper snake case: "cloudDir" is MAYORHERO_CLOUD_DIR, "links.cafe"
// is MAYORHERO_LINKS_CAFE), then settings.json (a JSON object; "links.cafe" may also be nested as
// {"links": {"cafe": ...}}), then the caller's default. A text set in code or the environment is read as the
// kind asked for; a value in settings.json must already be of that kind (a string for Get, true or false for
// GetBool, a whole number for GetInt, a number for GetFloat): any other is refused with one error line per
// key and the default is used.
class Settings {
public:
    explicit Settings(std::filesystem::path saveDir);

    // Reads settings.json again (a broken file is logged and reads as empty; it is the player's file, so it is
    // left where it is).
    void Reload();

    std::string Get(std::string_view key, std::string_view fallback = "") const;
    // "true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off"; anything else is the default (logged).
    bool GetBool(std::string_view key, bool fallback) const;
    int GetInt(std::string_view key, int fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    bool Has(std::string_view key) const;

    // Overrides a setting for this run (not written to the file).
    void Set(std::string_view key, std::string value);
    void Unset(std::string_view key);

    // The 32-character key of the local save copy: `saveKey` from the environment (MAYORHERO_SAVE_KEY) or the
    // settings, else the key kept in `<save dir>/savekey` (mode 0600), generated from OpenSSL random bytes at
    // first start. A configured key of the wrong length is refused with an error line (never showing the key)
    // and the kept key is used. The key itself is never logged.
    const std::string& SaveKey();

    static constexpr size_t kSaveKeyLength = 32;

    // "cloudDir" -> "MAYORHERO_CLOUD_DIR".
    static std::string EnvironmentName(std::string_view key);

private:
    // The kind a caller asks for; Any takes every value that is not an object or array.
    enum class Kind { Any, Text, Bool, Integer, Number };
    static const char* KindName(Kind kind);
    // The setting's text, or nullopt when it is missing or (in the file) of another kind.
    std::optional<std::string> Lookup(std::string_view key, Kind kind) const;
    std::string KeptSaveKey();

    std::filesystem::path saveDir;
    Json file;
    std::map<std::string, std::string, std::less<>> overrides;
    std::optional<std::string> saveKey;
    mutable std::set<std::string, std::less<>> refused;  // keys of the file whose refusal was logged
};

}  // namespace engine
