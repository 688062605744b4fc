// The tax for the hours away paid at the city start (safe box, grade ratio, research line 2), its news,
// the citizens' heal packs, the safety warning, the notice at quit, and the mayor bonus page's claim.
#include "support/CityMapFixture.h"

#include <fstream>
#include <functional>

#include "city/economy/CityEconomy.h"
#include "city/growth/DailyIncomeController.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MayorBonus.h"
#include "core/events/EventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/NewsQueue.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITap.h"
#include "items/Inventory.h"

namespace {

class TaxTest : public CityMapTest {
protected:
    void SetUp() override {
        CityMapTest::SetUp();
        // The controllers read the time from the platform, so it is tied to the test's clock,
        // which the tests can move. The lambda keeps its own copy of the pointer.
        engine::Platform::Get().SetClock([c = clock] { return c->EpochSeconds(); });
    }
    // Returned by value, yet the tests write through it: the object shares its contents with
    // dataJSON, so `Record()["CASH"] = ...` changes the game's record.
    static engine::Json Record() { return GameManager::Instance()->dataJSON["ID"]; }
    // Every news line that contains `part`.
    static int NewsWith(const std::string& part) {
        int n = 0;
        // A matching line adds 1 however often the text occurs in it, so this counts lines, not
        // occurrences.
        for (const std::string& line : NewsQueue::Instance()->messageList) n += line.find(part) != std::string::npos;
        return n;
    }
    // Items of `key` held, over the whole inventory.
    static int Held(const std::string& key) {
        int count = 0;
        // A std::function because the lambda calls itself. It goes down through object members and
        // array elements alike and adds COUNT wherever KEY matches, so several stacks of one item
        // are summed.
        std::function<void(const engine::Json&)> walk = [&](const engine::Json& node) {
            if (node.IsObject() && node["KEY"].AsString() == key) count += node["COUNT"].AsInt();
            for (const auto& [name, child] : node.Items()) walk(child);
            for (const engine::Json& child : node.Elements()) walk(child);
        };
        walk(GameManager::Instance()->inventoryJSON);
        return count;
    }
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
    // A new game entered after `secondsAway`, mayor grade `grade` and build research at `buildLevel`.
    DailyIncomeController* EnterAfter(int64_t secondsAway, int grade = 0, int buildLevel = 0) {
        // The record exists only after StartGame, and the tax is worked out while the city starts,
        // so the three values have to be written between StartGame and EnterCity.
        StartGame("");
        // A negative argument stores 0, which stands for a game that has never been left.
        Record()["EXIT_TIME"] = secondsAway < 0 ? int64_t{0} : clock->EpochSeconds() - secondsAway;
        Record()["MAYOR_LEVEL"] = grade;
        Record()["RESEARCH"]["2"] = buildLevel;
        EnterCity();
        // EXPECT and not ASSERT, because a fatal gtest assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(DailyIncomeController::Instance(), nullptr);
        return DailyIncomeController::Instance();
    }
};

}  // namespace

TEST(TaxPeriods, WholeHoursAwayNeverNegative) {
    struct Case {
        int64_t exit, now;
        int periods;
    };
    for (const Case c : {Case{0, 5000000, 0}, Case{1000, 1000 + 3599, 0}, Case{1000, 1000 + 3600, 1},
                         Case{1000, 1000 + 28440, 7}, Case{9000, 1000, 0}})
        EXPECT_EQ(PeriodsAway(c.exit, c.now), c.periods) << c.exit << " " << c.now;
}

TEST_F(TaxTest, HoursAwayArePaidUpToTheSafeBoxAndTheQuitNoticeWaitsForItToFill) {
    // A notice left from the last run is cancelled when the city starts.
    ScheduleSafeboxNotice(50);
    // Grade 0 (box of 1) with build research at level 2: 3 of the 7.9 hours are paid.
    DailyIncomeController* tax = EnterAfter(static_cast<int64_t>(7.9 * 3600), 0, 2);
    // The notice scheduled before the start is gone, so a player who is back in the city is not
    // told about the old run's box.
    EXPECT_TRUE(engine::Platform::Get().notifications.Pending().empty());
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    // The box of 1 grows by the research level 2 to 3 periods. Of the 7 whole hours away, the
    // smaller number, 3, is paid.
    EXPECT_EQ(tax->bankCount, 3);
    EXPECT_EQ(tax->pastDay, 3);
    EXPECT_EQ(tax->getCashIncome, 3 * economy->dailyIncome);
    EXPECT_EQ(tax->getResearchPointIncome, 3 * economy->dailyRPIncome);
    EXPECT_EQ(NewsWith("다음과 같이 3일치 세금을 수령했습니다.\n"), 1);
    EXPECT_EQ(NewsWith("3일 동안 <color=#ffD200ff>"), 1);
    EXPECT_EQ(Record()["RESEARCH_POINT"].AsInt(), gm->nowResearchPoint);  // through the research page's "changeDay"
    EXPECT_EQ(Record()["CASH"].AsInt(), gm->nowGold);

    world->NotifyQuit();
    const auto& pending = engine::Platform::Get().notifications.Pending();
    ASSERT_EQ(pending.size(), 1u);
    // The box holds 3 periods of 3600 s, so it is full 10800 s after the quit.
    EXPECT_EQ(pending[0].fireTime, clock->EpochSeconds() + 10800);
    EXPECT_EQ(pending[0].text, "도시 금고가 가득 찼습니다. 금고에 저장되어있는 자원을 수령해주세요!");
}

// A period is paid once it is whole, whether it runs out while the city stands or across a battle
// away: the part of it spent in the city before leaving is not lost.
TEST_F(TaxTest, APeriodIsPaidOnceWholeInTheCityAndWhatWasBegunBeforeLeavingIsKept) {
    DailyIncomeController* tax = EnterAfter(1800);
    EXPECT_EQ(tax->pastDay, 0);
    GameManager* gm = GameManager::Instance();
    // The half hour away is unpaid but not lost: paidUntil lies about 1800 s in the past, and the
    // running period ends 3600 s after it.
    const int64_t periodStart = tax->paidUntil;
    // Two seconds of tolerance, because the clock also moves with the frames that run while the
    // city is entered.
    EXPECT_NEAR(static_cast<double>(periodStart), static_cast<double>(clock->EpochSeconds() - 1800), 2.0);
    // The city hall's research points are this bare city's income.
    ASSERT_GT(CityEconomy::Instance()->dailyRPIncome, 0);
    const int points = gm->nowResearchPoint;

    // In the city: nothing before the period is whole, one period when it is.
    clock->AddSeconds(static_cast<double>(periodStart + kTaxPeriodSeconds - 10 - clock->EpochSeconds()));
    // The jump was computed from the present clock, not from the entry, and ends 10 s before the
    // period does. The frames here still leave it short, so nothing may be paid.
    world->RunSeconds(0.2f);
    EXPECT_EQ(gm->nowResearchPoint, points);
    // Crosses the end of the period by about 10 s.
    clock->AddSeconds(20.0);
    world->RunSeconds(0.2f);
    EXPECT_EQ(tax->pastDay, 1);
    EXPECT_EQ(gm->nowResearchPoint, points + tax->getResearchPointIncome);
    // Moves on by exactly one period and not to the present moment, so the seconds past the end
    // already count towards the next one.
    EXPECT_EQ(tax->paidUntil, periodStart + kTaxPeriodSeconds);

    // 2000 s into the next period the city is left (the scene change stamps the exit time first) and
    // entered again: the next period still ends a whole period after the last one paid.
    clock->AddSeconds(2000.0);
    world->RunSeconds(0.2f);
    const int afterOne = gm->nowResearchPoint;
    // Has to come before the scene load: the next city start reads both the exit time and the part
    // of the period already spent.
    gm->SaveExitTime();
    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    // The scene load replaces the controller, so the old pointer must not be used after it.
    tax = DailyIncomeController::Instance();
    // The exit time itself stays the moment of leaving: the hero's and the queue's time away read it.
    EXPECT_NEAR(static_cast<double>(Record()["EXIT_TIME"].AsLong()), static_cast<double>(clock->EpochSeconds()), 2.0);
    // If the carry stayed in the record, a later start would count the same seconds a second time.
    EXPECT_EQ(Record()[kTaxCarryKey].AsInt(), 0) << "the carry is taken by the start";
    const int64_t nextStart = tax->paidUntil;
    // About 2000 s of this period passed before leaving, yet its start is still the end of the
    // last paid period. Had the period begun anew at the entry, those seconds would be missing
    // here.
    EXPECT_NEAR(static_cast<double>(nextStart), static_cast<double>(periodStart + kTaxPeriodSeconds), 2.0);
    EXPECT_EQ(gm->nowResearchPoint, afterOne);
    clock->AddSeconds(static_cast<double>(nextStart + kTaxPeriodSeconds + 5 - clock->EpochSeconds()));
    world->RunSeconds(0.2f);
    EXPECT_EQ(gm->nowResearchPoint, afterOne + tax->getResearchPointIncome);
    // Counts the periods of this controller's latest payment; the one paid before the scene load
    // is not added.
    EXPECT_EQ(tax->pastDay, 1);
    EXPECT_EQ(tax->paidUntil, nextStart + kTaxPeriodSeconds);
}

TEST_F(TaxTest, NothingIsPaidAtAFirstStartOrAfterTheClockWentBackButChangeDayIsSent) {
    // Three ways to owe nothing: -1 is the marker for an exit time of 0, -5000 puts the exit 5000
    // s into the future, and 1800 is a real absence shorter than one period.
    for (const int64_t away : {int64_t{-1}, int64_t{-5000}, int64_t{1800}}) {
        NewRun(true);
        StartGame("");
        int changeDay = 0;
        // Registered before the city is entered, because the event is sent during its start and a
        // later listener would miss it.
        EventManager::Instance().Listen("changeDay", GameManager::Instance()->gameObject,
                                        [&](const std::string&, engine::Object*, const EventParam&) { ++changeDay; });
        Record()["EXIT_TIME"] = away == -1 ? int64_t{0} : clock->EpochSeconds() - away;
        EnterCity();
        // The listener refers to changeDay, which ends with this turn of the loop, so it has to be
        // removed before that.
        EventManager::Instance().UnlistenAll(GameManager::Instance()->gameObject);
        EXPECT_EQ(DailyIncomeController::Instance()->pastDay, 0) << away;
        // Exactly one: screens that refresh on the event still get it when there is nothing to
        // pay, and do not get it twice.
        EXPECT_EQ(changeDay, 1) << away;
        EXPECT_EQ(NewsWith("세금을 수령했습니다"), 0) << away;
        EXPECT_EQ(NewsWith("회복약"), 0) << away;
    }
}

// The ratio applies to cash alone; material, crystals and research points are plain income times
// days.
TEST_F(TaxTest, CashFollowsTheGradeRatioRoundedHalfToEven) {
    DailyIncomeController* tax = EnterAfter(0);
    GameManager* gm = GameManager::Instance();
    NewsQueue* news = NewsQueue::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    struct Case {
        int grade, days, income, cash;
    };
    // Grade 1 pays 3 x 101 x 1.2 = 363.6, rounded to 364. The last two cases fix the rule for
    // halves: 5 x 1.5 = 7.5 becomes 8, but 3 x 1.5 = 4.5 becomes 4, where rounding halves up would
    // give 5.
    for (const Case c :
         {Case{1, 3, 101, 364}, Case{0, 1, 100, 100}, Case{2, 2, 101, 303}, Case{2, 1, 5, 8}, Case{2, 1, 3, 4}}) {
        Record()["MAYOR_LEVEL"] = c.grade;
        economy->dailyIncome = c.income;
        economy->dailyMatIncome = 7;
        economy->dailyCrystalIncome = 2;
        economy->dailyRPIncome = 11;
        // Taken anew for every case, since the payments add up over the loop and each check is on
        // the difference.
        const int gold = gm->nowGold, material = gm->nowMaterial, crystal = gm->nowCrystal, rp = gm->nowResearchPoint;
        tax->GetIncome(c.days);
        EXPECT_EQ(gm->nowGold - gold, c.cash) << c.grade << " " << c.income;
        EXPECT_EQ(gm->nowMaterial - material, 7 * c.days);
        EXPECT_EQ(gm->nowCrystal - crystal, 2 * c.days);
        EXPECT_EQ(gm->nowResearchPoint - rp, 11 * c.days);
        EXPECT_EQ(Record()["CASH"].AsInt(), gm->nowGold);
        EXPECT_EQ(Record()["RESEARCH_POINT"].AsInt(), gm->nowResearchPoint);
    }
    // One period's lines.
    news->messageList.clear();
    Record()["MAYOR_LEVEL"] = 0;
    economy->dailyIncome = 100;
    tax->GetIncome(1);
    ASSERT_GE(news->messageList.size(), 2u);
    EXPECT_EQ(news->messageList[0],
              "다음과 같이 세금을 수령했습니다.\n<color=#ffD200ff>100</color> 캐시, <color=#ffD200ff>7</color> 자재, "
              "<color=#ffD200ff>2</color> 크리스탈");
    // A single period has its own wording, without the number of days that the lines for several
    // periods carry.
    EXPECT_EQ(news->messageList[1], "지난 하루 동안 <color=#ffD200ff>11</color> 연구력을 확보했습니다.");

    // While the tutorial runs nothing at all happens.
    MainManager::Instance()->isTutorial = true;
    const int gold = gm->nowGold;
    tax->GetIncome(3);
    EXPECT_EQ(gm->nowGold, gold);
    MainManager::Instance()->isTutorial = false;
}

TEST_F(TaxTest, CitizensGiveHealPacksUpToTheStorageOfTheGrade) {
    DailyIncomeController* tax = EnterAfter(0);
    GameManager* gm = GameManager::Instance();
    NewsQueue* news = NewsQueue::Instance();
    struct Case {
        int grade, held, days;
        const char* heldKey;
        const char* givenKey;
        int given;
        std::string donation, storage;
    };
    // At grade 0 there is room for 10: with 9 held and 3 offered, 1 is taken and 2 are refused. At
    // grade 2 with 20 held nothing fits. The last case shows a second limit that comes before the
    // storage: 25 days offer only 10, and no storage line follows. Grade 0 gets the medium pack
    // and the others the large one, and the hint about the mayor's appointment is missing at the
    // top grade.
    const std::vector<Case> cases{
        {0, 9, 3, "restoreHPSmall", "restoreHPMedium", 1,
         "시민들이 중형 회복약 <color=#ffD200ff>3 개</color>를 후원했습니다.",
         "회복약 창고가 가득 차서 <color=#ffD200ff>1 개</color>를 받고 <color=#ffD200ff>2 개</color>를 받지 "
         "못했습니다.\n시장 임명서가 있으면 더 많은 회복약을 보관할 수 있습니다."},
        {2, 20, 1, "restoreHPSmall", "restoreHPLarge", 0,
         "시민들이 대형 회복약 <color=#ffD200ff>1 개</color>를 후원했습니다.",
         "회복약 창고가 가득 차서 <color=#ffD200ff>0 개</color>를 받고 <color=#ffD200ff>1 개</color>를 받지 "
         "못했습니다."},
        {1, 0, 4, "restoreHPSmall", "restoreHPLarge", 4,
         "시민들이 대형 회복약 <color=#ffD200ff>4 개</color>를 후원했습니다.", ""},
        {1, 0, 25, "restoreHPSmall", "restoreHPLarge", 10,
         "시민들이 대형 회복약 <color=#ffD200ff>10 개</color>를 후원했습니다.", ""},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the gifts of the one before do not take up storage.
        gm->inventoryJSON["CONSUMABLE"]["restore"] = engine::Json::Array();
        // The held packs are of a size no case gives out, so Held(givenKey) below counts the gifts
        // alone, while HeldHealpacks counts the small ones against the storage.
        for (int i = 0; i < c.held; ++i) Inventory::AddInventoryItem(c.heldKey, 1, std::nullopt, true);
        ASSERT_EQ(HeldHealpacks(), c.held);
        Record()["MAYOR_LEVEL"] = c.grade;
        news->messageList.clear();
        tax->GiveHealpack(c.days);
        EXPECT_EQ(Held(c.givenKey), c.given) << c.grade << " " << c.held;
        ASSERT_GE(news->messageList.size(), 1u);
        EXPECT_EQ(news->messageList[0], c.donation);
        // An empty `storage` means everything fitted, and then the donation is the only line.
        if (c.storage.empty()) {
            EXPECT_EQ(news->messageList.size(), 1u);
        } else {
            ASSERT_EQ(news->messageList.size(), 2u);
            EXPECT_EQ(news->messageList[1], c.storage);
        }
    }
}

TEST_F(TaxTest, LowSafetyWarnsAndRunsThePeaceLossAtEveryStart) {
    DailyIncomeController* tax = EnterAfter(0);
    CityEconomy* economy = CityEconomy::Instance();
    std::vector<std::pair<bool, int>> steps;
    // The recorder takes the place of the step that lowers the peace of the buildings, so the test
    // sees the arguments without needing any buildings.
    CityTileLists::Instance()->buildingPeaceStep = [&](bool isSatis, int days) { steps.emplace_back(isSatis, days); };
    const std::string warning =
        "도시가 안전하지 않아 치안이 안 좋아지고 있습니다.\n안전 수치를 올리기 위해 치안 활동을 해주세요.";
    struct Case {
        int supply, demand, days;
        bool warned;
    };
    // 40 of 100 warns and 50 of 100 does not, so exactly half is still enough. With no demand at
    // all there is no warning either. The first case pays 0 days and still warns, so the check
    // does not depend on a payment.
    for (const Case c :
         {Case{40, 100, 0, true}, Case{50, 100, 2, false}, Case{0, 0, 1, false}, Case{10, 100, 3, true}}) {
        economy->safetySupply = c.supply;
        economy->safetyDemand = c.demand;
        NewsQueue::Instance()->messageList.clear();
        steps.clear();
        tax->GetIncome(c.days);
        EXPECT_EQ(NewsWith(warning), c.warned ? 1 : 0) << c.supply << "/" << c.demand;
        if (c.warned) {
            ASSERT_EQ(steps.size(), 1u);
            EXPECT_EQ(steps[0], std::make_pair(false, c.days));
        } else {
            EXPECT_TRUE(steps.empty());
        }
    }
    // The hook refers to the local `steps`, so it must be gone before the test ends.
    CityTileLists::Instance()->buildingPeaceStep = nullptr;
}

// At grade 2 a tap grants the bundle directly, with no video in between.
TEST_F(TaxTest, TheBestGradeClaimsTheBonusAtOnceAndWaitsADayForTheNext) {
    EnterAfter(0, 2);
    GameManager* gm = GameManager::Instance();
    const int crystals = gm->nowCrystal;
    // Heal packs are checked as a difference from this count, so a starting stock does not matter.
    const int healpacks = Held("restoreHPLarge");
    Tap("UICanvas/uIBtnGroup/TouchBtnMayorBonusPage");
    engine::GameObject* pageObj = LocalMapUIViewController::Instance()->mayorBonusObj.Get();
    ASSERT_TRUE(pageObj->ActiveInHierarchy());
    MayorBonus* page = pageObj->GetComponent<MayorBonus>();
    // The page counts grades the other way round from the record: stored 2 is shown as "1", and
    // stored 0 as "3".
    EXPECT_EQ(page->textGrade->GetText(), "1");
    EXPECT_EQ(page->textCashRatio->GetText(), "1.5");
    EXPECT_EQ(page->textSafeboxSize->GetText(), "5");
    EXPECT_TRUE(page->isReceivable);  // never claimed yet
    EXPECT_TRUE(page->btnGet->ActiveSelf());
    EXPECT_FALSE(page->textCantReceive->gameObject->ActiveSelf());

    Tap("UICanvas/MayorBonusPage/TouchBtnGet");
    EXPECT_EQ(Held("restoreHPLarge"), healpacks + 5);
    EXPECT_EQ(Held("lottery"), 5);
    EXPECT_EQ(gm->nowCrystal, crystals + 50);
    EXPECT_EQ(Record()["CRYSTAL"].AsInt(), crystals + 50);
    EXPECT_EQ(Record()["MAYOR_BONUS"].AsLong(), clock->EpochSeconds());
    EXPECT_FALSE(page->isReceivable);
    EXPECT_FALSE(page->btnGet->ActiveSelf());
    EXPECT_TRUE(page->textCantReceive->gameObject->ActiveSelf());
    EXPECT_EQ(page->textRemainTime->GetText(), "남은 시간 : 1.00:00:00");
    world->RunSeconds(1.2f);
    // rfind from position 0 tests for a prefix. The last digit is left open, because the exact
    // second depends on how far the frames have moved the clock.
    EXPECT_EQ(page->textRemainTime->GetText().rfind("남은 시간 : 23:59:5", 0), 0u) << page->textRemainTime->GetText();

    // 86399 seconds after the claim the next one opens.
    const int64_t claimed = Record()["MAYOR_BONUS"].AsLong();
    EXPECT_EQ(MayorBonusRemaining(claimed, claimed + 86398), 1);
    EXPECT_EQ(MayorBonusRemaining(claimed, claimed + 86399), 0);
    clock->SetEpochSeconds(claimed + 86399);
    // The page stays open, so the button has to come back through its own refresh, without being
    // reopened.
    world->RunSeconds(1.2f);
    EXPECT_TRUE(page->isReceivable);
    EXPECT_TRUE(page->btnGet->ActiveSelf());
}

// Goes through the three outcomes of the button below the top grade: no network, a video broken
// off and a video seen to the end. Only the last changes crystals or items.
TEST_F(TaxTest, BelowTheBestGradeTheBonusCostsACompletedVideo) {
    EnterAfter(0, 0);
    GameManager* gm = GameManager::Instance();
    auto& platform = engine::Platform::Get();
    Tap("UICanvas/uIBtnGroup/TouchBtnMayorBonusPage");
    MayorBonus* page = LocalMapUIViewController::Instance()->mayorBonusObj->GetComponent<MayorBonus>();
    EXPECT_EQ(page->textGrade->GetText(), "3");
    EXPECT_EQ(page->textCashRatio->GetText(), "1");
    EXPECT_EQ(page->textHealpack->GetText(), "2");
    EXPECT_EQ(page->textLottery->GetText(), "0");
    EXPECT_EQ(page->textCrystal->GetText(), "10");
    const int crystals = gm->nowCrystal;
    const int healpacks = Held("restoreHPLarge");
    const int lottery = Held("lottery");

    // Offline: nothing but the network notice.
    platform.network.SetReachable(false);
    Tap("UICanvas/MayorBonusPage/TouchBtnGet");
    EXPECT_FALSE(platform.rewardedVideo.IsShowing());
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    // The notice is dismissed before the network returns, so that it does not stand in front of
    // the button for the next tap.
    PopUpController::Instance()->SelectYes();
    world->RunSeconds(0.1f);
    platform.network.SetReachable(true);

    // A video closed early grants nothing and the bonus stays claimable.
    Tap("UICanvas/MayorBonusPage/TouchBtnGet");
    ASSERT_TRUE(platform.rewardedVideo.IsShowing());
    platform.rewardedVideo.Skip();
    // Checked without running a frame, so the skip itself must have granted nothing.
    EXPECT_EQ(gm->nowCrystal, crystals);
    EXPECT_TRUE(page->isReceivable);

    // A completed one grants the grade's bundle and is logged for analytics.
    Tap("UICanvas/MayorBonusPage/TouchBtnGet");
    // One step longer than the whole video, which completes it at once, and the reward is there
    // without further frames.
    platform.rewardedVideo.Update(engine::RewardedVideo::kDefaultSeconds + 1.0f);
    EXPECT_EQ(gm->nowCrystal, crystals + 10);
    EXPECT_EQ(Held("restoreHPLarge"), healpacks + 2);
    EXPECT_EQ(Held("lottery"), lottery);
    EXPECT_FALSE(page->isReceivable);
    std::ifstream analytics(platform.analytics.File());
    const std::string log((std::istreambuf_iterator<char>(analytics)), std::istreambuf_iterator<char>());
    const size_t mayor = log.find("\"Ads_Mayor\"");
    ASSERT_NE(mayor, std::string::npos);
    // Searched from the position of "Ads_Mayor" onwards, so a completion logged before any mayor
    // video does not count.
    EXPECT_NE(log.find("\"Ads_Complete\"", mayor), std::string::npos);
}

// The grade selects a row of a table, so a stored value outside 0 to 2 is moved to the nearest
// end: -3 pays as grade 0 and 7 as grade 2.
TEST_F(TaxTest, ABrokenMayorGradeIsHeldToTheTable) {
    DailyIncomeController* tax = EnterAfter(0);
    GameManager* gm = GameManager::Instance();
    struct Case {
        int stored, grade;
        int cash;  // of an income of 10: the grade's cash ratio 1, 1.2 or 1.5
    };
    for (const Case c : {Case{-3, 0, 10}, Case{7, 2, 15}, Case{1, 1, 12}}) {
        Record()["MAYOR_LEVEL"] = c.stored;
        // Cleared for each case, otherwise the message of an earlier one would still be found for
        // the valid grade 1.
        engine::Log::Clear();
        EXPECT_EQ(MayorGrade(), c.grade) << c.stored;
        // The message appears exactly when the stored value had to be changed.
        EXPECT_EQ(engine::Log::Contains("시장 등급(MAYOR_LEVEL) 값이 잘못되었습니다"), c.stored != c.grade);
        CityEconomy::Instance()->dailyIncome = 10;
        const int gold = gm->nowGold;
        // Pays through the same limit, so 7 earns 10 x 1.5 = 15 and does not reach past the table.
        tax->GetIncome(1);
        EXPECT_EQ(gm->nowGold - gold, c.cash) << c.stored;
    }
}
