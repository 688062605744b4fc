// The cloud key-value store: a second store in its own folder (any synced folder), with start-up and change events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

// Why keys changed from outside: another device wrote them, or they arrived with the first sync.
enum class CloudChangeReason { ServerChange = 0, InitialSyncChange = 1 };

struct CloudChange {
    CloudChangeReason reason;
    std::vector<std::string> keys;  // in the order the file lists them, removed keys last
};

// The game's cloud keys ("SAVE_DB", "HAS_SAVE_DB", "SAVE_COUNT", "policy", "clearTutorial", ...) kept in
// cloud.json. Values are strings, 64-bit integers and bools. Changes are written by Synchronize (the platform
// runs it at the end of a frame that changed something, and at quit). Reading the file again merges changes
// made from outside (the folder may be synced by another program) and reports them as a change event; keys
// changed here and not yet written are kept.
// After a failed Initialize the store is unavailable until an Initialize succeeds: reads give the defaults and
// writes are refused with a warning, like a cloud service that did not start.
class CloudStore {
public:
    // `failAlways`: every Initialize fails (the setting "cloudFail").
    CloudStore(std::filesystem::path file, bool failAlways = false);

    // Starts the store: reads the file (reporting outside changes) and calls `done` and every initialisation
    // listener with the outcome, synchronously.
    void Initialize(std::function<void(bool ok)> done = {});
    // The last Initialize succeeded.
    bool IsInitialized() const { return initialized; }
    // Reads and writes are served (false only after a failed Initialize).
    bool IsAvailable() const { return available; }
    // Test switch: the next Initialize fails.
    void SetFailNextInitialize(bool fail) { failNext = fail; }

    // Listeners of the two events; the id removes them (call RemoveListener before the listener goes).
    int AddInitializedListener(std::function<void(bool ok)> listener);
    int AddChangeListener(std::function<void(const CloudChange&)> listener);
    void RemoveListener(int id);

    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int64_t GetLong(std::string_view key, int64_t fallback = 0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    void SetString(std::string_view key, std::string_view value);
    void SetLong(std::string_view key, int64_t value);
    void SetBool(std::string_view key, bool value);
    bool Has(std::string_view key) const;
    void Delete(std::string_view key);
    void DeleteAll();
    std::vector<std::string> Keys() const;

    // Merges outside changes, then writes pending changes atomically. False (logged) when unavailable or the
    // file cannot be written; the changes then stay pending.
    bool Synchronize();
    // Reads the file again and merges outside changes (reported through the change listeners).
    void Reload();
    bool IsDirty() const { return dirty; }
    const std::filesystem::path& File() const { return file; }
    // How the file was damaged when last read (size and excerpt); empty while it was whole or missing.
    const std::string& LoadProblem() const { return loadProblem; }

private:
    bool Writable(std::string_view key) const;
    // The key was set or removed here: kept over outside changes until written.
    void MarkPending(std::string_view key);
    void MergeFromFile(CloudChangeReason reason);

    struct Listener {
        int id;
        std::function<void(bool)> initialized;
        std::function<void(const CloudChange&)> changed;
    };

    std::filesystem::path file;
    bool failAlways;
    bool failNext = false;
    bool initialized = false;
    bool available = true;
    bool dirty = false;
    std::set<std::string, std::less<>> pending;  // keys changed here since the last write
    bool pendingAll = false;                     // every key was removed here since the last write
    std::string loadProblem;
    Json values;  // what the game sees
    Json synced;  // what the file held when last read or written
    std::vector<Listener> listeners;
    int nextListenerId = 1;
};

}  // namespace engine
