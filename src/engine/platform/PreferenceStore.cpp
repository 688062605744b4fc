// The device preference store: key to int, float or string, kept in prefs.json and saved atomically.
#include "engine/platform/PreferenceStore.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

// Members are built in the header's order (file, loadProblem, values), so loadProblem exists
// before the loader gets its address. The path is read through this->file because the parameter
// has already been moved from.
PreferenceStore::PreferenceStore(std::filesystem::path file)
    : file(std::move(file)), values(LoadJsonStoreFile(this->file, "환경 설정(prefs.json)", &loadProblem)) {}

// Callbacks still waiting run from here, so whatever they capture must still be alive when the
// store is destroyed.
PreferenceStore::~PreferenceStore() { FinishBackgroundSaves(); }

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const Json value = values[key];  // const: reading must not create the key
    const auto& raw = value.Raw();
    if (!raw.is_number_integer()) return fallback;
    const int64_t v = raw.get<int64_t>();
    // A number outside the int range gives the fallback, not a cut-off value: 3000000000 kept by
    // SetLong reads as the fallback here and in full through GetLong.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const Json value = values[key];
    return value.IsNumber() ? value.AsFloat() : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const Json value = values[key];
    return value.IsString() ? value.AsString() : std::string(fallback);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    values[key] = value;
    dirty = true;
}

int64_t PreferenceStore::GetLong(std::string_view key, int64_t fallback) const {
    const Json value = values[key];
    const auto& raw = value.Raw();
    return raw.is_number_integer() ? raw.get<int64_t>() : fallback;
}

void PreferenceStore::SetLong(std::string_view key, int64_t value) {
    values[key] = static_cast<long long>(value);
    dirty = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    values[key] = value;
    dirty = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values[key] = value;
    dirty = true;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values.Has(key); }

void PreferenceStore::DeleteKey(std::string_view key) {
    // Deleting an absent key leaves dirty alone, so it causes no write at the next flush.
    if (!values.Has(key)) return;
    values.Remove(key);
    dirty = true;
}

void PreferenceStore::DeleteAll() {
    values = Json::Object();
    dirty = true;
}

namespace {
// True when `text` needs no escaping in JSON (printable ASCII without quotes or backslashes), as the
// Base64 of the local copy.
bool IsPlainText(const std::string& text) {
    // Bytes are compared as 0 to 255, so each byte of a multi-byte UTF-8 character is above 0x7E
    // and sends the string to the escaping writer, which also replaces invalid sequences. An empty
    // string counts as plain.
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
    return true;
}
}  // namespace

std::string PreferenceStore::FileTextOf(const nlohmann::ordered_json& raw) {
    // The same text as the JSON writer's compact form (invalid UTF-8 replaced, never thrown); long plain strings
    // are copied, not escaped byte by byte.
    constexpr auto kReplace = nlohmann::ordered_json::error_handler_t::replace;
    std::string text = "{";
    bool first = true;
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        if (!first) text += ',';
        first = false;
        text += nlohmann::ordered_json(it.key()).dump(-1, ' ', false, kReplace);
        text += ':';
        const nlohmann::ordered_json& value = it.value();
        if (value.is_string() && IsPlainText(value.get_ref<const std::string&>())) {
            text += '"';
            text += value.get_ref<const std::string&>();
            text += '"';
        } else {
            text += value.dump(-1, ' ', false, kReplace);
        }
    }
    text += '}';
    return text;
}

bool PreferenceStore::Save() {
    // Callbacks run by this call may change preferences; the text is built only afterwards, so it
    // includes those changes.
    FinishBackgroundSaves();
    if (!WriteFileAtomic(file, FileText())) {
        Log::Error("환경 설정을 저장하지 못했습니다. 이전에 저장된 설정은 그대로 남아 있습니다");
        return false;
    }
    dirty = false;
    return true;
}

void PreferenceStore::SaveInBackground(std::function<void(bool written)> whenDone) {
    // The writer gets a copy of its own: the store goes on changing on this thread.
    const uint64_t number = writer.Queue(file, [values = values.Raw()] { return FileTextOf(values); });
    waitingSaves.emplace_back(number, std::move(whenDone));
    // Cleared when the copy is taken, not when it reaches the disk: a later change sets it again
    // and stays marked even if this save succeeds. A failure sets it again in
    // CollectBackgroundSaves.
    dirty = false;
}

void PreferenceStore::CollectBackgroundSaves() {
    if (waitingSaves.empty()) return;
    for (BackgroundFileWriter::Outcome& outcome : writer.TakeFinished()) {
        if (!outcome.written) {
            Log::Error(outcome.error);
            Log::Error("환경 설정을 저장하지 못했습니다. 이전에 저장된 설정은 그대로 남아 있습니다");
            dirty = true;
        }
        std::function<void(bool)> whenDone;
        // With 4, 5 and 6 waiting and outcome 5 at hand, entry 4 is dropped uncalled, 5 hands over
        // its callback, and 6 stays for its own outcome.
        while (!waitingSaves.empty() && waitingSaves.front().first <= outcome.number) {
            if (waitingSaves.front().first == outcome.number) whenDone = std::move(waitingSaves.front().second);
            waitingSaves.pop_front();
        }
        // Runs after its entry has left the queue, so the callback may ask for another background
        // save.
        if (whenDone) whenDone(outcome.written);
    }
}

void PreferenceStore::FinishBackgroundSaves() {
    if (waitingSaves.empty()) return;
    // Waiting comes first so that the single collection below finds the outcome of each save
    // queued so far.
    writer.WaitUntilIdle();
    CollectBackgroundSaves();
}

}  // namespace engine
