// The scenario reader on the real dialogue scene: the typewriter, taps, comments and pauses, action
// lines, and the lines it must skip or end on without ever leaving the player stuck.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "story/DialogueWorld.h"
#include "story/ScenarioScript.h"

namespace {

class DialogueReader : public DialogueWorld {
protected:
    void SetUp() override {
        DialogueWorld::SetUp();
        BuildScene();
    }
};

TEST_F(DialogueReader, TheTypewriterShowsTwoCodePointsAFrameAndATapCompletesTheLine) {
    const std::string words = "안녕하세요, 시장님. 오늘도 좋은 아침이에요!";
    const std::string line = words + " ";  // the closing quote reads as a blank
    Play("\"레아:" + words + "\"\n\"나:응\"\nEndDialogue()");
    EXPECT_EQ(Name(), "레아");
    std::vector<size_t> shown;
    for (int frame = 0; frame < 8; ++frame) {
        shown.push_back(Utf8Length(Shown()));
        EXPECT_EQ(Shown(), Utf8Prefix(line, shown.back())) << "a syllable was cut";
        world->RunFrames(1);
    }
    for (size_t i = 2; i < shown.size(); ++i) EXPECT_EQ(shown[i] - shown[i - 1], 2u) << "frame " << i;

    // A tap while it types shows the whole line; the next tap reads the next line.
    Tap();
    EXPECT_EQ(Shown(), line);
    Tap();
    EXPECT_TRUE(RunUntilShown("응", 1.0f)) << Shown();
    EXPECT_EQ(Name(), "나");
}

TEST_F(DialogueReader, CommentsAndBlankLinesPassWithoutATapAndAPauseLineTakesOne) {
    Play("\"레아:하나\"\n// 주석\n\n\"레아:둘\"\n 쉼\n\"레아:셋\"\nEndDialogue()");
    ASSERT_TRUE(RunUntilShown("하나"));
    Tap();
    ASSERT_TRUE(RunUntilShown("둘", 1.0f)) << "the comment and the empty line took a tap";
    Tap();  // the pause line: nothing new
    world->RunFrames(10);
    EXPECT_EQ(Shown(), "둘 ");
    Tap();
    EXPECT_TRUE(RunUntilShown("셋", 1.0f));
}

TEST_F(DialogueReader, AnActionLineWaitsItsActionTimeThenReadsOnWithoutATap) {
    reader->userScg->SetAlpha(0.0f);
    Play(":user.Show\n\"레아:보여요\"\nEndDialogue()");
    world->RunSeconds(0.15f);
    EXPECT_EQ(Shown(), "") << "the spoken line came before the portrait's 0.25 s";
    EXPECT_TRUE(RunUntilShown("보여요", 1.0f));
    EXPECT_FLOAT_EQ(reader->userScg->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(commands->actionTime, 0.25f);
}

// Lines the command set cannot run are logged with the script and line and skipped: the next line
// reads as if they were not there.
TEST_F(DialogueReader, UnknownCommandsAndWrongArgumentCountsAreLoggedAndSkipped) {
    struct Case {
        const char* line;
        const char* log;
    };
    const Case cases[] = {
        {"Dance(1)", "Dance에 해당하는 Method가 없음."},
        {"Delay(1, 2)", "Delay의 인자 수가 맞지 않음"},
        {"hero.Position(1)", "Position의 인자 수가 맞지 않음"},
        {":user.Wave", "Wave에 해당하는 Method가 없음."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        engine::Log::Clear();
        Play(std::string(c.line) + "\n\"레아:다음 줄\"\nEndDialogue()");
        EXPECT_TRUE(RunUntilShown("다음 줄", 1.0f)) << "the reader stayed stuck on the bad line";
        EXPECT_TRUE(engine::Log::Contains(c.log));
        EXPECT_TRUE(engine::Log::Contains("test_script   1"));
        EXPECT_FALSE(reader->readPause);
    }
}

TEST_F(DialogueReader, MissingSoundsAndPicturesNeverLeaveTheReaderPaused) {
    Play("PlaySFX(noSuchEffect)\nhero.SetSCG(nobody)\nImage(noSuchPicture)\n\"레아:계속\"\nEndDialogue()");
    EXPECT_TRUE(RunUntilShown("계속", 5.0f));
    EXPECT_TRUE(engine::Log::Contains("noSuchEffect"));
    EXPECT_TRUE(engine::Log::Contains("Image/Character/nobody"));
    EXPECT_FALSE(reader->userScg->Enabled()) << "a missing portrait must leave the image empty";
}

TEST_F(DialogueReader, ImageWithoutTheSceneImageReleasesTheReader) {
    engine::Destroy(world->Find("DialogueCanvas/DialogueSystem/dialogueSet/sceneImage", true));
    world->RunFrames(1);
    Play("Image(cityDay)\n\"레아:그림 없이\"\nEndDialogue()");
    EXPECT_TRUE(RunUntilShown("그림 없이", 1.0f));
    EXPECT_TRUE(engine::Log::Contains("sceneImage"));
}

// A script whose lines run out (its last lines comments) ends the scene as an empty EndDialogue would.
TEST_F(DialogueReader, AScriptWithoutALeavingCommandEndsTheSceneCleanly) {
    Play("\"레아:끝\"\n// 마지막 줄은 주석\n");
    ASSERT_TRUE(RunUntilShown("끝"));
    Tap();
    EXPECT_TRUE(engine::Log::Contains("장면을 떠나는 명령 없이"));
    EXPECT_TRUE(world->RunUntil([] { return reachedScenes["LocalMap"] == 1; }, 10.0f));
}

TEST_F(DialogueReader, AMissingScriptIsLoggedAndTheSkipStillLeaves) {
    reader->StartDialogue("no_such_script");
    EXPECT_TRUE(engine::Log::Contains("스크립트 파일 로드 실패"));
    EXPECT_TRUE(dialogue::Skip(*world));
    EXPECT_TRUE(world->RunUntil([] { return reachedScenes["LocalMap"] == 1; }, 10.0f));
}

TEST_F(DialogueReader, SpeakersTintThePortraits) {
    struct Case {
        const char* speaker;
        bool userWhite;
        bool enemyWhite;
    };
    const Case cases[] = {{"레아", true, false}, {"??", true, false}, {"나", false, false},
                          {"?", false, false},   {"닥터 매드", false, true}};
    reader->userScg->SetAlpha(1.0f);
    reader->enemyScg->SetAlpha(1.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speaker);
        reader->SetSCG(c.speaker);
        world->RunSeconds(0.2f);
        EXPECT_FLOAT_EQ(reader->userScg->color.r, c.userWhite ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(reader->enemyScg->color.r, c.enemyWhite ? 1.0f : 0.5f);
    }
    // A hidden portrait keeps its colour.
    reader->enemyScg->SetAlpha(0.0f);
    reader->SetSCG("레아");
    world->RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(reader->enemyScg->color.r, 1.0f) << "the last speaker was the villain";
}

}  // namespace
