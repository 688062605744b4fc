// The research page in the city scene: button prices and names by level, a research started through the
// page and completed by the clock, the effects of each line, and a research that fell due while away.
#include "support/CityMapFixture.h"

#include "core/state/ResearchLevel.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/ResearchPage.h"
#include "core/events/EventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/NewsQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "support/TempDirTest.h"

namespace {

class ResearchTest : public CityMapTest {
protected:
    ResearchPage* EnterWithPage() {
        EnterCity();
        ResearchPage* page = ResearchPage::Instance();
        EXPECT_NE(page, nullptr);
        return page;
    }
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }
    static engine::Json Research() { return GameManager::Instance()->dataJSON["ID"]["RESEARCH"]; }
    static std::string Label(ResearchPage* page, int order, size_t child) {
        return page->btnObjectArr[order]->Child(child)->GetComponent<engine::Text>()->GetText();
    }
    static bool Interactable(ResearchPage* page, int order) {
        return page->btnObjectArr[order]->GetComponent<engine::Button>()->interactable;
    }
    static float Alpha(ResearchPage* page, int order) {
        return page->btnObjectArr[order]->GetComponent<engine::CanvasGroup>()->alpha;
    }
    // Puts a running research of `order` with `remain` seconds left into the record.
    static void SetRunning(int order, int remain) {
        engine::Json research = Research();
        research["NOW_RESEARCH"] = order;
        research["NOW_RESEARCH_NAME"] = GameManager::Instance()->researchData[order + 1][1];
        research["REMAIN_TIME"] = remain;
    }
};

}  // namespace

using ResearchText = QuietLogTest;

TEST_F(ResearchText, RomanNumeralsAndTimeLabels) {
    struct RomanCase {
        int number;
        const char* roman;
    };
    for (const RomanCase c :
         {RomanCase{0, ""}, RomanCase{1, "I"}, RomanCase{3, "III"}, RomanCase{4, "IV"}, RomanCase{5, "V"},
          RomanCase{9, "IX"}, RomanCase{14, "XIV"}, RomanCase{1994, "MCMXCIV"}, RomanCase{3999, "MMMCMXCIX"}})
        EXPECT_EQ(ToRoman(c.number), c.roman) << c.number;
    engine::Log::Clear();
    EXPECT_EQ(ToRoman(4000), "");
    EXPECT_EQ(ToRoman(-1), "");
    EXPECT_TRUE(engine::Log::Contains("insert value betwheen 1 and 3999"));
    struct TimeCase {
        int seconds;
        const char* text;
    };
    for (const TimeCase c : {TimeCase{1000, "00:16:40"}, TimeCase{1200, "00:20:00"}, TimeCase{93600, "1.02:00:00"},
                             TimeCase{0, "00:00:00"}})
        EXPECT_EQ(ResearchTimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(ResearchTest, ButtonsShowNameNumeralPriceAndStateByLevel) {
    ResearchPage* page = EnterWithPage();
    GameManager* gm = GameManager::Instance();
    auto& rows = gm->researchData;
    // Line 2 made a line of maximum 8, line 6 one of maximum 3 (complete from the first refresh).
    rows[2][3] = "8";
    rows[2][4] = "50";
    rows[6][3] = "3";
    gm->nowResearchPoint = 10000;
    struct Case {
        int line, level;
        std::string name, price;
        bool open;
        int storedAfter;
    };
    const std::vector<Case> cases{
        {1, 2, rows[1][1] + " III", rows[1][6], true, 2},  // maximum 5 at level 2: price of level 3
        {1, 5, rows[1][1] + " V", "", false, 5},           // maximum 5 reached
        {1, 7, rows[1][1] + " V", "", false, 5},           // stored above the maximum: written back
        {2, 3, rows[2][1], "350", true, 3},                // maximum 8 at level 3: 50 + 300
        {2, 8, rows[2][1] + " V", "", false, 8},           // maximum 8 reached
        {6, 0, rows[6][1] + " V", "", false, 3},           // maximum 3: complete at once
        {10, 4, rows[10][1], rows[10][4], true, 4},        // maximum 0: offered for ever
    };
    for (const Case& c : cases) {
        Research()[std::to_string(c.line)] = c.level;
        page->SetBtnText();
        const int order = c.line - 1;
        EXPECT_EQ(Label(page, order, 1), c.name) << c.line << " " << c.level;
        EXPECT_EQ(Label(page, order, 3), c.price) << c.line << " " << c.level;
        EXPECT_EQ(Interactable(page, order), c.open) << c.line << " " << c.level;
        EXPECT_FLOAT_EQ(Alpha(page, order), c.open ? 1.0f : 0.8f);
        EXPECT_EQ(Research()[std::to_string(c.line)].AsInt(), c.storedAfter) << c.line << " " << c.level;
    }
    // "{0}" of a description is a line break.
    EXPECT_EQ(Label(page, 0, 2).find("{0}"), std::string::npos);
    EXPECT_NE(Label(page, 0, 2).find('\n'), std::string::npos);

    // Too few points, or a research running, disable an open line.
    Research()["1"] = 0;
    gm->nowResearchPoint = 99;
    page->SetBtnText();
    EXPECT_FALSE(Interactable(page, 0));
    gm->nowResearchPoint = 10000;
    SetRunning(3, 100);
    page->SetBtnText();
    for (int order = 0; order < kResearchLineCount; ++order) EXPECT_FALSE(Interactable(page, order)) << order;
}

TEST_F(ResearchTest, AResearchStartedOnThePageCompletesByTheClock) {
    StartGame("");
    StartClock();
    ResearchPage* page = EnterWithPage();
    GameManager* gm = GameManager::Instance();
    gm->nowResearchPoint = 1000;
    page->SetBtnText();

    Tap("UICanvas/uIBtnGroup/TouchBtnResearchPage");
    ASSERT_TRUE(page->researchPageObj->ActiveInHierarchy());
    Tap("UICanvas/ResearchPage/TouchBtn1");
    const PopUpController::Popup* question = PopUpController::Instance()->Top();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->message, "<color=#ffD200ff>" + gm->researchData[2][1] + " I</color>\n연구하시겠습니까?");
    PopUpController::Instance()->SelectYes();
    world->RunFrames(2);

    const int price = std::stoi(gm->researchData[2][4]);
    EXPECT_EQ(gm->nowResearchPoint, 1000 - price);
    EXPECT_EQ(gm->dataJSON["ID"]["RESEARCH_POINT"].AsInt(), 1000 - price);
    EXPECT_EQ(Research()["NOW_RESEARCH"].AsInt(), 1);
    EXPECT_EQ(Research()["NOW_RESEARCH_NAME"].AsString(), gm->researchData[2][1]);
    EXPECT_NEAR(Research()["REMAIN_TIME"].AsInt(), 4 * price, 1);
    EXPECT_TRUE(TimeController::Instance()->nowResearch);
    EXPECT_TRUE(page->nowResearchObj->ActiveSelf());
    for (int order = 0; order < kResearchLineCount; ++order) EXPECT_FALSE(Interactable(page, order)) << order;
    // A second start while one runs is refused.
    page->selectedBtnNum = 0;
    page->Research();
    EXPECT_EQ(Research()["NOW_RESEARCH"].AsInt(), 1);
    EXPECT_EQ(gm->nowResearchPoint, 1000 - price);

    // The clock counts it down and shows the time left; at zero the line rises and the page says so.
    Research()["REMAIN_TIME"] = 3;
    world->RunSeconds(1.5f);
    EXPECT_EQ(page->textRemainTime->GetText(), "00:00:02");
    world->RunSeconds(3.0f);
    EXPECT_EQ(Research()["2"].AsInt(), 1);
    EXPECT_TRUE(Research()["NOW_RESEARCH"].IsNull());
    EXPECT_TRUE(Research()["NOW_RESEARCH"].Exists());  // kept, so the levels keep their positions
    EXPECT_TRUE(Research()["REMAIN_TIME"].IsNull());
    EXPECT_FALSE(TimeController::Instance()->nowResearch);
    EXPECT_FALSE(page->nowResearchObj->ActiveSelf());
    const PopUpController::Popup* done = PopUpController::Instance()->Top();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->message, "<color=#ffD200ff>" + gm->researchData[2][1] + "</color> 연구가 완료되었습니다.");
    EXPECT_EQ(NewsQueue::Instance()->messageList.back(),
              "<color=#ffD200ff>" + gm->researchData[2][1] + "</color> 연구가\n완료되었습니다.");
    EXPECT_EQ(Label(page, 1, 1), gm->researchData[2][1] + " II");
    EXPECT_TRUE(Interactable(page, 0));
}

TEST_F(ResearchTest, CompletionEffectsByLine) {
    ResearchPage* page = EnterWithPage();
    GameManager* gm = GameManager::Instance();
    BuildingUnlockOffers* bc = BuildingUnlockOffers::Instance();

    // Residential design: one offered house joins "CONSTRUCTABLE" and the news; the level stays 0 (maximum 0).
    ASSERT_FALSE(bc->unlockableResiBuildingList.empty());
    const std::vector<std::string> offers = bc->unlockableResiBuildingList;
    const std::string before = gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString();
    SetRunning(2, 0);
    page->ResearchComplete();
    const std::string after = gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString();
    ASSERT_GT(after.size(), before.size());
    const std::string unlocked = after.substr(before.size() + 1);
    EXPECT_NE(std::find(offers.begin(), offers.end(), unlocked), offers.end());
    EXPECT_EQ(std::find(bc->unlockableResiBuildingList.begin(), bc->unlockableResiBuildingList.end(), unlocked),
              bc->unlockableResiBuildingList.end());
    EXPECT_EQ(NewsQueue::Instance()->messageList.back(),
              "이제 <color=#ffD200ff>" + BuildingCatalogue::Instance()->ConvertBuildingKeyToName(unlocked) +
                  "</color> 건설이 가능합니다.");
    EXPECT_EQ(Research()["3"].AsInt(), 0);

    // Crystal exploration: 10 crystals, written into the record, at every completion.
    const int crystals = gm->nowCrystal;
    for (int i = 0; i < 2; ++i) {
        SetRunning(9, 0);
        page->ResearchComplete();
    }
    EXPECT_EQ(gm->nowCrystal, crystals + 20);
    EXPECT_EQ(gm->dataJSON["ID"]["CRYSTAL"].AsInt(), crystals + 20);

    // Line 6 at its maximum stays there; a completion of a line with no effect only raises it.
    Research()["6"] = 5;
    SetRunning(5, 0);
    page->ResearchComplete();
    EXPECT_EQ(Research()["6"].AsInt(), 5);
    SetRunning(8, 0);
    page->ResearchComplete();
    EXPECT_EQ(Research()["9"].AsInt(), 1);

    // An unlock line whose offers ran out: nothing drawn, no price shown, not offered.
    bc->unlockableCommBuildingList.clear();
    gm->nowResearchPoint = 10000;
    const std::string constructable = gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString();
    SetRunning(3, 0);
    page->ResearchComplete();
    bc->unlockableCommBuildingList.clear();
    page->SetBtnText();
    EXPECT_EQ(gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString(), constructable);
    EXPECT_EQ(Label(page, 3, 3), "");
    EXPECT_FALSE(Interactable(page, 3));
    EXPECT_TRUE(Interactable(page, 2));

    // A completion with none running (a late second event) changes nothing.
    const std::string record = Research().Dump();
    page->ResearchComplete();
    EXPECT_EQ(Research().Dump(), record);
}

TEST_F(ResearchTest, AResearchDueAtTheCityStartCompletesWithoutAPopup) {
    StartGame("");
    SetRunning(0, 0);
    EnterWithPage();
    EXPECT_EQ(Research()["1"].AsInt(), 1);
    EXPECT_TRUE(Research()["NOW_RESEARCH"].IsNull());
    EXPECT_EQ(PopUpController::Instance()->Top(), nullptr);
}

TEST_F(ResearchTest, ARunningResearchIsMarkedAtTheStartAndChangeDayWritesThePoints) {
    StartGame("");
    SetRunning(4, 1200);
    ResearchPage* page = EnterWithPage();
    EXPECT_TRUE(page->nowResearchObj->ActiveSelf());
    EXPECT_EQ(page->textRemainTime->GetText(), "00:20:00");
    GameManager::Instance()->nowResearchPoint = 4321;
    EventManager::Instance().Broadcast("changeDay");
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["RESEARCH_POINT"].AsInt(), 4321);
    EXPECT_EQ(page->textRP->GetText(), "4321");
}

TEST_F(ResearchTest, ARecordOutOfOrderIsPutBackSoPositionsMatchTheLines) {
    StartGame("");
    engine::Json research = Research();
    research = engine::Json::Object();
    research["REMAIN_TIME"] = 0;
    for (int line = 10; line >= 1; --line) research[std::to_string(line)] = line == 2 ? 4 : 0;
    EnterWithPage();
    EXPECT_EQ(Research().Keys().front(), "1");
    EXPECT_EQ(ResearchLevelAt(Research(), 1), 4);
    EXPECT_TRUE(Research().Has("NOW_RESEARCH"));
}

TEST_F(ResearchTest, AShortOrBrokenTableLeavesItsMissingLinesClosed) {
    StartGame("");
    GameManager* gm = GameManager::Instance();
    gm->researchData.resize(4);       // the header and three lines
    gm->researchData[2][4] = "비쌈";  // a price that is no number
    gm->nowResearchPoint = 10000;
    engine::Log::Clear();
    ResearchPage* page = EnterWithPage();
    EXPECT_TRUE(engine::Log::Contains("연구 표(dataCSV/researchList)에 연구 10줄이 없습니다"));
    EXPECT_TRUE(Interactable(page, 0));
    for (int order = 3; order < kResearchLineCount; ++order) {
        EXPECT_FALSE(Interactable(page, order)) << order;
        EXPECT_EQ(Label(page, order, 1), "") << order;
    }
    EXPECT_EQ(page->price[1], 0);
    // A stray start of a missing line does nothing.
    page->selectedBtnNum = 6;
    page->Research();
    EXPECT_TRUE(Research()["NOW_RESEARCH"].IsNull());
    EXPECT_EQ(gm->nowResearchPoint, 10000);
}
