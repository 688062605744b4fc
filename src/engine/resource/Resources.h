// The shipped data folder: tables, JSON templates and scripts looked up by extensionless path under data/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

// Finds and reads shipped resources. The folder defaults to `MAYORHERO_DATA_DIR` from the environment,
// else `<exe dir>/../data`, else the source tree's data folder; `SetDataDir` overrides it.
// A missing or unsafe resource reads as nullopt with a logged warning, never a crash.
class Resources {
public:
    static void SetDataDir(const std::filesystem::path& dir);
    // The data folder in use (chosen from the defaults on first use).
    static const std::filesystem::path& DataDir();

    // The file a resource path names: "dataCSV/itemList" tries itemList.csv, .json, .txt, then the exact
    // name. nullopt for a missing file or a path that would leave the data folder ("..", absolute paths).
    static std::optional<std::filesystem::path> Find(std::string_view path);
    // The resource's text (a leading UTF-8 byte-order mark removed).
    static std::optional<std::string> LoadText(std::string_view path);
    // The resource parsed as JSON; malformed text is logged with the reason.
    static std::optional<Json> LoadJson(std::string_view path);
    // True when the path stays inside the data folder: relative, no "..", no empty or NUL characters.
    static bool IsSafePath(std::string_view path);
};

}  // namespace engine
