// The device preference store: key to int, float or string, kept in prefs.json and saved atomically.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/json/Json.h"
#include "engine/platform/BackgroundFileWriter.h"

namespace engine {

// Preferences by key (the game's "localData", "graphic", "BGMVolume", "UserId_release", ...). Changes stay in
// memory until Save, like a phone's preference store; `Platform::Flush` saves them at quit.
// A value read as the wrong kind gives the default (an int key is not a string), except that a float read
// accepts an integer value.
class PreferenceStore {
public:
    // Loads `file` (a JSON object). A corrupt file is moved aside to prefs.json.corrupt-<n> with an error line
    // and the store starts empty; a temporary file left by an interrupted save is discarded.
    explicit PreferenceStore(std::filesystem::path file);
    // Finishes the background saves under way (nothing else is written).
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    // 64-bit integers, for times kept as seconds since 1970 (an int value reads as well).
    int64_t GetLong(std::string_view key, int64_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetLong(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every preference to the file atomically; false (logged) when it could not be written. A background
    // save still under way is finished first, so this write is the last.
    bool Save();
    // Writes every preference as it is now on the store's writer thread: the caller pays for a copy of the
    // values, the text and the disk are the writer's. Saves land in the order they were asked for, so a later
    // Save or SaveInBackground is never overtaken by an earlier one. `whenDone` runs on this thread when the
    // outcome is collected (every frame from Platform::Update, and by Save and FinishBackgroundSaves); a
    // failure is also logged and leaves the store dirty, so the next save writes the preferences again.
    void SaveInBackground(std::function<void(bool written)> whenDone = {});
    // Takes the outcomes of the background saves that have finished.
    void CollectBackgroundSaves();
    // Waits for every background save, then takes their outcomes.
    void FinishBackgroundSaves();
    bool BackgroundSaveRunning() const { return writer.Busy(); }
    // The file's text: the compact JSON of every preference, in their order.
    std::string FileText() const { return FileTextOf(values.Raw()); }
    // Changes not yet saved.
    bool IsDirty() const { return dirty; }
    const std::filesystem::path& File() const { return file; }
    // How the file was damaged when it was loaded (size and excerpt); empty when it was whole or missing.
    const std::string& LoadProblem() const { return loadProblem; }

private:
    static std::string FileTextOf(const nlohmann::ordered_json& values);

    std::filesystem::path file;
    std::string loadProblem;
    Json values;
    bool dirty = false;
    // What to tell of each background save not yet collected, by the writer's number, in order.
    std::deque<std::pair<uint64_t, std::function<void(bool written)>>> waitingSaves;
    BackgroundFileWriter writer;
};

}  // namespace engine
