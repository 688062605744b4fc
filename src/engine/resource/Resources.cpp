// The shipped data folder: tables, JSON templates and scripts looked up by extensionless path under data/.
#include "engine/resource/Resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

#ifndef MAYORHERO_SOURCE_DATA_DIR
// Turns an extensionless resource path into a file under one data folder and reads it as text or
// JSON. The folder is chosen on first use and then kept in a function-local static that SetDataDir
// can replace. Find and LoadJson share one lookup that checks the path and tries extensions in
// order, and both loaders then read the file whole. Failures are logged and come back as nullopt.
#define MAYORHERO_SOURCE_DATA_DIR "data"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path>& ChosenDir() {
    static std::optional<fs::path> dir;
    return dir;
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

fs::path DefaultDataDir() {
    // An empty variable counts as unset; one naming a missing folder is warned about and the next
    // default is tried.
    if (const char* env = std::getenv("MAYORHERO_DATA_DIR"); env && *env) {
        if (IsDirectory(env)) return fs::path(env);
        Log::Warningf("MAYORHERO_DATA_DIR 폴더가 없습니다: {}", env);
    }
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two levels up from the executable: /opt/game/bin/app gives /opt/game/data. Where the
        // link can't be read, the compiled-in folder is used.
        fs::path beside = exe.parent_path().parent_path() / "data";
        if (IsDirectory(beside)) return beside;
    }
    return fs::path(MAYORHERO_SOURCE_DATA_DIR);
}

std::optional<fs::path> FindWithExtensions(std::string_view path, const std::array<const char*, 4>& extensions,
                                           size_t count) {
    if (!Resources::IsSafePath(path)) {
        Log::Errorf("리소스 경로가 데이터 폴더를 벗어나므로 읽지 않습니다: {}", path);
        return std::nullopt;
    }
    for (size_t i = 0; i < count; ++i) {
        // The extension is appended, not replaced, so a dot in the name survives: "map.v2" tries
        // "map.v2.csv".
        fs::path candidate = Resources::DataDir() / (std::string(path) + extensions[i]);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    Log::Warningf("리소스를 찾을 수 없습니다: {}", path);
    return std::nullopt;
}

std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file sets a fail flag on `content`, not on `in`, so it yields an empty string
    // rather than nullopt.
    if (in.bad()) return std::nullopt;
    std::string text = std::move(content).str();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}

}  // namespace

void Resources::SetDataDir(const fs::path& dir) {
    if (!IsDirectory(dir)) Log::Warningf("데이터 폴더가 없습니다: {}", dir.string());
    // Stored even when the folder is missing, so later lookups fail there instead of falling back
    // to the defaults.
    ChosenDir() = dir;
}

const fs::path& Resources::DataDir() {
    auto& dir = ChosenDir();
    if (!dir) dir = DefaultDataDir();
    return *dir;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\0') != std::string_view::npos || path.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // `<=` lets the last segment be checked and still ends after a trailing slash. Whole segments
    // are compared: "a/.." is refused, "a..b" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Find(std::string_view path) {
    return FindWithExtensions(path, {".csv", ".json", ".txt", ""}, 4);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    auto text = ReadWhole(*file);
    if (!text) Log::Errorf("리소스를 읽을 수 없습니다: {}", file->string());
    return text;
}

std::optional<Json> Resources::LoadJson(std::string_view path) {
    // A JSON template is looked for as .json first, so a table of the same name does not shadow it.
    auto file = FindWithExtensions(path, {".json", ".txt", "", ""}, 3);
    if (!file) return std::nullopt;
    auto text = ReadWhole(*file);
    if (!text) {
        Log::Errorf("리소스를 읽을 수 없습니다: {}", file->string());
        return std::nullopt;
    }
    std::string error;
    auto doc = Json::Parse(*text, &error);
    if (!doc) Log::Errorf("리소스의 JSON 형식이 잘못되었습니다: {} ({})", path, error);
    return doc;
}

}  // namespace engine
