// The game clock: shown time, the hourly step and its broadcasts, the one-second step, time away.
#include "city/economy/CityEconomy.h"
#include "core/clock/TimeController2.h"
#include "core/events/EventManager.h"
#include "core/state/GameModes.h"
#include "core/state/NewsQueue.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "support/CityMapFixture.h"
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

// The light of the day by the minute of the real hour (day position t = seconds / 300): the building
// lights at night (18:00 to 06:00), the changeover spans (06:00 to 08:00, 18:00 to 20:00), the street
// lamps (18:00 to 08:00), the sun's level, the sun set from 22:00 to 04:00.
TEST_F(GameClock, TheLightingFlagsFollowTheDay) {
    struct Case {
        int secondsInHour;
        bool night, lightControl, lamp, sunActive;
        float intensity;  // 1.2 x the sun's level
    };
    StartGame("");
    TimeController* tc = StartClock();
    clock->SetFollowFrames(false);
    for (const Case c : std::vector<Case>{{150, false, true, true, true, 0.9f},      // t 0.5, game 07:00
                                          {300, false, false, true, true, 1.2f},     // t 1, 08:00
                                          {900, false, false, false, true, 1.2f},    // t 3, noon
                                          {1800, false, false, false, true, 1.2f},   // t 6, 18:00
                                          {1950, true, true, true, true, 0.6f},      // t 6.5, 19:00
                                          {2100, true, false, true, true, 0.0f},     // t 7, 20:00
                                          {2700, true, false, true, false, 0.0f},    // t 9, midnight
                                          {3450, true, false, true, true, 0.3f}}) {  // t 11.5, 05:00
        clock->SetEpochSeconds(kTestEpoch + c.secondsInHour);
        world->Step(1.0f / 60);
        EXPECT_EQ(tc->isNight, c.night) << c.secondsInHour;
        EXPECT_EQ(tc->isLightControl, c.lightControl) << c.secondsInHour;
        EXPECT_EQ(tc->isLampOn, c.lamp) << c.secondsInHour;
        EXPECT_EQ(tc->sunActive, c.sunActive) << c.secondsInHour;
        EXPECT_NEAR(tc->sunIntensity, c.intensity, 1e-4f) << c.secondsInHour;
    }
}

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

// The hourly step's safety decay and population growth. Decay d = round(demand x 0.05 / 24, halves to
// even) less the safety the buildings give; a d below 0 still takes 1; the supply stays within 0 and
// the demand. Growth g = ceiling(r x rate x room) with r in 0.9..1.1; the people stay within 0 and the
// room, and the record's "TOTAL_POPULATION" follows them.
TEST_F(GameClock, TheHourlyStepDecaysSafetyAndGrowsThePeopleWithinTheirBounds) {
    struct Case {
        const char* what;
        int safetyDemand, safetySupply, safetyFromBuilding;
        int safetyAfter;
        int room, people;
        float growthRate;
        int peopleLeast, peopleMost;
    };
    for (const Case& c : std::vector<Case>{
             {"no safety buildings", 2400, 1000, 0, 995, 1000, 0, 0.1f, 90, 110},
             {"safety buildings slow the decay", 2400, 1000, 2, 997, 1000, 950, 0.1f, 1000, 1000},
             {"more safety than decay still takes 1", 2400, 1000, 10, 999, 1000, 500, 0.0f, 500, 500},
             {"0.5 rounds to the even 0: no decay", 240, 100, 0, 100, 1000, 30, -0.1f, 0, 0},
             {"1.5 rounds to 2", 720, 100, 0, 98, 400, 100, 0.05f, 118, 122},
             {"never below 0", 2400, 1, 0, 0, 0, 0, 0.1f, 0, 0},
             {"never above the demand", 100, 500, 0, 100, 1000, 0, 0.015f, 14, 17},
         }) {
        NewRun(true);
        GameManager* gm = StartGame("");
        TimeController* tc = StartClock();
        world->Step(1.0f / 60);
        CityEconomy* economy = CityEconomy::Instance();
        economy->safetyDemand = c.safetyDemand;
        economy->safetySupply = c.safetySupply;
        economy->safetyFromBuilding = c.safetyFromBuilding;
        economy->cityPopulation = c.room;
        economy->currentCityPopulation = c.people;
        economy->populGrowthRate = c.growthRate;
        tc->CheckHourChange();
        EXPECT_EQ(economy->safetySupply, c.safetyAfter) << c.what;
        EXPECT_FLOAT_EQ(economy->safetyRatio, static_cast<float>(c.safetyAfter) / static_cast<float>(c.safetyDemand))
            << c.what;
        EXPECT_GE(economy->currentCityPopulation, c.peopleLeast) << c.what;
        EXPECT_LE(economy->currentCityPopulation, c.peopleMost) << c.what;
        EXPECT_EQ(gm->dataJSON["ID"]["TOTAL_POPULATION"].AsInt(), economy->currentCityPopulation) << c.what;
    }
}

// Each game hour the city's buildings take their peace step (an invaded house below -25 satisfaction
// loses 3 + 2), except while a battle or the tutorial runs; the hour itself ("changeTime") comes in
// every case. In battle the clock's one-second step takes 1.5 seconds.
TEST_F(CityMapTest, TheHourlyPeaceStepWaitsOutBattlesAndTheTutorial) {
    enum class Mode { City, Battle, Tutorial };
    struct Case {
        Mode mode;
        int peaceLost;
    };
    for (const Case c : {Case{Mode::City, 5}, Case{Mode::Battle, 0}, Case{Mode::Tutorial, 0}}) {
        UseFakeClock(kTestEpoch);
        NewRun(true);
        RegisterCityScenes();
        const engine::Json map = MakeMap(10, 10, {{4, 4, "w0100"}, {5, 4, "r1_0"}});
        EnterCity(&map);
        TimeController* tc = TimeController::Instance();
        tc->blockInvasion = true;  // no villains of their own during the test
        Building(5, 4)->AddInvadedBuiliding();
        Gts(5, 4)->rSatis = -30;
        const int peace = Gts(5, 4)->buildingPeace;
        int hours = 0;
        engine::GameObject* listener = engine::GameObject::Create("Listener");
        EventManager::Instance().Listen("changeTime", listener,
                                        [&](const std::string&, engine::Object*, const EventParam&) { ++hours; });
        GameModes::nowBattle = c.mode == Mode::Battle;
        MainManager::Instance()->isTutorial = c.mode == Mode::Tutorial;
        // A research with 10 seconds left counts down one step per 1 s, or per 1.5 s in battle.
        GameManager::Instance()->dataJSON["ID"]["RESEARCH"]["REMAIN_TIME"] = 10;
        tc->nowResearch = true;
        tc->elaspedTime = 0.0f;
        const float step = c.mode == Mode::Battle ? 1.5f : 1.0f;
        world->RunSeconds(step - 0.1f, 0.05f);
        EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["RESEARCH"]["REMAIN_TIME"].AsInt(), 10)
            << static_cast<int>(c.mode);
        world->RunSeconds(0.15f, 0.05f);
        EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["RESEARCH"]["REMAIN_TIME"].AsInt(), 9)
            << static_cast<int>(c.mode);
        tc->nowResearch = false;
        // Up to the next game hour (2:30 of real time after minute 0, rounded at 2:28.75).
        clock->SetEpochSeconds(kTestEpoch + 147);
        world->RunSeconds(3.0f, 0.25f);
        EXPECT_EQ(hours, 1) << static_cast<int>(c.mode);
        EXPECT_EQ(Gts(5, 4)->buildingPeace, peace - c.peaceLost) << static_cast<int>(c.mode);
        GameModes::nowBattle = false;
        MainManager::Instance()->isTutorial = false;
        EventManager::Instance().UnlistenAll(listener);
    }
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
