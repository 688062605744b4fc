// The local notification that tells the player the city vault is full.
#pragma once

#include <cstdint>
#include <string>

#include "core/shell/GameName.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// The vault notification's texts: the title is the game's name.
inline constexpr const char* kVaultNoticeTitle = kGameName;
inline constexpr const char* kVaultNoticeBody = "도시 금고가 가득 찼습니다. 금고에 저장되어있는 자원을 수령해주세요!";

// One notification as the game builds it, before the platform takes it.
struct LocalNotification {
    std::string title;
    std::string body;
    std::string ticker;
    std::string userData;        // JSON text
    int64_t fireAfterSec = 0;    // from now
    int64_t repeatInterval = 0;  // 0: no repeat
};

// Lives with its scene; the first instance is `instance`. Every instance cancels the app's scheduled
// notifications when it is created; the vault notification is scheduled by the income service at quit.
class NoticeController : public engine::Component, public engine::Singleton<NoticeController> {
public:
    void Awake() override;
    void OnDestroy() override;

    // The vault notification `time` seconds from now (the income service at quit).
    void SetNotice(int64_t time);
    void CancelAllLocalNotifications();
    LocalNotification CreateNotification(int64_t _fireAfterSec, int64_t repeatInterval = 0) const;
    // Hands it to the platform; returns the platform's id for it.
    int ScheduleLocalNotification(const LocalNotification& notification);
    void CancelLocalNotification(int id);
    // Removes the app's notifications already shown (their fire time has passed).
    void ClearNotifications();
};
