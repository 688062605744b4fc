// The mayor bonus page: once every 24 hours a bundle of heal packs, lottery tickets and crystals sized by
// the mayor grade; below the best grade the claim is paid for with a rewarded video.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "city/growth/DailyIncomeController.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class LocalMapUIViewController;

// The bundle by mayor grade.
inline constexpr std::array<int, kMayorGradeCount> kBonusHealpacks{2, 3, 5};
inline constexpr std::array<int, kMayorGradeCount> kBonusLottery{0, 2, 5};
inline constexpr std::array<int, kMayorGradeCount> kBonusCrystals{10, 25, 50};
// Seconds between two claims, less one (the wait shown right after a claim is one full day).
inline constexpr int64_t kMayorBonusWaitSeconds = 86399;

// Seconds until the bonus can be claimed again after a claim at `getTime` (0 once it can).
int64_t MayorBonusRemaining(int64_t getTime, int64_t now);

class MayorBonus : public engine::Component {
public:
    int grade = 0;        // "MAYOR_LEVEL" when the page opened
    int64_t getTime = 0;  // epoch seconds of the last claim ("MAYOR_BONUS"); 0: never claimed
    bool isReceivable = false;
    float countTime = 0.0f;  // seconds since the last countdown refresh

    engine::Ref<engine::Text> textGrade, textCashRatio, textSafeboxSize, textHealpack, textLottery, textCrystal,
        textRemainTime, textCantReceive;
    engine::Ref<engine::GameObject> btnGet;
    engine::Ref<LocalMapUIViewController> lmuivc;

    void OnEnable() override;
    void Update() override;

    // The claim button: at once at the best grade, else after a rewarded video (online only).
    void TouchBtnGet();
    // The rewarded video's end: a completed video grants the bundle.
    void CompleteMethod(bool completed, const std::string& advertiser);
    void GetItem();
    void CheckPastTime();
    void SetText();
    void CheckCanReceive();

    // Builds the page under the HUD's canvas (hidden) with this component on it and sets hud.mayorBonusObj;
    // also makes the scene's DailyIncomeController.
    static MayorBonus* Build(LocalMapUIViewController& hud);
};
