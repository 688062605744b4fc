// Which script the dialogue scene plays for the game's state, where its skip and its end lead, and
// what choosing and skipping write.
#include <gtest/gtest.h>

#include <string>

#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/save/PlayerMarks.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "story/DialogueWorld.h"

namespace {

// Sets the tutorial flag, the saved clearTutorial mark and the city record, then checks which
// script ChooseScript returns and what it writes back while choosing. The skip and end mapping is
// checked in two stages, script name to key and key plus game flags to scene. The last tests start
// the reader directly, skip, and run the world until the scene is reached. Controller() looks its
// object up in the world, so BuildScene has to come before it.
class DialogueChoice : public DialogueWorld {
protected:
    DialogueController* Controller() {
        return world->Find("DialogueController")->GetComponent<DialogueController>();
    }
};

TEST_F(DialogueChoice, TheTutorialChainPlaysTheScriptOfTheClearedTutorial) {
    struct Case {
        const char* cleared;
        const char* script;
        const char* clearedAfter;
        bool tutorialAfter;
    };
    // Choosing can write as well as read. The moratorium row turns the mark into tutorial_complete
    // and drops the flag, while the equipment and battle rows fall back to tutorial_0 and empty
    // the mark.
    const Case cases[] = {
        {"", "tutorial_0", "", true},
        {"tutorial_cityManagement", "tutorial_1", "tutorial_cityManagement", true},
        {"tutorial_gameTarget", "tutorial_2", "tutorial_gameTarget", true},
        {"tutorial_moratorium", "tutorial_3", "tutorial_complete", false},
        {"tutorial_equipment", "tutorial_0", "", true},
        {"tutorial_battle", "tutorial_0", "", true},
    };
    BuildScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        // Both inputs are set again for each row because ChooseScript may have changed them: after
        // the moratorium row the flag is false, and the equipment row would start outside the
        // tutorial.
        MainManager::Instance()->isTutorial = true;
        PlayerMarks::SetString("clearTutorial", c.cleared);
        EXPECT_EQ(Controller()->ChooseScript(), c.script);
        EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), c.clearedAfter);
        EXPECT_EQ(MainManager::Instance()->isTutorial, c.tutorialAfter);
    }
    // The logged mark is the one found before the fallback emptied it.
    EXPECT_TRUE(engine::Log::Contains("tutorial_0 에 해당하는 스크립트 없음.  clearTutorial : tutorial_battle"));
}

TEST_F(DialogueChoice, TheStoryPlaysTheBossOfTheCityLevelAndOnlyABossStorySetsTheStoryEvent) {
    GameManager* gm = StartGame("");
    BuildScene();
    // The record is held by value, yet the checks below expect to see the controller's write
    // through it, so copies of this Json must share their data.
    engine::Json record = gm->dataJSON["ID"];
    // The two numbers differ so that the script name shows which one was used: city level 2 gives
    // boss3, cleared boss 4 gives boss5 for the side story.
    record["CITY_LEVEL"] = 2;
    record["CLEAR_BOSS"] = 4;
    record["STORY_EVENT"] = -1;

    gm->isIlsangStory = true;
    EXPECT_EQ(Controller()->ChooseScript(), "boss5_ilsang");
    EXPECT_EQ(record["STORY_EVENT"].AsInt(), -1) << "a side story leaves the story event alone";

    gm->isIlsangStory = false;
    MainBattleManager::Instance()->isAfterBattle = false;
    EXPECT_EQ(Controller()->ChooseScript(), "boss3_battle");
    EXPECT_EQ(record["STORY_EVENT"].AsInt(), 3);
    MainBattleManager::Instance()->isAfterBattle = true;
    EXPECT_EQ(Controller()->ChooseScript(), "boss3_afterBattle");
}

TEST_F(DialogueChoice, TheSceneStartsItsScriptOnceTheLoadingPageHasClosed) {
    MainManager::Instance()->isTutorial = true;
    PlayerMarks::SetString("clearTutorial", "tutorial_gameTarget");
    BuildScene(true);
    // The two waits bracket the start: no script at 2.5 seconds, the script running by 3.5.
    world->RunSeconds(2.5f);
    EXPECT_TRUE(dialogue::Reader()->fileName.empty());
    world->RunSeconds(1.0f);
    EXPECT_EQ(dialogue::Reader()->fileName, "tutorial_2");
    EXPECT_EQ(MainManager::Instance()->letterCanvasCamera.Get(), world->Find("UICamera"));
}

TEST_F(DialogueChoice, TheSkipAndTheEndLeadWhereTheKeySays) {
    EXPECT_EQ(GeneralDialogueReader::SkipSceneKey("tutorial_0"), "cityTutorial");
    EXPECT_EQ(GeneralDialogueReader::SkipSceneKey("tutorial_1"), "EquipmentTutorial");
    EXPECT_EQ(GeneralDialogueReader::SkipSceneKey("tutorial_2"), "moratorium");
    EXPECT_EQ(GeneralDialogueReader::SkipSceneKey("tutorial_3"), "end");
    EXPECT_EQ(GeneralDialogueReader::SkipSceneKey("boss1_battle"), "");

    GameManager* gm = StartGame("");
    struct Case {
        const char* key;
        bool ilsang;
        bool afterBattle;
        const char* scene;
        const char* korean;
    };
    // An empty key is settled by the flags alone, the side story leading to LocalMap and neither
    // flag to MainBattle. The moratorium key goes to MainBattle even with the after-battle flag
    // set.
    const Case cases[] = {
        {"cityTutorial", false, false, "LocalMap", "도 시 운 영"},
        {"EquipmentTutorial", false, false, "LocalMap", "도 시 운 영"},
        {"moratorium", false, true, "MainBattle", ""},
        {"", true, false, "LocalMap", "도 시 운 영"},
        {"end", false, true, "LocalMap", "전 투 종 료"},
        {"ending", false, true, "LocalMap", "전 투 종 료"},
        {"", false, false, "MainBattle", "임 무 시 작"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.ilsang ? " side story" : "") + (c.afterBattle ? " after battle" : ""));
        gm->isIlsangStory = c.ilsang;
        MainBattleManager::Instance()->isAfterBattle = c.afterBattle;
        const GeneralDialogueReader::NextScene next = GeneralDialogueReader::NextSceneFor(c.key);
        EXPECT_EQ(next.scene, c.scene);
        EXPECT_EQ(next.korean, c.korean);
    }
}

TEST_F(DialogueChoice, SkippingTheLastTutorialMarksTheChainCompleteBeforeTheSceneChanges) {
    BuildScene();
    MainManager::Instance()->isTutorial = true;
    PlayerMarks::SetString("clearTutorial", "tutorial_moratorium");
    // Starting the reader by hand does not call ChooseScript, which would itself complete the
    // chain for this mark, so the writes checked below come from the skip.
    dialogue::Reader()->StartDialogue("tutorial_3");
    world->RunFrames(2);
    ASSERT_TRUE(dialogue::Skip(*world));
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_complete");
    EXPECT_FALSE(MainManager::Instance()->isTutorial);
    EXPECT_EQ(reachedScenes["LocalMap"], 0);
    // A second skip after the change has begun does nothing.
    dialogue::Reader()->SkipBtn();
    EXPECT_TRUE(world->RunUntil([] { return reachedScenes["LocalMap"] == 1; }, 15.0f));
    // The extra seconds give a second scene change time to show in the count.
    world->RunSeconds(5.0f);
    EXPECT_EQ(reachedScenes["LocalMap"], 1);
}

TEST_F(DialogueChoice, TheMoratoriumKeySetsUpTheTutorialBossBattle) {
    StartGame("");
    engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
    BuildScene();
    dialogue::Reader()->StartDialogue("tutorial_2");
    world->RunFrames(2);
    ASSERT_TRUE(dialogue::Skip(*world));
    ASSERT_TRUE(world->RunUntil([] { return reachedScenes["MainBattle"] == 1; }, 15.0f));
    // An ordinary battle leads to MainBattle too, so this flag is what tells the tutorial battle
    // apart.
    EXPECT_TRUE(MainBattleManager::Instance()->isMoratoriumTutorial);
}

}  // namespace
