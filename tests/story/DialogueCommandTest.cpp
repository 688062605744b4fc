// The script commands' timings on the game clock: how long each holds the next line, what the screen
// shows after it, and that the scene changes once however often it is asked to.
#include <gtest/gtest.h>

#include <string>

#include "core/services/SoundController.h"
#include "engine/time/Time.h"
#include "story/DialogueWorld.h"

namespace {

// Plays short command scripts in a scene built afresh for each test and reads the result off the
// game clock, the screen objects or the count of scenes reached. Most tests go through
// SecondsUntilShown, which puts a spoken line after the commands and waits for it, so that the
// line's delay measures the hold and the screen is inspected only once the commands have let go.
class DialogueCommand : public DialogueWorld {
protected:
    void SetUp() override {
        DialogueWorld::SetUp();
        BuildScene();
    }

    // Seconds until the spoken line after `commands` shows whole.
    float SecondsUntilShown(const std::string& commands) {
        // The counter makes each line's text unique within a test; with a repeated text, the wait
        // could match the line left by the previous call and end at once.
        const std::string text = "다음 줄 " + std::to_string(++played);
        Play(commands + "\n\"레아:" + text + "\"\nEndDialogue()");
        const double start = engine::Time::time;
        // A timeout is recorded as a failure but the function still returns the elapsed time, as a
        // fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(RunUntilShown(text, 20.0f)) << commands;
        return static_cast<float>(engine::Time::time - start);
    }
    int played = 0;
};

TEST_F(DialogueCommand, EachCommandHoldsTheNextLineAsLongAsItsActionRuns) {
    struct Case {
        const char* commands;
        float seconds;  // the hold; the typewriter and the frames add a few hundredths
    };
    const Case cases[] = {
        {"hero.Show()", 0.25f},   {"hero.Hide()", 0.5f},      {"Delay(2)", 2.0f},      {"Image(cityDay)", 2.0f},
        {"ChangeBg(laboratory)", 1.0f}, {"hero.Left()", 0.5f}, {"FadeIn()", 1.0f},    {"WhiteFadeEffect()", 0.3f},
        {"Shake(1)", 1.0f},       {"hero.SetSCG(lea)\nPlayBGM(dialogueBGM)", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        const float seconds = SecondsUntilShown(c.commands);
        // The hold may never be short, and may run over by less than 0.15 seconds: Delay(2) passes
        // from 2.0 up to, but not including, 2.15.
        EXPECT_GE(seconds, c.seconds);
        EXPECT_LT(seconds, c.seconds + 0.15f);
    }
}

TEST_F(DialogueCommand, PlaySFXHoldsTheNextLineUntilTheEffectHasPlayed) {
    const float clip = SoundController::Instance()->PlaySFX("buildComplete");
    // Without this guard a clip length of zero would let the bounds below pass with no hold at
    // all.
    ASSERT_GT(clip, 0.1f);
    const float seconds = SecondsUntilShown("PlaySFX(buildComplete)");
    EXPECT_GE(seconds, clip);
    EXPECT_LT(seconds, clip + 0.15f);
}

TEST_F(DialogueCommand, ScreenCommandsLeaveTheScreenAsTheyPromise) {
    SecondsUntilShown("FadeInOut()");
    EXPECT_FLOAT_EQ(commands->fadeBlack->Alpha(), 1.0f) << "FadeInOut leaves the screen black";
    // This follows FadeInOut on purpose: the screen is black at this point, so an alpha of 0 shows
    // that FadeIn cleared it.
    SecondsUntilShown("FadeIn()");
    EXPECT_FLOAT_EQ(commands->fadeBlack->Alpha(), 0.0f);
    SecondsUntilShown("ChangeBg(laboratory)");
    EXPECT_EQ(commands->bgNow->sprite, "Image/Background/laboratory");
    SecondsUntilShown("enemy.SetSCG(doctorBoss)\nenemy.SetRight()\nenemy.Show()");
    EXPECT_EQ(reader->enemyScg->sprite, "Image/Character/doctorBoss");
    EXPECT_EQ(ImageController::WorldPosition(reader->enemyScg->gameObject), glm::vec2(4.8f, -1.0f));
    SecondsUntilShown("hero.Position(1.5, -2)\nhero.Show()");
    EXPECT_EQ(ImageController::WorldPosition(reader->userScg->gameObject), glm::vec2(1.5f, -2.0f));
    SecondsUntilShown("StartDialogue()\nDelay(3)");
    EXPECT_FLOAT_EQ(reader->bgBlackObj->Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(reader->textBoxObj->Alpha(), 1.0f);
}

TEST_F(DialogueCommand, EndDialogueTwiceChangesTheSceneOnce) {
    Play("EndDialogue()\nEndDialogue()");
    world->RunFrames(2);
    // Two more requests, one through the command runner and one straight to the reader, join the
    // two in the script.
    commands->Run("EndDialogue", {""});
    reader->CallScene("");
    ASSERT_TRUE(world->RunUntil([] { return reachedScenes["LocalMap"] > 0; }, 15.0f));
    world->RunSeconds(8.0f);
    EXPECT_EQ(reachedScenes["LocalMap"], 1);
    // An empty key can lead to either scene depending on the game's flags, so both counts are
    // checked.
    EXPECT_EQ(reachedScenes["MainBattle"], 0);
}

TEST_F(DialogueCommand, TheEndingTitleShowsThenLeavesByTheEndingKey) {
    Play("ShowEndingTitle()");
    world->RunSeconds(0.5f);
    EXPECT_FALSE(reader->btnSkip->gameObject->ActiveSelf()) << "the skip button hides for the ending";
    EXPECT_TRUE(commands->endingObj->ActiveSelf());
    world->RunSeconds(6.0f);
    EXPECT_FLOAT_EQ(commands->endingTitleSpr->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(commands->endingTextSpr->Alpha(), 1.0f);
    EXPECT_FALSE(dialogue::Leaving());
    // The script has no EndDialogue, so the ending title has to start the scene change itself.
    EXPECT_TRUE(world->RunUntil([] { return reachedScenes["LocalMap"] == 1; }, 20.0f));
}

}  // namespace
