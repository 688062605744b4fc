// The vault-full notification: scheduled through the platform's local notifications.
#include "core/services/NoticeController.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Platform.h"

// Nothing is scheduled at start: the income service schedules the notice when the app quits.
void NoticeController::Awake() {
    // Builds, schedules and cancels the app's local notifications through the platform. Creating
    // the component clears what is scheduled; SetNotice later builds the vault notice and hands it
    // to ScheduleLocalNotification, which chooses its id. The component keeps no list of its own,
    // so choosing an id and clearing shown notices both read the platform's pending list.
    ClaimFirst(this);
    CancelAllLocalNotifications();
}

void NoticeController::OnDestroy() { ReleaseInstance(this); }

void NoticeController::SetNotice(int64_t time) { ScheduleLocalNotification(CreateNotification(time)); }

void NoticeController::CancelAllLocalNotifications() { engine::Platform::Get().notifications.CancelAll(); }

LocalNotification NoticeController::CreateNotification(int64_t _fireAfterSec, int64_t repeatInterval) const {
    LocalNotification notification;
    notification.title = kVaultNoticeTitle;
    notification.body = kVaultNoticeBody;
    notification.ticker = "ticker ticks over here";
    notification.userData = R"({"data": "add what is required"})";
    notification.fireAfterSec = _fireAfterSec;
    notification.repeatInterval = repeatInterval;
    return notification;
}

int NoticeController::ScheduleLocalNotification(const LocalNotification& notification) {
    auto& notifications = engine::Platform::Get().notifications;
    int id = 1;
    // Takes one more than the highest pending id, and at least 1: pending ids 2 and 5 give 6, an
    // empty list gives 1. Gaps are not refilled, and the new id never equals a pending one.
    for (const engine::ScheduledNotification& pending : notifications.Pending()) id = std::max(id, pending.id + 1);
    return notifications.Schedule(notification.title, notification.body, notification.fireAfterSec, id);
}

void NoticeController::CancelLocalNotification(int id) { engine::Platform::Get().notifications.Cancel(id); }

void NoticeController::ClearNotifications() {
    auto& notifications = engine::Platform::Get().notifications;
    const int64_t now = engine::Platform::Get().Now();
    std::vector<int> shown;
    // Ids are collected here and cancelled afterwards, so the pending list is not changed while it
    // is being walked. A notification due exactly now counts as shown.
    for (const engine::ScheduledNotification& pending : notifications.Pending())
        if (pending.fireTime <= now) shown.push_back(pending.id);
    for (int id : shown) notifications.Cancel(id);
}
