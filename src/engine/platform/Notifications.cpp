// Local notifications: scheduled ones kept in notifications.json and logged.
#include "engine/platform/Notifications.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

// Loads the scheduled list from its file and rewrites that whole file after each change, so the
// list survives a restart. Entries leave only through Cancel, CancelAll or a replacement with the
// same id, not because their time has passed. The clock is held by reference and must outlive this
// object.
Notifications::Notifications(std::filesystem::path file, const std::function<int64_t()>& now)
    : file(std::move(file)), now(now) {
    Json stored = LoadJsonStoreFile(this->file, "알림 목록(notifications.json)");
    for (const Json& n : stored["notifications"].Elements())
        pending.push_back({n["id"].AsInt(), n["title"].AsString(), n["text"].AsString(), n["fireTime"].AsLong()});
}

// With the clock at 1000, a delay of 60 gives fireTime 1060 and a delay of -5 gives 1000. An empty
// clock function counts as time 0. A replaced entry moves to the end.
int Notifications::Schedule(std::string_view title, std::string_view text, int64_t delaySeconds, int id) {
    if (delaySeconds < 0) delaySeconds = 0;
    std::erase_if(pending, [id](const ScheduledNotification& n) { return n.id == id; });
    const int64_t fireTime = (now ? now() : 0) + delaySeconds;
    pending.push_back({id, std::string(title), std::string(text), fireTime});
    Log::Infof("알림 예약 ({}초 후): {} - {}", delaySeconds, title, text);
    Store();
    return id;
}

void Notifications::Cancel(int id) {
    // An unknown id leaves the file unwritten.
    if (std::erase_if(pending, [id](const ScheduledNotification& n) { return n.id == id; }) == 0) return;
    Log::Infof("알림 취소: {}", id);
    Store();
}

void Notifications::CancelAll() {
    pending.clear();
    Log::Info("예약된 알림을 모두 취소했습니다");
    Store();
}

void Notifications::Store() {
    Json doc = Json::Object();
    Json list = doc["notifications"];
    list = Json::Array();
    for (const auto& n : pending) {
        Json entry = Json::Object();
        entry["id"] = n.id;
        entry["title"] = n.title;
        entry["text"] = n.text;
        entry["fireTime"] = n.fireTime;
        list.Add(entry);
    }
    WriteFileAtomic(file, doc.Dump());
}

}  // namespace engine
