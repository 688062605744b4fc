// Local notifications: scheduled ones kept in notifications.json and logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    int64_t fireTime = 0;  // epoch seconds
};

// The app's scheduled notifications (the vault-full notice). Every change is written to the file at once.
class Notifications {
public:
    Notifications(std::filesystem::path file, const std::function<int64_t()>& now);
    // Schedules a notification `delaySeconds` from now (a negative delay counts as 0); the same id replaces
    // the earlier one. Returns the id.
    int Schedule(std::string_view title, std::string_view text, int64_t delaySeconds, int id);
    void Cancel(int id);
    void CancelAll();
    const std::vector<ScheduledNotification>& Pending() const { return pending; }

private:
    void Store();

    std::filesystem::path file;
    const std::function<int64_t()>& now;
    std::vector<ScheduledNotification> pending;
};

}  // namespace engine
