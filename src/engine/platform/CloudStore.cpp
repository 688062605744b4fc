// The cloud key-value store: a second store in its own folder (any synced folder), with start-up and change events.
#include "engine/platform/CloudStore.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// Keeps the game's cloud values in memory and reconciles them with a file that another program may
// rewrite. Setters change only memory and mark the key pending; Synchronize first merges what the
// file now holds, then writes everything back. The merge compares the file with a snapshot of its
// last known content, so it can tell an outside edit from a local one, and pending keys win.
// Initialize and Reload run the same merge without writing.
constexpr std::string_view kWhat = "클라우드 저장소(cloud.json)";

}  // namespace

// Members are initialised in the header's order, so loadProblem must stay declared before values:
// LoadJsonStoreFile fills it while values is being built.
CloudStore::CloudStore(std::filesystem::path file, bool failAlways)
    : file(std::move(file)), failAlways(failAlways), values(LoadJsonStoreFile(this->file, kWhat, &loadProblem)) {
    synced = values.Clone();
}

void CloudStore::Initialize(std::function<void(bool ok)> done) {
    const bool fail = failAlways || failNext;
    failNext = false;
    if (fail) {
        initialized = false;
        available = false;
        Log::Warning("클라우드 저장소를 시작하지 못했습니다");
    } else {
        // Set before the merge, because change listeners run inside it and their reads would
        // otherwise get fallbacks.
        available = true;
        MergeFromFile(CloudChangeReason::InitialSyncChange);
        initialized = true;
        Log::Info("클라우드 저장소 시작 완료");
    }
    if (done) done(!fail);
    // A copy: a listener may add or remove listeners while being told.
    auto current = listeners;
    for (const auto& l : current)
        if (l.initialized) l.initialized(!fail);
}

int CloudStore::AddInitializedListener(std::function<void(bool ok)> listener) {
    // Both kinds of listener share one list and one counter, so an id is unique across them and
    // RemoveListener needs no kind.
    listeners.push_back({nextListenerId, std::move(listener), {}});
    return nextListenerId++;
}

int CloudStore::AddChangeListener(std::function<void(const CloudChange&)> listener) {
    listeners.push_back({nextListenerId, {}, std::move(listener)});
    return nextListenerId++;
}

void CloudStore::RemoveListener(int id) {
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

// A value of another type counts as missing: a number stored under the key gives the fallback, not
// its text.
std::string CloudStore::GetString(std::string_view key, std::string_view fallback) const {
    const Json value = values[key];
    return available && value.IsString() ? value.AsString() : std::string(fallback);
}

int64_t CloudStore::GetLong(std::string_view key, int64_t fallback) const {
    const Json value = values[key];
    return available && value.IsNumber() ? value.AsLong() : fallback;
}

bool CloudStore::GetBool(std::string_view key, bool fallback) const {
    const Json value = values[key];
    return available && value.IsBool() ? value.AsBool() : fallback;
}

bool CloudStore::Writable(std::string_view key) const {
    if (available) return true;
    Log::Warningf("클라우드 저장소가 시작되지 않아 {} 값을 쓰지 않았습니다", key);
    return false;
}

void CloudStore::SetString(std::string_view key, std::string_view value) {
    if (!Writable(key)) return;
    values[key] = value;
    MarkPending(key);
}

void CloudStore::SetLong(std::string_view key, int64_t value) {
    if (!Writable(key)) return;
    values[key] = value;
    MarkPending(key);
}

void CloudStore::SetBool(std::string_view key, bool value) {
    if (!Writable(key)) return;
    values[key] = value;
    MarkPending(key);
}

bool CloudStore::Has(std::string_view key) const { return available && values.Has(key); }

void CloudStore::Delete(std::string_view key) {
    // Removing an absent key marks nothing, so it causes no write.
    if (!Writable(key) || !values.Has(key)) return;
    values.Remove(key);
    MarkPending(key);
}

void CloudStore::MarkPending(std::string_view key) {
    pending.emplace(key);
    dirty = true;
}

void CloudStore::DeleteAll() {
    if (!Writable("(모든 키)")) return;
    values = Json::Object();
    // Until the next write this shields every key, so one added to the file from outside meanwhile
    // is not merged and is overwritten.
    pendingAll = true;
    dirty = true;
}

std::vector<std::string> CloudStore::Keys() const { return available ? values.Keys() : std::vector<std::string>{}; }

void CloudStore::Reload() {
    if (available) MergeFromFile(CloudChangeReason::ServerChange);
}

// Example: synced is {a:1, b:2}, b is pending and the file holds {a:5, b:3, c:4}. Then a and c are
// taken over and reported, while b keeps its local value. A missing file counts as empty, so keys
// in synced that are not pending are removed.
void CloudStore::MergeFromFile(CloudChangeReason reason) {
    std::error_code ec;
    Json onDisk = Json::Object();
    if (std::filesystem::exists(file, ec)) {
        auto text = ReadFileText(file);
        auto doc = text ? Json::Parse(*text) : std::nullopt;
        if (!doc || !doc->IsObject()) {
            // What the game holds is good; the next write replaces the damaged file.
            loadProblem = text ? DescribeDamagedText(*text, doc ? "JSON 객체가 아님" : "JSON이 아님") : "읽을 수 없음";
            KeepCorruptFileAside(file);
            Log::Errorf("{} 파일이 손상되어 따로 보관하고, 메모리의 값으로 다시 씁니다 ({})", kWhat, loadProblem);
            dirty = true;
            return;
        }
        onDisk = *doc;
    }
    // Keys set here and not yet written keep this side's value; the next write puts it in the file.
    auto keptHere = [this](const std::string& key) { return pendingAll || pending.count(key) > 0; };
    CloudChange change{reason, {}};
    for (const auto& [key, value] : onDisk.Items()) {
        // Has keeps a key new to the file from passing as unchanged.
        if (value == synced[key] && synced.Has(key)) continue;
        if (keptHere(key)) continue;
        change.keys.push_back(key);
        values[key] = value;
    }
    for (const std::string& key : synced.Keys()) {
        if (onDisk.Has(key) || keptHere(key)) continue;
        change.keys.push_back(key);
        values.Remove(key);
    }
    // Updated before the listeners run, so a Reload from one of them does not report the same
    // changes again.
    synced = onDisk;
    if (change.keys.empty()) return;
    // A listener removed during this round is still called from the copy.
    auto current = listeners;
    for (const auto& l : current)
        if (l.changed) l.changed(change);
}

bool CloudStore::Synchronize() {
    if (!available) {
        Log::Warning("클라우드 저장소가 시작되지 않아 동기화하지 않았습니다");
        return false;
    }
    // Merging comes before the dirty check, so values set by change listeners, or a damaged file
    // found here, are written in this same call.
    MergeFromFile(CloudChangeReason::ServerChange);
    if (!dirty) return true;
    if (!WriteFileAtomic(file, values.Dump())) return false;
    // Pending marks are cleared only after a successful write; a failed one leaves them for the
    // next call.
    synced = values.Clone();
    dirty = false;
    pending.clear();
    pendingAll = false;
    return true;
}

}  // namespace engine
