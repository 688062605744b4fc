// The game clock: shown time, the hourly step and its broadcasts, the one-second step, time away.
#include "city/economy/CityEconomy.h"
#include "core/clock/TimeController2.h"
#include "core/events/EventManager.h"
#include "core/state/NewsQueue.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "support/GameTestWorld.h"

namespace {
struct Listener : engine::Component {};
constexpr int64_t kMinute = 60;
}  // namespace

TEST(GameClockFace, ShownTimeAndHalfOfDayByRealMinute) {
    struct Case {
        double secondsInHour;
        int hour, minute;
        bool am;
    };
    for (const Case& c : std::vector<Case>{{0, 6, 0, true},
                                           {15 * 60, 12, 0, false},
                                           {30 * 60, 6, 0, false},
                                           {45 * 60, 0, 0, true},
                                           {59 * 60 + 59, 6, 0, true},   // game 05:59:36 rounds up to 6:00
                                           {1049.1667, 1, 0, false}}) {  // game 12:59:40 shows 1:00, not 13:00
        float t = TimeController::DayPosition(static_cast<int64_t>(c.secondsInHour * 1000.0));
        int hour, minute;
        bool am;
        TimeController::ShownClock(t, hour, minute, am);
        EXPECT_EQ(hour, c.hour) << c.secondsInHour;
        EXPECT_EQ(minute, c.minute) << c.secondsInHour;
        EXPECT_EQ(am, c.am) << c.secondsInHour;
    }
}

using GameClock = GameTestWorld;

TEST_F(GameClock, TwentyFourHourlyStepsInARealHourNoneOnTheFirstFrameAndInOrder) {
    StartGame("");
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    std::vector<std::string> order;
    int changeTime = 0;
    EventManager& bus = EventManager::Instance();
    bus.Listen("checkEvent", listener,
               [&](const std::string&, engine::Object*, const EventParam& p) { order.push_back(EventParamString(p)); });
    bus.Listen("changeTime", listener, [&](const std::string&, engine::Object*, const EventParam&) {
        order.push_back("changeTime");
        ++changeTime;
    });
    StartClock();
    world->Step(0.25f);
    EXPECT_EQ(changeTime, 0);
    world->RunSeconds(3600.0f, 0.25f);
    EXPECT_EQ(changeTime, 24);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "safety");
    EXPECT_EQ(order[1], "population");
    EXPECT_EQ(order[2], "changeTime");
    EXPECT_GE(CityEconomy::Instance()->currentCityPopulation, 0);
    EXPECT_LE(CityEconomy::Instance()->currentCityPopulation, CityEconomy::Instance()->cityPopulation);
    bus.UnlistenAll(listener);
}

// The time away at the clock's first frame: the queue counts it, never below 0; the hero's recovery
// counts it along with a running research only.
TEST_F(GameClock, TimeAwayIsAppliedAtTheFirstFrameNeverNegative) {
    struct Case {
        int64_t exitOffset;  // exit time relative to now; 0 means no exit time
        bool research;       // a research runs, with 1000 seconds left
        int queueTime, expectedTime;
        int recover, expectedRecover;
        int expectedResearch;
    };
    for (const Case& c : std::vector<Case>{{-7200, true, 300, 0, 1800, 0, -6200},
                                           {-100, true, 300, 200, 1800, 1700, 900},
                                           {-100, false, 300, 200, 1800, 1800, 1000},
                                           {-7200, false, 300, 0, 1800, 1800, 1000},
                                           {0, true, 300, 300, 1800, 1800, 1000},
                                           {+5000, true, 300, 300, 1800, 1800, 1000}}) {  // clock set back
        NewRun(true);
        engine::Json doc = engine::Json::Object();
        doc["CharacterData"] = SaveDataController::LoadJSONFromResources("CharacterData");
        if (c.exitOffset != 0) doc["CharacterData"]["ID"]["EXIT_TIME"] = clock->EpochSeconds() + c.exitOffset;
        doc["CharacterData"]["ID"]["CHARACTER"]["MainCharacter"]["RECOVER_TIME"] = c.recover;
        engine::Json research = doc["CharacterData"]["ID"]["RESEARCH"];
        if (c.research) {
            research["NOW_RESEARCH"] = 1;
            research["NOW_RESEARCH_NAME"] = "건설 기술 향상";
        }
        research["REMAIN_TIME"] = 1000;
        doc["BuildQueue"]["BUILDQUEUE"].Add(engine::Json::Object());
        doc["BuildQueue"]["BUILDQUEUE"][0]["KEY"] = "r1_0";
        doc["BuildQueue"]["BUILDQUEUE"][0]["TIME"] = c.queueTime;
        GameManager* gm = StartGame(doc.Dump());
        TimeController* tc = StartClock();
        world->Step(1.0f / 60);
        const std::string what = std::to_string(c.exitOffset) + (c.research ? " with research" : "");
        EXPECT_EQ(gm->buildQueue["BUILDQUEUE"][0]["TIME"].AsInt(), c.expectedTime) << what;
        EXPECT_EQ(gm->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["RECOVER_TIME"].AsInt(), c.expectedRecover) << what;
        EXPECT_EQ(gm->dataJSON["ID"]["RESEARCH"]["REMAIN_TIME"].AsInt(), c.expectedResearch) << what;
        EXPECT_EQ(tc->nowResearch, c.research) << what;
    }
}

TEST_F(GameClock, TimeAwayInTheBackgroundIsAppliedOnResumeButNotInTheTutorial) {
    for (bool tutorial : {false, true}) {
        NewRun(true);
        GameManager* gm = StartGame("");
        TimeController* tc = StartClock();
        world->Step(1.0f / 60);
        gm->buildQueue["BUILDQUEUE"].Add(engine::Json::Object());
        gm->buildQueue["BUILDQUEUE"][0]["TIME"] = 600;
        // After a pause the hero's recovery counts the time away though no research runs.
        gm->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["RECOVER_TIME"] = 1800;
        MainManager::Instance()->isTutorial = tutorial;
        world->SetApplicationPaused(true);
        EXPECT_EQ(gm->dataJSON["ID"]["EXIT_TIME"].AsLong(), clock->EpochSeconds());
        EXPECT_TRUE(tc->bPaused);
        clock->AddSeconds(10 * kMinute);
        world->SetApplicationPaused(false);
        EXPECT_EQ(tc->pastSecond, 10 * kMinute);
        EXPECT_EQ(gm->buildQueue["BUILDQUEUE"][0]["TIME"].AsInt(), tutorial ? 600 : 0) << tutorial;
        EXPECT_EQ(gm->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["RECOVER_TIME"].AsInt(), tutorial ? 1800 : 1200)
            << tutorial;
    }
}

TEST_F(GameClock, ResearchCountsDownAndCompletesWithItsNewsLine) {
    GameManager* gm = StartGame("");
    TimeController* tc = StartClock();
    world->Step(1.0f / 60);
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    std::vector<std::string> heard;
    EventManager& bus = EventManager::Instance();
    bus.Listen("changeResearchTime", listener, [&](const std::string& id, engine::Object*, const EventParam& p) {
        heard.push_back(id + std::to_string(EventParamInt(p)));
    });
    bus.Listen("researchComplete", listener, [&](const std::string& id, engine::Object*, const EventParam&) {
        heard.push_back(id + (NewsQueue::Instance()->messageList.empty() ? "" : " after news"));
    });
    gm->dataJSON["ID"]["RESEARCH"]["NOW_RESEARCH_NAME"] = "건물 내구도";
    gm->dataJSON["ID"]["RESEARCH"]["REMAIN_TIME"] = 1;
    NewsQueue::Instance()->messageList.clear();
    tc->nowResearch = true;
    world->RunSeconds(1.1f);
    EXPECT_EQ(heard, (std::vector<std::string>{"changeResearchTime0", "researchComplete after news"}));
    EXPECT_FALSE(tc->nowResearch);
    ASSERT_FALSE(NewsQueue::Instance()->messageList.empty());
    EXPECT_NE(
        NewsQueue::Instance()->messageList.back().find("<color=#ffD200ff>건물 내구도</color> 연구가\n완료되었습니다."),
        std::string::npos);
    bus.UnlistenAll(listener);
}

TEST_F(GameClock, InvasionBlockIsLiftedOnThe61stStep) {
    StartGame("");
    TimeController* tc = StartClock();
    world->Step(0.5f);
    tc->elaspedTime = 0.0f;
    tc->blockInvasion = true;
    for (int step = 1; step <= 61; ++step) {
        world->Step(0.25f);
        world->Step(0.25f);
        world->Step(0.25f);
        world->Step(0.25f);
        EXPECT_EQ(tc->blockInvasion, step < 61) << step;
    }
}

TEST_F(GameClock, FramesRunDuringAPauseAreNotCreditedAgainOnResume) {
    struct Case {
        float liveSeconds;      // frames the world runs while in the background
        int64_t notLiveSeconds;  // time that passes without frames
    };
    for (const Case& c : std::vector<Case>{{0.0f, 600}, {60.0f, 0}, {20.0f, 100}}) {
        NewRun(true);
        StartGame("");
        TimeController* tc = StartClock();
        world->Step(1.0f / 60);
        world->SetApplicationPaused(true);
        world->RunSeconds(c.liveSeconds);  // the fake clock follows these frames
        clock->AddSeconds(static_cast<double>(c.notLiveSeconds));
        world->SetApplicationPaused(false);
        EXPECT_NEAR(static_cast<double>(tc->pastSecond), static_cast<double>(c.notLiveSeconds), 1.0)
            << c.liveSeconds << " live, " << c.notLiveSeconds << " away";
    }
}

// The developers' time-scale keys come only with the setting "debugPanel": A slows the game by 0.01 a
// frame down to a stop, S speeds it up, D sets it back to 1.
TEST_F(GameClock, TheTimeScaleKeysComeOnlyOnADevelopersRun) {
    for (const bool developer : {false, true}) {
        NewRun(true);
        if (developer) engine::Platform::Get().settings.Set("debugPanel", "true");
        StartGame("");
        EnsureGameManagers();
        ASSERT_NE(TimeController::Instance(), nullptr);
        auto* keys = TimeController::Instance()->gameObject->GetComponent<TimeController2>();
        EXPECT_EQ(keys != nullptr, developer);
        auto& input = engine::Input::Get();
        const auto hold = [&](engine::Key key, int frames) {
            input.InjectKey(key, true);
            world->RunFrames(frames);
            input.InjectKey(key, false);
            world->RunFrames(1);
        };
        engine::Time::timeScale = 1.0f;
        hold(engine::Key::A, 10);
        EXPECT_NEAR(engine::Time::timeScale, developer ? 0.9f : 1.0f, 1e-4f);
        hold(engine::Key::S, 30);
        EXPECT_NEAR(engine::Time::timeScale, developer ? 1.2f : 1.0f, 1e-4f);
        hold(engine::Key::D, 1);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
        hold(engine::Key::A, 150);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, developer ? 0.0f : 1.0f);
        engine::Time::timeScale = 1.0f;
    }
}
