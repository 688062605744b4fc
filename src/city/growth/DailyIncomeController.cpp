// The city's tax for the hours away, paid 0.15 s after the city starts, and the safe-box notice at quit.
#include "city/growth/DailyIncomeController.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "city/economy/CityEconomy.h"
#include "city/map/CityTileLists.h"
#include "core/clock/TimeController.h"
#include "core/events/EventManager.h"
#include "core/save/SaveDataController.h"
#include "core/services/NoticeController.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "core/state/ResearchLevel.h"
#include "core/tables/GameText.h"
#include "core/tables/ResearchLevels.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"
#include "items/Inventory.h"

namespace {

// Opens a colour span; each text that uses it must close the span with "</color>".
constexpr const char* kHighlight = "<color=#ffD200ff>";

void AddNews(const std::string& line) {
    if (NewsQueue* news = NewsQueue::Instance()) news->messageList.push_back(line);
}

}  // namespace

// The result is always 0 to 2, so callers index the grade tables without a check of their own. A
// stored 5 gives 2, a stored -1 gives 0, and no GameManager gives 0.
int MayorGrade() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return 0;
    const int grade = gm->dataJSON["ID"]["MAYOR_LEVEL"].AsInt();
    if (grade < 0 || grade >= kMayorGradeCount) {
        engine::Log::Warning(fmt::format("시장 등급(MAYOR_LEVEL) 값이 잘못되었습니다: {}", grade));
        return std::clamp(grade, 0, kMayorGradeCount - 1);
    }
    return grade;
}

int PeriodsAway(int64_t exitTime, int64_t now) {
    if (exitTime == 0) exitTime = now;
    // The cast to int drops the unfinished period: 9000 seconds away is 2.5 periods and counts as
    // 2. A clock set back gives a negative number, which is raised to 0.
    const float hours = static_cast<float>(now - exitTime) / static_cast<float>(kTaxPeriodSeconds);
    return std::max(static_cast<int>(hours), 0);
}

int HeldHealpacks() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return 0;
    int held = 0;
    // A negative COUNT is taken as 0, so one broken record cannot hide items held in another.
    for (const engine::Json& record : gm->inventoryJSON["CONSUMABLE"]["restore"].Elements())
        held += std::max(record["COUNT"].AsInt(), 0);
    return held;
}

void ScheduleSafeboxNotice(int64_t seconds) {
    if (NoticeController* notice = NoticeController::Instance()) notice->SetNotice(seconds);
    else engine::Platform::Get().notifications.Schedule(kVaultNoticeTitle, kVaultNoticeBody, seconds, kSafeboxNoticeId);
}

void DailyIncomeController::Awake() { ClaimFirst(this); }

void DailyIncomeController::OnDestroy() {
    // Leaving the city (for a battle, say) keeps the part of the period run in it, so the next start
    // counts it with the time away and a player who often leaves still fills whole periods.
    if (GameManager* gm = GameManager::Instance(); gm && paidUntil > 0 && Instance() == this)
        gm->dataJSON["ID"][kTaxCarryKey] =
            std::clamp<int64_t>(engine::Clock::Current().EpochSeconds() - paidUntil, 0, kTaxPeriodSeconds - 1);
    // The release comes last because the carry above is stored only while this object is still the
    // registered instance.
    ReleaseInstance(this);
}

// Old notices are cancelled since the player is back. The two routines then run side by side: the
// first pays for the time away and sets paidUntil, on which the second relies to time its
// payments.
void DailyIncomeController::Start() {
    if (NoticeController* notice = NoticeController::Instance()) notice->CancelAllLocalNotifications();
    else engine::Platform::Get().notifications.CancelAll();
    StartRoutine(PayAfterStart());
    StartRoutine(PayAtDayEnd());
}

void DailyIncomeController::OnApplicationQuit() {
    // The safe box is full after as many periods as it holds, so a bankCount of 3 schedules the
    // notice 10800 seconds ahead.
    ScheduleSafeboxNotice(static_cast<int64_t>(bankCount) * kTaxPeriodSeconds);
}

engine::Routine DailyIncomeController::PayAfterStart() {
    co_await engine::Wait(kTaxDelaySeconds);
    GetDailyIncomePast();
}

// One period at each end of a game day while the city runs: a whole period after the last one paid
// (or the clock's own day-end report).
engine::Routine DailyIncomeController::PayAtDayEnd() {
    for (;;) {
        // Until the payment at the start has set paidUntil, only the clock's report can end this
        // wait.
        co_await engine::WaitUntil([this] {
            const bool reported = TimeController::Instance() && TimeController::Instance()->isGetDailyIncome;
            return reported || (paidUntil > 0 && engine::Clock::Current().EpochSeconds() >= paidUntil + kTaxPeriodSeconds);
        });
        // The flag is cleared before paying; left set, it would end the next wait at once and pay
        // again.
        if (TimeController::Instance()) TimeController::Instance()->isGetDailyIncome = false;
        // Advancing by a whole period, not to the present, keeps the seconds by which a frame was
        // late: with 1000 paid and the clock at 4605, the next period runs from 4600. If the
        // clock's report comes early, at 3000, the limit holds paidUntil to 3000.
        if (paidUntil > 0) paidUntil = std::min(paidUntil + kTaxPeriodSeconds, engine::Clock::Current().EpochSeconds());
        GetIncome(1);
    }
}

// Finds the whole periods since the last exit, moves paidUntil past all of them and pays only what
// the safe box holds. Periods beyond that are lost, not kept for later.
void DailyIncomeController::GetDailyIncomePast() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const int64_t now = engine::Clock::Current().EpochSeconds();
    engine::Json record = gm->dataJSON["ID"];
    const int64_t exitTime = record["EXIT_TIME"].AsLong();
    // The part of a period run in the city before the last exit counts with the time away.
    const int64_t carry = exitTime == 0 ? 0 : std::clamp<int64_t>(record[kTaxCarryKey].AsLong(), 0, kTaxPeriodSeconds - 1);
    // The carry is used up once read, so the same part of a period cannot be counted at two
    // starts.
    if (record.Has(kTaxCarryKey)) record[kTaxCarryKey] = 0;
    // The carry moves the exit back in time. With an exit at 10000, a carry of 1500 and now at
    // 16000, 7500 seconds make 2 periods; paidUntil becomes 8500 + 7200 = 15700, and the remaining
    // 300 seconds count toward the next period.
    const int hours = PeriodsAway(exitTime - carry, now);
    bankCount =
        kSafeboxSize[MayorGrade()] + ResearchLevelAt(record["RESEARCH"], kBuildTimeResearchPosition);
    // The next period ends a whole period after the last whole one (never later than now: a clock
    // that went back starts afresh).
    paidUntil = exitTime == 0 ? now : std::min(exitTime - carry + static_cast<int64_t>(hours) * kTaxPeriodSeconds, now);
    GetIncome(std::min(bankCount, hours));
}

// Both the time away and each day end are paid here. A call with 0 days adds no money but still
// sends the broadcasts and checks the city's safety.
void DailyIncomeController::GetIncome(int days) {
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    if (!gm || !economy) return;
    // Nothing is paid during the tutorial. The callers have moved paidUntil on already, so those
    // periods are not made up afterwards.
    if (MainManager::Instance() && MainManager::Instance()->isTutorial) return;
    days = std::max(days, 0);
    const int grade = MayorGrade();
    pastDay = days;
    // Only the cash is scaled by the mayor grade. Two periods of 105 at grade 1 give 1.2 * 210 =
    // 252.
    getCashIncome = RoundHalfEven(kCashRatio[grade] * static_cast<float>(days * economy->dailyIncome));
    getMatIncome = days * economy->dailyMatIncome;
    getCrystalIncome = days * economy->dailyCrystalIncome;
    getResearchPointIncome = days * economy->dailyRPIncome;

    gm->nowGold += getCashIncome;
    gm->nowMaterial += getMatIncome;
    gm->nowCrystal += getCrystalIncome;
    engine::Json record = gm->dataJSON["ID"];
    // The record is brought up to date before "getMoney" goes out, so a listener finds the same
    // amounts in the record and in the GameManager.
    record["CASH"] = gm->nowGold;
    record["MATERIAL"] = gm->nowMaterial;
    record["CRYSTAL"] = gm->nowCrystal;
    EventManager::Instance().Broadcast("getMoney");  // the HUD shows the currencies anew
    gm->nowResearchPoint += getResearchPointIncome;
    EventManager::Instance().Broadcast("changeDay");

    // A demand of 0 raises no warning and is tested first to avoid dividing by it. The casts keep
    // the fraction: a supply of 3 for a demand of 10 is 0.3 and warns, while 5 for 10 is exactly
    // 0.5 and does not.
    if (economy->safetyDemand != 0 &&
        static_cast<float>(economy->safetySupply) / static_cast<float>(economy->safetyDemand) < 0.5f) {
        AddNews(WithLineBreaks(
            "도시가 안전하지 않아 치안이 안 좋아지고 있습니다.{0}안전 수치를 올리기 위해 치안 활동을 해주세요."));
        if (CityTileLists::Instance()) CityTileLists::Instance()->ChangeAllBuildingPeace(false, days);
    }
    if (days > 0) AddMessage();
    GiveHealpack(days);
}

// Builds its two news lines from the stored figures of the last payment, so GetIncome must fill
// those fields first. The "{0}" marks are resolved by WithLineBreaks.
void DailyIncomeController::AddMessage() {
    const int n = pastDay;
    std::string first = n > 1 ? "다음과 같이 " + std::to_string(n) + "일치 세금을 수령했습니다.{0}"
                              : std::string("다음과 같이 세금을 수령했습니다.{0}");
    first += std::string(kHighlight) + std::to_string(getCashIncome) + "</color> 캐시";
    first += ", " + std::string(kHighlight) + std::to_string(getMatIncome) + "</color> 자재";
    first += ", " + std::string(kHighlight) + std::to_string(getCrystalIncome) + "</color> 크리스탈";
    AddNews(WithLineBreaks(first));
    std::string second =
        n > 1 ? std::to_string(n) + "일 동안 " + kHighlight : std::string("지난 하루 동안 ") + kHighlight;
    second += std::to_string(getResearchPointIncome) + "</color> 연구력을 확보했습니다.";
    AddNews(WithLineBreaks(second));
}

// One pack is offered per period, up to the grade's limit, and only what fits beside the packs
// held is given. At grade 0 with 9 held and 3 days, 3 are offered, there is room for 1, and 2 are
// refused.
void DailyIncomeController::GiveHealpack(int days) {
    const int grade = MayorGrade();
    const int limit = kHealpackLimit[grade];
    const int held = HeldHealpacks();
    const int offered = std::clamp(days, 0, limit);
    // Holding more than the limit gives a negative difference, which counts as no room.
    const int room = std::clamp(limit - held, 0, limit);
    const int given = std::clamp(days, 0, room);
    const int refused = std::clamp(offered - given, 0, limit);
    if (offered < 1) return;
    const bool medium = grade == 0;
    for (int i = 0; i < given; ++i)
        Inventory::AddInventoryItem(medium ? "restoreHPMedium" : "restoreHPLarge", medium ? 2 : 3, std::nullopt, true);
    // This line names the number offered, not the number received; the line below it tells the
    // difference when some did not fit.
    AddNews(std::string("시민들이 ") + (medium ? "중형" : "대형") + " 회복약 " + kHighlight + std::to_string(offered) +
            " 개</color>를 후원했습니다.");
    if (refused >= 1) {
        std::string line = std::string("회복약 창고가 가득 차서 ") + kHighlight + std::to_string(given) +
                           " 개</color>를 받고 " + kHighlight + std::to_string(refused) +
                           " 개</color>를 받지 못했습니다.";
        // The hint is left out at grade 2, the highest, where no better limit can be reached.
        if (grade < 2) line += "{0}시장 임명서가 있으면 더 많은 회복약을 보관할 수 있습니다.";
        AddNews(WithLineBreaks(line));
    }
}
