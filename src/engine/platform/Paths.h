// Where the player's data lives: one save directory holding every store, log and data file of the game.
#pragma once

#include <filesystem>

namespace engine {

// The save directory. Defaults to `$XDG_DATA_HOME/mayorhero`, else `~/.local/share/mayorhero`;
// `--save-dir` (through SetSaveDir) and `Platform::Reset` change it.
class Paths {
public:
    static void SetSaveDir(const std::filesystem::path& dir);
    static const std::filesystem::path& SaveDir();
    static std::filesystem::path DefaultSaveDir();
    // SaveDir/files: the game's data files, created on demand.
    static std::filesystem::path FilesDir();
    // Creates a folder and its parents; false (logged) when it cannot.
    static bool EnsureDir(const std::filesystem::path& dir);
};

}  // namespace engine
