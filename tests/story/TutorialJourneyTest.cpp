// A new player who says yes to the tutorial, carried through all five tutorials by taps on what each
// step shows (and, in the battles, by doing what each practice step asks), between the story scenes
// that join them, and back in the city with the chain complete.
#include <gtest/gtest.h>

#include <string>

#include "city/ui/BattleStartPage.h"
#include "combat/state/MainBattleManager.h"
#include "core/save/PlayerMarks.h"
#include "core/shell/PopUpController.h"
#include "core/state/MainManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UITap.h"
#include "story/TutorialSetup.h"
#include "support/DialogueScenes.h"
#include "support/HarnessTest.h"
#include "support/TutorialDriver.h"

namespace {

bool InScene(const char* scene) { return engine::World::Get().ActiveSceneName() == scene; }

class TutorialJourney : public HarnessTest {
protected:
    // Waits for the story scene and skips it; the script it played.
    std::string SkipTheStory(engine::Harness& h) {
        if (!h.RunUntil([] { return InScene("DialogueScene") && dialogue::Reader() && !dialogue::Reader()->fileName.empty(); },
                        40.0f))
            return "(없음: " + engine::World::Get().ActiveSceneName() + ")";
        const std::string script = dialogue::Reader()->fileName;
        EXPECT_TRUE(dialogue::Skip(h.world())) << script;
        return script;
    }

    // The tutorial boss battle played, the story after it skipped, and the chain complete in the city.
    void PlayTheBossBattleBackToTheCity(engine::Harness& h) {
        std::string stuck;
        ASSERT_TRUE(PlayMoratoriumTutorial(h, {}, &stuck)) << stuck;
        EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_moratorium");
        EXPECT_EQ(SkipTheStory(h), "tutorial_3");
        ASSERT_TRUE(h.RunUntil([] { return InScene("LocalMap"); }, 40.0f)) << engine::World::Get().ActiveSceneName();
        h.RunSeconds(2.0f);
        EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_complete");
    }

    // Waits for `scene` with the tutorial `name` showing.
    bool TutorialShows(engine::Harness& h, const char* scene, const char* name) {
        return h.RunUntil(
            [scene, name] { return InScene(scene) && RunningTutorial() && RunningTutorial()->tutorialName == name; },
            40.0f);
    }
};

TEST_F(TutorialJourney, ANewPlayerWhoSaysYesIsGuidedThroughAllFiveTutorials) {
    engine::Harness& h = StartHarness();
    RegisterGameScenes();
    ASSERT_TRUE(StartNewPlayerTutorial(h)) << DescribeTutorialStep();
    std::string stuck;

    ASSERT_TRUE(PlayCityManagementTutorial(h)) << DescribeTutorialStep();
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_cityManagement");
    EXPECT_EQ(SkipTheStory(h), "tutorial_1");

    ASSERT_TRUE(TutorialShows(h, "LocalMap", "tutorial_equipment")) << engine::World::Get().ActiveSceneName();
    ASSERT_TRUE(PlayEquipmentTutorial(h, {}, &stuck)) << stuck;
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_equipment");
    // The last step leaves the player on the pre-battle page, whose start goes to the battle.
    BattleStartPage* page = FindInScene<BattleStartPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(h.RunUntil([page] { return page->gameObject->ActiveInHierarchy(); }, 5.0f));
    const auto start = engine::UITapPoint(page->gameObject->FindChild("TouchBtnBattleStart"));
    ASSERT_TRUE(start);
    h.TapXY(start->x, start->y);

    ASSERT_TRUE(TutorialShows(h, "MainBattle", "tutorial_battle")) << engine::World::Get().ActiveSceneName();
    // (Its skill step asks for a skill however little SP the quick first wave left: the step gives
    // the level the skill needs.)
    ASSERT_TRUE(PlayBattleTutorial(h, {}, &stuck)) << stuck;
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_battle");

    ASSERT_TRUE(TutorialShows(h, "LocalMap", "tutorial_gameTarget")) << engine::World::Get().ActiveSceneName();
    ASSERT_TRUE(PlayGameTargetTutorial(h, {}, &stuck)) << stuck;
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_gameTarget");
    EXPECT_EQ(SkipTheStory(h), "tutorial_2");

    ASSERT_TRUE(TutorialShows(h, "MainBattle", "tutorial_moratorium")) << engine::World::Get().ActiveSceneName();
    PlayTheBossBattleBackToTheCity(h);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(MainManager::Instance()->isTutorial);
    EXPECT_EQ(RunningTutorial(), nullptr);
    const std::string lines = AnalyticsLines();
    for (const char* event : {"Tutorial_start", "Tutorial_Clear_CityManagement", "Tutorial_Clear_Equipment",
                              "Tutorial_Clear_Battle", "Tutorial_Clear_GameTarget", "Tutorial_Clear_Moratorium"})
        EXPECT_NE(lines.find(event), std::string::npos) << event;
}

// The game stopped after the last city tutorial, before its boss battle, and started again: the title
// goes on with the story and the boss battle, though this run never loaded the city that would have set
// the battle up, and the chain ends in the city as it does without the stop.
TEST_F(TutorialJourney, StartedAgainBeforeTheTutorialBossBattleThePlayerStillFightsIt) {
    engine::Harness& h = StartAtTitleWithTutorialsAt("tutorial_gameTarget");
    ASSERT_TRUE(h.RunUntil([] { return MainManager::Instance() && MainManager::Instance()->isLogin; }, 10.0f));
    h.RunSeconds(1.0f);
    h.TapXY(800.0f, 650.0f);
    // The title asks whether to go on with the tutorial: yes.
    if (PopUpController* popups = PopUpController::Instance(); popups && popups->Top()) popups->SelectYes();
    EXPECT_EQ(SkipTheStory(h), "tutorial_2");

    ASSERT_TRUE(TutorialShows(h, "MainBattle", "tutorial_moratorium")) << engine::World::Get().ActiveSceneName();
    // The battle has its map, its boss and the battle state the city would have made.
    ASSERT_NE(MainBattleManager::Instance(), nullptr);
    const engine::GameObject* tiles = engine::World::Get().Find("Grid/mapTiles", true);
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->ChildCount(), 49u);
    PlayTheBossBattleBackToTheCity(h);
}

}  // namespace
