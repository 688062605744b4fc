// The hero's HP recovery in the city scene: the minute heals by the research level, the time away
// credited at the start, the full recovery's countdown and its end, the marker, and exit times that
// must credit nothing.
#include "support/CityMapFixture.h"

#include <algorithm>
#include <cmath>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/units/HPRecover.h"
#include "core/events/EventManager.h"
#include "core/state/GameMath.h"
#include "core/state/NewsQueue.h"
#include "engine/ui/Graphic.h"
#include "items/HeroStats.h"

namespace {

// Frames of this length make a recovery step every fourth frame (1.04 s > 1 s), within the engine's
// longest frame (1/3 s).
constexpr float kStepFrame = 0.26f;
constexpr int kFramesPerStep = 4;

class HpRecoveryTest : public CityMapTest {
protected:
    // A new game with these figures in its record, then the city entered and run past its start.
    HPRecover* EnterWith(float hpRatio, int64_t exitTime, int researchLevel, int recoverTime = kFullRecoverSeconds) {
        StartGame("");
        engine::Json record = GameManager::Instance()->dataJSON["ID"];
        record["HPRATIO"] = hpRatio;
        record["EXIT_TIME"] = exitTime;
        record["RESEARCH"]["8"] = researchLevel;
        record["CHARACTER"]["MainCharacter"]["RECOVER_TIME"] = recoverTime;
        world->LoadSceneNow("LocalMap");
        world->RunSeconds(0.2f);
        HPRecover* recover = HPRecover::Instance();
        EXPECT_NE(recover, nullptr);
        return recover;
    }
    static engine::Json Record() { return GameManager::Instance()->dataJSON["ID"]; }
    static float Ratio() { return Record()["HPRATIO"].AsFloat(); }
    static int RecoverTime() { return Record()["CHARACTER"]["MainCharacter"]["RECOVER_TIME"].AsInt(); }
    static float MaxHealth() { return HeroStats::Instance()->finalStat.Get("health"); }
    static bool NewsQueued(const std::string& line) {
        const NewsQueue* news = NewsQueue::Instance();
        for (const auto* list : {&news->messageList, &news->totalMessageList})
            if (std::find(list->begin(), list->end(), line) != list->end()) return true;
        return false;
    }
    // One heal from `ratio` at max 95: the HP the recovery leaves.
    float HealOnceFrom(HPRecover* recover, float ratio) {
        HeroStats::Instance()->finalStat.Set("health", 95.0f);
        Record()["HPRATIO"] = ratio;
        recover->minuteTime = 0.0f;
        EXPECT_TRUE(world->RunUntil([ratio] { return Ratio() != ratio; }, 70.0f, kStepFrame));
        return HeroStats::Instance()->finalStat.Get("healthNow");
    }
};

}  // namespace

TEST_F(HpRecoveryTest, MinuteHealGrowsWithTheResearchAndStopsAtTheMaximum) {
    HPRecover* recover = EnterWith(0.5f, 0, 0);
    ASSERT_NE(recover, nullptr);
    EXPECT_FALSE(recover->isFullRecover);
    struct Case {
        int level;
        float gain;  // at max 95 from 48 (47.5 rounded half to even)
    };
    for (const Case c : {Case{0, 5.0f}, Case{1, 6.0f}, Case{3, 8.0f}, Case{5, 10.0f}, Case{9, 10.0f}, Case{-2, 5.0f}}) {
        Record()["RESEARCH"]["8"] = c.level;
        EXPECT_FLOAT_EQ(HealOnceFrom(recover, 0.5f), 48.0f + c.gain) << c.level;
        EXPECT_FLOAT_EQ(Ratio(), (48.0f + c.gain) / 95.0f) << c.level;
    }
    // A heal from 93 of 95 stops at 95, and the ratio at 1.
    Record()["RESEARCH"]["8"] = 5;
    HeroStats::Instance()->finalStat.Set("health", 95.0f);
    Record()["HPRATIO"] = 93.0f / 95.0f;
    recover->minuteTime = 0.0f;
    ASSERT_TRUE(world->RunUntil([] { return Ratio() == 1.0f; }, 70.0f, kStepFrame));
    EXPECT_FLOAT_EQ(HeroStats::Instance()->finalStat.Get("healthNow"), 95.0f);
    world->RunSeconds(70.0f, kStepFrame);
    EXPECT_FLOAT_EQ(Ratio(), 1.0f);
    EXPECT_FLOAT_EQ(HeroStats::Instance()->finalStat.Get("healthNow"), 95.0f);
}

TEST_F(HpRecoveryTest, TenMinutesAwayHealTenTimesOnTheFirstStep) {
    HPRecover* recover = EnterWith(0.2f, engine::Clock::Current().EpochSeconds() - 600, 0);
    ASSERT_NE(recover, nullptr);
    ASSERT_GE(recover->pastSecond, 600);
    ASSERT_LE(recover->pastSecond, 601);
    const float max = MaxHealth();
    ASSERT_GT(max, 0.0f);
    const float gain = std::ceil(max * 0.05f - 1e-4f);
    const float start = static_cast<float>(RoundHalfEven(max * 0.2f));
    ASSERT_TRUE(world->RunUntil([] { return Ratio() != 0.2f; }, 2.0f));
    EXPECT_FLOAT_EQ(HeroStats::Instance()->finalStat.Get("healthNow"), std::min(max, start + 10.0f * gain));
    // Ten minutes spent at once; what is left is less than one more.
    EXPECT_LE(recover->minuteTime, 2.0f);
}

TEST_F(HpRecoveryTest, FullRecoveryAtResearchThreeEndsAfter1440Steps) {
    HPRecover* recover = EnterWith(0.0f, 0, 3);
    ASSERT_NE(recover, nullptr);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    EXPECT_TRUE(recover->isFullRecover);
    EXPECT_TRUE(hud->btnFullRecover->ActiveSelf());
    EXPECT_FALSE(hud->btnBattleStart->ActiveSelf());
    // Step 1439 leaves 1 second on the HUD; RECOVER_TIME has dropped by one a step.
    ASSERT_TRUE(world->RunUntil([] { return RecoverTime() == kFullRecoverSeconds - 1439; }, 1600.0f, kStepFrame));
    EXPECT_TRUE(recover->isFullRecover);
    EXPECT_FLOAT_EQ(Ratio(), 0.0f);
    EXPECT_EQ(hud->textRemainRecoverTime->GetText(), "00:01");
    EXPECT_FALSE(NewsQueued(kFullRecoverNews));
    // Step 1440 ends it: full HP, the news line, RECOVER_TIME back to 1800, the battle button back.
    world->RunFrames(kFramesPerStep, kStepFrame);
    EXPECT_FALSE(recover->isFullRecover);
    EXPECT_EQ(RecoverTime(), 1800);
    EXPECT_FLOAT_EQ(Ratio(), 1.0f);
    EXPECT_FLOAT_EQ(HeroStats::Instance()->finalStat.Get("healthNow"), MaxHealth());
    EXPECT_TRUE(NewsQueued(kFullRecoverNews));
    EXPECT_TRUE(hud->btnBattleStart->ActiveSelf());
    EXPECT_FALSE(hud->btnFullRecover->ActiveSelf());
    EXPECT_EQ(hud->textRemainRecoverTime->GetText(), "");
    EXPECT_EQ(hud->textHp->GetText(), HpText(1.0f, MaxHealth()));
}

TEST_F(HpRecoveryTest, ExitTimesCreditOnlyRealTimeAway) {
    struct Case {
        const char* what;
        int64_t exitOffset;  // from now; 0 writes an exit time of 0
        float ratio;
        int64_t pastSecond;
    };
    for (const Case c : {Case{"no exit time", 0, 0.5f, 0}, Case{"exit time in the future", 3600, 0.5f, 0},
                         Case{"clock set back, injured", 3600, 0.0f, 0}, Case{"an hour away, injured", -3600, 0.0f, 3600},
                         Case{"ten minutes away, injured", -600, 0.0f, 600}}) {
        const int64_t now = engine::Clock::Current().EpochSeconds();
        HPRecover* recover = EnterWith(c.ratio, c.exitOffset == 0 ? 0 : now + c.exitOffset, 0);
        ASSERT_NE(recover, nullptr) << c.what;
        // The clock follows the frames: the city starts within a second of `now`.
        EXPECT_GE(recover->pastSecond, c.pastSecond) << c.what;
        EXPECT_LE(recover->pastSecond, c.pastSecond == 0 ? 0 : c.pastSecond + 1) << c.what;
        if (c.ratio > 0.0f) {
            world->RunSeconds(2.0f);
            EXPECT_FLOAT_EQ(Ratio(), c.ratio) << c.what;
            EXPECT_LT(recover->minuteTime, 60.0f) << c.what;
        } else {
            const int expected = static_cast<int>(std::max<int64_t>(0, kFullRecoverSeconds - recover->pastSecond));
            EXPECT_EQ(RecoverTime(), expected) << c.what;
            // A long absence ends the injury on the first step.
            world->RunSeconds(1.2f);
            EXPECT_EQ(recover->isFullRecover, expected > 0) << c.what;
        }
        NewRun();
        RegisterCityScenes();
    }
}

TEST_F(HpRecoveryTest, TimeAwayComesOffTheFullRecoveryOnceWhileAResearchRuns) {
    // The first city of a run with a research running: the game clock credits the time away at its
    // first frame too, and the recovery still loses those ten minutes only once.
    StartGame("");
    engine::Json record = Record();
    record["HPRATIO"] = 0.0f;
    record["EXIT_TIME"] = engine::Clock::Current().EpochSeconds() - 600;
    record["CHARACTER"]["MainCharacter"]["RECOVER_TIME"] = kFullRecoverSeconds;
    record["RESEARCH"]["NOW_RESEARCH"] = 1;
    record["RESEARCH"]["NOW_RESEARCH_NAME"] = GameManager::Instance()->researchData[2][1];
    record["RESEARCH"]["REMAIN_TIME"] = 5000;
    ASSERT_EQ(TimeController::Instance(), nullptr);
    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.2f);
    ASSERT_NE(TimeController::Instance(), nullptr);
    EXPECT_TRUE(HPRecover::Instance()->isFullRecover);
    EXPECT_LE(Record()["RESEARCH"]["REMAIN_TIME"].AsInt(), 4400);
    EXPECT_GE(RecoverTime(), kFullRecoverSeconds - 601);
    EXPECT_LE(RecoverTime(), kFullRecoverSeconds - 600);
}

TEST_F(HpRecoveryTest, MarkerShowsWhileHpIsNotFullAndHintFollowsTheResearch) {
    HPRecover* recover = EnterWith(1.0f, 0, 0);
    ASSERT_NE(recover, nullptr);
    world->RunSeconds(1.5f);
    EXPECT_FALSE(recover->nowRecoveryObj->ActiveSelf());
    EXPECT_EQ(recover->recoveryText->GetText(),
              "현재 부상을 입어 회복 중입니다.\n1분 당 HP의 <color=#ffD200ff>5 %</color>씩 회복합니다.\n"
              "임무를 진행할 경우 현재 HP로 임무를\n진행하게 됩니다.");
    Record()["HPRATIO"] = 0.6f;
    world->RunSeconds(1.5f);
    EXPECT_TRUE(recover->nowRecoveryObj->ActiveSelf());

    // The HP-recovery research completes: the hint shows the next level's share.
    engine::Json research = Record()["RESEARCH"];
    research["NOW_RESEARCH"] = 7;
    research["NOW_RESEARCH_NAME"] = GameManager::Instance()->researchData[8][1];
    research["REMAIN_TIME"] = 0;
    EventManager::Instance().Broadcast("researchComplete");
    world->RunFrames(2);
    EXPECT_EQ(research["8"].AsInt(), 1);
    EXPECT_NE(recover->recoveryText->GetText().find(">6 %</color>"), std::string::npos);
}

TEST_F(HpRecoveryTest, HealingItemEndsTheInjuryAndTheNextOneStartsOver) {
    HPRecover* recover = EnterWith(0.0f, 0, 0, 900);
    ASSERT_NE(recover, nullptr);
    world->RunSeconds(3.0f);
    ASSERT_TRUE(recover->isFullRecover);
    Record()["HPRATIO"] = 0.25f;
    recover->RecoverByItem();
    EXPECT_FALSE(recover->isFullRecover);
    EXPECT_EQ(RecoverTime(), kFullRecoverSeconds);
    EXPECT_TRUE(LocalMapUIViewController::Instance()->btnBattleStart->ActiveSelf());
    world->RunSeconds(1.5f);
    EXPECT_FLOAT_EQ(Ratio(), 0.25f);
    EXPECT_TRUE(recover->nowRecoveryObj->ActiveSelf());
}
