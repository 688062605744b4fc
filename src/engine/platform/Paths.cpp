// Where the player's data lives: one save directory holding every store, log and data file of the game.
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path>& ChosenSaveDir() {
    static std::optional<fs::path> dir;
    return dir;
}

}  // namespace

void Paths::SetSaveDir(const fs::path& dir) { ChosenSaveDir() = dir; }

const fs::path& Paths::SaveDir() {
    auto& dir = ChosenSaveDir();
    if (!dir) dir = DefaultSaveDir();
    return *dir;
}

fs::path Paths::DefaultSaveDir() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "mayorhero";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/mayorhero";
    Log::Warning("HOME이 설정되어 있지 않아 현재 폴더의 .mayorhero에 저장합니다");
    return fs::path(".mayorhero");
}

fs::path Paths::FilesDir() {
    fs::path dir = SaveDir() / "files";
    EnsureDir(dir);
    return dir;
}

bool Paths::EnsureDir(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        Log::Errorf("폴더를 만들 수 없습니다: {} ({})", dir.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
