// The city's news ticker and notice page, driven in the city scene: lines one at a time with the
// badge of waiting lines, the pause under a page, the notice page's list and dismissal, the tutorial.
#include "support/CityMapFixture.h"

#include <functional>

#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MessageReader.h"
#include "core/events/EventManager.h"
#include "core/state/NewsQueue.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

class NewsTicker : public CityMapTest {
protected:
    // The city entered with exactly these lines waiting.
    MessageReader* EnterWithLines(const std::vector<std::string>& lines) {
        StartGame("");
        NewsQueue::Instance()->messageList = lines;
        EnterCity();
        return MessageReader::Instance();
    }
    // Runs frames until `done` holds (at most `maxSeconds`); the seconds it took.
    float SecondsUntil(const std::function<bool()>& done, float maxSeconds) {
        const int64_t frameBefore = engine::Time::frameCount;
        world->RunUntil(done, maxSeconds);
        return static_cast<float>(engine::Time::frameCount - frameBefore) / 60.0f;
    }
    static std::string Shown(MessageReader* reader) { return reader->textMessage->GetText(); }
    static std::string Badge(MessageReader* reader) { return reader->textMessageCount->GetText(); }
    static engine::GameObject* NoticePage() {
        return LocalMapUIViewController::Instance()->gameObject->FindChild("NoticePage");
    }
};

TEST_F(NewsTicker, LinesRunOneAtATimeInTheOpenBoxAndTheBoxClosesAfterTheLast) {
    MessageReader* reader = EnterWithLines({"첫째 소식", "둘째 소식", "셋째 소식"});
    ASSERT_NE(reader, nullptr);
    NewsQueue* news = NewsQueue::Instance();
    world->RunSeconds(1.5f);
    EXPECT_TRUE(reader->nowShowing);
    EXPECT_EQ(Shown(reader), "첫째 소식");
    EXPECT_EQ(news->messageList.size(), 2u);
    EXPECT_EQ(Badge(reader), "2");
    EXPECT_TRUE(reader->messageCounterCircle->ActiveSelf());
    EXPECT_EQ(news->totalMessageList.back(), "첫째 소식");
    EXPECT_NEAR(reader->textMessage->gameObject->transform.localPosition.y, kMessageShowY, 0.01f);
    EXPECT_NEAR(reader->textCanvasGroup->alpha, 1.0f, 0.05f);

    // A line takes some seven seconds (five on screen); the second runs in the box still open.
    const float first = SecondsUntil([&] { return Shown(reader) == "둘째 소식"; }, 12.0f);
    EXPECT_GT(first, 5.0f);
    EXPECT_LT(first, 7.5f);
    EXPECT_EQ(Badge(reader), "1");
    EXPECT_TRUE(reader->messageBoxGroup->ActiveSelf());
    EXPECT_GT(reader->messageBox->transform.localScale.y, 0.1f);
    SecondsUntil([&] { return Shown(reader) == "셋째 소식"; }, 12.0f);
    EXPECT_EQ(Shown(reader), "셋째 소식");
    world->RunFrames(1);
    EXPECT_FALSE(reader->messageCounterCircle->ActiveSelf());

    // After the third the box shrinks and goes.
    SecondsUntil([&] { return !reader->nowShowing; }, 12.0f);
    EXPECT_TRUE(reader->messageBoxGroup->ActiveSelf());
    world->RunSeconds(1.2f);
    EXPECT_FALSE(reader->messageBoxGroup->ActiveSelf());
    EXPECT_NEAR(reader->messageBox->transform.localScale.x, 0.01f, 1e-3f);
    EXPECT_NEAR(reader->textMessage->gameObject->transform.localPosition.y, kMessageWaitY, 1e-3f);
    EXPECT_EQ(news->totalMessageList.size(), 3u);

    // A line sent on the bus runs the same way.
    EventManager::Instance().Broadcast("addNormalMessage", std::string("넷째 소식"));
    world->RunSeconds(1.5f);
    EXPECT_EQ(Shown(reader), "넷째 소식");
    EXPECT_TRUE(reader->messageBoxGroup->ActiveSelf());
}

// Through a run of three lines, whenever the ticker's box is drawn a line is drawn in it: there is
// never an empty dark box at the top of the city (the box fits itself and closes unseen).
TEST_F(NewsTicker, TheBoxShowsOnlyWhileItHasALine) {
    MessageReader* reader = EnterWithLines({"첫째 소식", "둘째 소식", "셋째 소식"});
    ASSERT_NE(reader, nullptr);
    const engine::GameObject* group = reader->messageBoxGroup.Get();
    int framesWithALine = 0;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        world->RunFrames(1);
        bool box = false, line = false;
        for (const engine::UISystem::Element& e : engine::UISystem::Get().CollectElements()) {
            if (e.alpha <= 0.02f) continue;
            if (e.object == reader->messageBox.Get() && e.rect.width > 4.0f && e.rect.height > 4.0f) box = true;
            if (e.object == reader->textMessage->gameObject && !reader->textMessage->GetText().empty()) line = true;
        }
        if (box) {
            ASSERT_TRUE(line) << "an empty box at " << frame / 60.0f << " s, group on " << group->ActiveSelf();
        }
        if (line) ++framesWithALine;
    }
    EXPECT_GT(framesWithALine, 3 * 4 * 60) << "each of the three lines was on screen for its seconds";
    EXPECT_FALSE(reader->messageBoxGroup->ActiveSelf()) << "and the box closed after the last";
}

// A ticker switched off and on again still hears the lines sent on the bus.
TEST_F(NewsTicker, TheTickerListensAgainAfterItIsEnabledAgain) {
    MessageReader* reader = EnterWithLines({});
    ASSERT_NE(reader, nullptr);
    reader->SetEnabled(false);
    world->RunFrames(1);
    reader->SetEnabled(true);
    world->RunFrames(1);
    EventManager::Instance().Broadcast("addNormalMessage", std::string("다시 듣는 소식"));
    world->RunSeconds(1.5f);
    EXPECT_EQ(Shown(reader), "다시 듣는 소식");
    EXPECT_EQ(NewsQueue::Instance()->totalMessageList.back(), "다시 듣는 소식");
}

TEST_F(NewsTicker, APageOverTheHudHoldsTheLineOnScreenUntilThePlayerReturns) {
    MessageReader* reader = EnterWithLines({"세금 소식", "다음 소식"});
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    world->RunSeconds(2.0f);
    ASSERT_EQ(Shown(reader), "세금 소식");
    hud->TouchBtnConstPage();
    world->RunSeconds(20.0f);
    EXPECT_TRUE(reader->nowShowing);
    EXPECT_EQ(Shown(reader), "세금 소식");
    EXPECT_EQ(NewsQueue::Instance()->messageList.size(), 1u);
    hud->TouchToMain();
    // The rest of its five seconds, then its exit: far less than a whole line's time.
    const float rest = SecondsUntil([&] { return Shown(reader) == "다음 소식"; }, 12.0f);
    EXPECT_GT(rest, 2.0f);
    EXPECT_LT(rest, 6.0f);
}

TEST_F(NewsTicker, TheNoticePageListsTheWaitingLinesAndDismissesThemAll) {
    MessageReader* reader = EnterWithLines({"화면의 소식", "하나", "둘", "셋", "넷"});
    world->RunSeconds(1.5f);
    ASSERT_EQ(Shown(reader), "화면의 소식");
    EXPECT_EQ(Badge(reader), "4");
    // The badge opens the page.
    reader->messageCounterCircle->GetComponent<engine::Button>()->OnClick().Invoke();
    world->RunFrames(1);
    engine::GameObject* page = NoticePage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ActiveSelf());
    EXPECT_TRUE(GameManager::Instance()->blockCityScroll);
    engine::GameObject* list = page->FindChild("m_content");
    ASSERT_EQ(list->ChildCount(), 4u);
    EXPECT_EQ(list->Child(0)->Child(0)->GetComponent<engine::Text>()->GetText(), "하나");
    EXPECT_EQ(list->Child(3)->Child(0)->GetComponent<engine::Text>()->GetText(), "넷");

    page->FindChild("ConfirmAllMessage")->GetComponent<engine::Button>()->OnClick().Invoke();
    world->RunFrames(2);
    EXPECT_TRUE(NewsQueue::Instance()->messageList.empty());
    EXPECT_EQ(list->ChildCount(), 0u);
    EXPECT_FALSE(reader->messageCounterCircle->ActiveSelf());
    page->FindChild("ClosePage")->GetComponent<engine::Button>()->OnClick().Invoke();
    EXPECT_FALSE(page->ActiveSelf());
    EXPECT_FALSE(GameManager::Instance()->blockCityScroll);

    // Only the line already on screen finishes; the box then closes.
    world->RunSeconds(10.0f);
    EXPECT_FALSE(reader->nowShowing);
    EXPECT_FALSE(reader->messageBoxGroup->ActiveSelf());
    EXPECT_EQ(NewsQueue::Instance()->totalMessageList.back(), "화면의 소식");
}

TEST_F(NewsTicker, DuringTheTutorialNothingShowsAndLinesPileUp) {
    StartGame("");
    MainManager::Instance()->isTutorial = true;
    NewsQueue::Instance()->messageList = {"튜토리얼 중 소식"};
    EnterCity();
    MessageReader* reader = MessageReader::Instance();
    ASSERT_NE(reader, nullptr);
    EventManager::Instance().Broadcast("addNormalMessage", std::string("또 하나"));
    world->RunSeconds(3.0f);
    EXPECT_FALSE(reader->messageObj->ActiveSelf());
    EXPECT_FALSE(reader->nowShowing);
    EXPECT_EQ(NewsQueue::Instance()->messageList, (std::vector<std::string>{"튜토리얼 중 소식", "또 하나"}));
}
