// Whole-file writes that a crash cannot tear (temporary file, flush, rename), appends, and JSON store files.
#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Set by a test on the main thread, read by whichever thread writes next.
std::atomic<bool> crashBeforeNextRename = false;

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view content) {
    const char* data = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// True when `file` already holds exactly `content` with exactly `mode`: writing it again would
// only wait for the disk.
bool AlreadyHolds(const fs::path& file, std::string_view content, unsigned mode) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat info {};
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) == mode &&
                static_cast<size_t>(info.st_size) == content.size();
    if (same) {
        std::string held(content.size(), '\0');
        size_t got = 0;
        while (got < held.size()) {
            ssize_t n = ::read(fd, held.data() + got, held.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        same = got == held.size() && held == content;
    }
    ::close(fd);
    return same;
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The work of WriteFileAtomic. It writes no log line (it may run off the main thread): a failure's
// Korean reason goes to `reason`.
bool WriteWholeFile(const fs::path& file, std::string_view content, unsigned mode, std::string& reason) {
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            reason = fmt::format("폴더를 만들 수 없습니다: {} ({})", folder.string(), ec.message());
            return false;
        }
    }
    const fs::path temp = AtomicTempPath(file);
    if (AlreadyHolds(file, content, mode)) return true;

    ::unlink(temp.c_str());  // a leftover of an interrupted write
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, static_cast<mode_t>(mode));
    if (fd < 0) {
        reason = fmt::format("임시 파일을 만들 수 없어 저장하지 못했습니다: {} ({})", temp.string(), ErrnoText());
        return false;
    }
    // The mode given to open is narrowed by the umask; a secret file must end up exactly as asked.
    ::fchmod(fd, static_cast<mode_t>(mode));
    // The data (and the size that finds it) must be on the disk before the new name points at it.
    bool written = WriteAll(fd, content) && ::fdatasync(fd) == 0;
    std::string cause = written ? std::string() : ErrnoText();
    if (::close(fd) != 0 && written) {
        written = false;
        cause = ErrnoText();
    }
    if (!written) {
        reason = fmt::format("파일을 끝까지 쓰지 못해 저장하지 않았습니다: {} ({})", file.string(), cause);
        ::unlink(temp.c_str());
        return false;
    }
    if (crashBeforeNextRename.exchange(false)) {
        reason = fmt::format("저장이 이름 바꾸기 전에 중단되었습니다: {}", file.string());
        return false;
    }
    // A name that replaces an older file reads as the old or the new file after a power cut either
    // way; only a new name must be made lasting in its folder, or the file could vanish.
    const bool replacing = ::access(file.c_str(), F_OK) == 0;
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        reason = fmt::format("저장 파일을 바꾸지 못했습니다: {} ({})", file.string(), ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    if (!replacing) SyncFolder(folder);
    return true;
}

}  // namespace

fs::path AtomicTempPath(const fs::path& file) { return fs::path(file.string() + ".tmp"); }

void SimulateCrashBeforeNextRename(bool enabled) { crashBeforeNextRename = enabled; }

bool WriteFileAtomic(const fs::path& file, std::string_view content, unsigned mode, std::string* error) {
    std::string reason;
    if (WriteWholeFile(file, content, mode, reason)) return true;
    if (error) *error = std::move(reason);
    else Log::Error(reason);
    return false;
}

std::optional<std::string> ReadFileText(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

bool AppendToFile(const fs::path& file, std::string_view text, bool sync, bool logFailures) {
    const fs::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
    }
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        if (logFailures) Log::Errorf("파일에 덧붙일 수 없습니다: {} ({})", file.string(), ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, text) && (!sync || ::fsync(fd) == 0);
    if (!ok && logFailures) Log::Errorf("파일에 덧붙이지 못했습니다: {} ({})", file.string(), ErrnoText());
    ::close(fd);
    return ok;
}

fs::path KeepCorruptFileAside(const fs::path& file) {
    std::error_code ec;
    for (int n = 1; n < 10000; ++n) {
        fs::path aside(file.string() + ".corrupt-" + std::to_string(n));
        if (fs::exists(aside, ec)) continue;
        if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
        break;
    }
    return {};
}

std::string DescribeDamagedText(std::string_view text, std::string_view error) {
    return fmt::format("{}바이트, 앞부분 \"{}\", {}", text.size(), Log::Excerpt(text), Log::Excerpt(error, 120));
}

Json LoadJsonStoreFile(const fs::path& file, std::string_view what, std::string* problem) {
    std::error_code ec;
    const fs::path temp = AtomicTempPath(file);
    if (fs::exists(temp, ec)) {
        Log::Warningf("{} 저장이 중간에 끊긴 흔적을 지웠습니다. 이전 파일을 그대로 씁니다: {}", what, temp.string());
        ::unlink(temp.c_str());
    }
    if (!fs::exists(file, ec)) return Json::Object();
    auto text = ReadFileText(file);
    std::string error = "읽을 수 없음";
    if (text) {
        auto doc = Json::Parse(*text, &error);
        if (doc && doc->IsObject()) return *doc;
        if (doc) error = "JSON 객체가 아님";
    }
    const std::string description = text ? DescribeDamagedText(*text, error) : error;
    if (problem) *problem = description;
    fs::path aside = KeepCorruptFileAside(file);
    if (aside.empty())
        Log::Errorf("{} 파일이 손상되어 비어 있는 상태로 시작합니다 (따로 보관하지 못함): {} ({})", what, file.string(),
                    description);
    else
        Log::Errorf("{} 파일이 손상되어 {}(으)로 옮겨 두고 비어 있는 상태로 시작합니다 ({})", what,
                    aside.filename().string(), description);
    return Json::Object();
}

}  // namespace engine
