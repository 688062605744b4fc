// The city's tax: the whole hours since the player last left are paid into the city safe box (as many as
// it holds), with research points, the low-safety warning, the citizens' heal packs and the quit notice.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// Tables by mayor grade ("MAYOR_LEVEL" 0 to 2, 2 the best).
inline constexpr int kMayorGradeCount = 3;
inline constexpr std::array<int, kMayorGradeCount> kSafeboxSize{1, 3, 5};           // periods the safe box holds
inline constexpr std::array<float, kMayorGradeCount> kCashRatio{1.0f, 1.2f, 1.5f};  // tax cash multiplier
inline constexpr std::array<int, kMayorGradeCount> kHealpackLimit{10, 10, 20};      // heal items kept at most
// Seconds of one tax period: one real hour, a game day.
inline constexpr int kTaxPeriodSeconds = 3600;
// The delay after the city start before the tax is paid, so the city's figures are computed first.
inline constexpr float kTaxDelaySeconds = 0.15f;
// The player record's seconds of a tax period run in the city before it was last left (0 to a period
// less one); absent in older saves, read as 0.
inline constexpr const char* kTaxCarryKey = "TAX_CARRY";
// The id of the safe-box-full notification when the scene has no NoticeController.
inline constexpr int kSafeboxNoticeId = 1;

// "MAYOR_LEVEL" of the player record held to 0..2 (a broken value is logged).
int MayorGrade();
// Whole periods between exit and now (0 for an exit of 0, or one in the future).
int PeriodsAway(int64_t exitTime, int64_t now);
// The number of heal items held: the "COUNT" of every "CONSUMABLE"."restore" record.
int HeldHealpacks();
// Schedules the safe-box-full notification `seconds` from now (through the scene's NoticeController).
void ScheduleSafeboxNotice(int64_t seconds);

class DailyIncomeController : public engine::Component, public engine::Singleton<DailyIncomeController> {
public:
    int bankCount = 1;  // periods the safe box holds
    // The last payment, for its news lines.
    int pastDay = 0;
    int getCashIncome = 0;
    int getMatIncome = 0;
    int getCrystalIncome = 0;
    int getResearchPointIncome = 0;
    // The clock's seconds up to which the periods are done (paid, or past what the safe box held); 0
    // before the city's start has paid.
    int64_t paidUntil = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // Pays the periods since "EXIT_TIME", as many as the safe box holds.
    void GetDailyIncomePast();
    // Pays `days` periods: money, research points ("changeDay"), the safety warning, the news, heal packs.
    void GetIncome(int days);
    void AddMessage();
    void GiveHealpack(int days);

private:
    engine::Routine PayAfterStart();
    engine::Routine PayAtDayEnd();
};
