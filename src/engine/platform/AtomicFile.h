// Whole-file writes that a crash cannot tear (temporary file, fsync, rename), appends, and JSON store files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Json.h"

namespace engine {

// Writes `content` to `file` through `<file>.tmp` in the same folder: the temporary file is written and
// synced, then renamed over the old file, and the folder synced. A crash leaves the old file or the new one,
// never half of either. The folder is created when missing. `mode` is the new file's permission bits.
// False (with a Korean error line) when anything fails; the old file is then untouched. With `error` given the
// reason goes there instead of the log, so a thread other than the main one may write.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content, unsigned mode = 0644,
                     std::string* error = nullptr);

// The temporary file WriteFileAtomic uses for `file`.
std::filesystem::path AtomicTempPath(const std::filesystem::path& file);

// Test switch: the next WriteFileAtomic stops after the temporary file is written and synced, before the
// rename, as if the game had crashed there (the temporary file is left behind, false is returned).
void SimulateCrashBeforeNextRename(bool enabled);

// The whole file, or nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& file);

// Appends `text` in one write (the folder and file are created when missing); `sync` also flushes it to disk.
// `logFailures` false keeps a failure silent (for the crash report, which receives the error lines itself).
bool AppendToFile(const std::filesystem::path& file, std::string_view text, bool sync = false, bool logFailures = true);

// Reads a store file holding one JSON object. A temporary file left by an interrupted write is removed
// (the old file is whole). A file that is not a JSON object is moved aside to `<file>.corrupt-<n>` with a
// Korean error line naming `what` (with the file's size and a short excerpt, never the whole text), and an
// empty object is returned; `problem`, when given, receives that description. A missing file is an empty object.
Json LoadJsonStoreFile(const std::filesystem::path& file, std::string_view what, std::string* problem = nullptr);

// "<size>바이트, 앞부분 \"<first bytes>\", <error>": how a log line names a damaged text.
std::string DescribeDamagedText(std::string_view text, std::string_view error);

// Moves a damaged file aside to the first free `<file>.corrupt-<n>`; returns the new path (empty on failure).
std::filesystem::path KeepCorruptFileAside(const std::filesystem::path& file);

}  // namespace engine
