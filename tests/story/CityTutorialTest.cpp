// The city-management tutorial over the real scenes: a new player who says yes at the title is carried
// through its steps by taps on what each step shows, the holes lie over the controls they stand for, a
// control that cannot be tapped does nothing through its hole, and the construction page's lists hold
// still while the tutorial points into them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "city/ui/ConstPageController.h"
#include "city/ui/ConstructionTileSelect.h"
#include "core/save/PlayerMarks.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/GameManager.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "story/TutorialMethodControl.h"
#include "story/TutorialScript.h"
#include "support/HarnessTest.h"
#include "support/TutorialDriver.h"

namespace {

// The control each bound step's hole stands for (the name of the button the hole acts as).
const std::map<int, std::string> kBoundControls = {
    {4, "TouchBtnInformation"},  {10, "TouchToMain"},         {11, "TouchBtnConstPage"},
    {13, "w"},                   {14, "btnOK"},               {16, "BoxBtnOK"},
    {20, "TouchImmediComplete"}, {22, "btnOK"},               {25, "w"},
    {26, "btnOK"},               {28, "BoxBtnOK"},            {29, "TouchImmediComplete"},
    {30, "btnOK"},               {33, "TouchCategoryBtn1"},   {34, "r1_0"},
    {35, "btnOK"},               {42, "BoxBtnOK"},            {43, "TouchImmediComplete"},
    {44, "btnOK"},               {47, "TouchCategoryBtn1"},   {48, "TouchBoxBtn1"},
    {49, "r2_0"},                {50, "btnOK"},               {54, "BoxBtnOK"},
    {56, "TouchImmediComplete"}, {57, "btnOK"},               {58, "TouchToMain"},
    {59, "TouchBtnResearchPage"}, {62, "TouchBtn2"},          {63, "btnOK"},
    {64, "TouchToMain"},
};
// The steps whose hole is over the map: the tile picker takes the tap.
const std::set<int> kMapSteps = {15, 27, 41, 53};

class CityTutorial : public HarnessTest {
protected:
    engine::Harness& StartNewPlayer() {
        engine::Harness& h = StartHarness();
        RegisterGameScenes();
        EXPECT_TRUE(StartNewPlayerTutorial(h)) << DescribeTutorialStep();
        return h;
    }
    static TutorialMethodControl* Methods() {
        TutorialScript* tutorial = RunningTutorial();
        return tutorial ? tutorial->tutorialMethodControl.Get() : nullptr;
    }
    // Plays on (tapping what each step shows) until the tutorial is at `step`.
    static bool PlayUntil(engine::Harness& h, int step) {
        for (int taps = 0; taps < 200; ++taps) {
            TutorialScript* tutorial = RunningTutorial();
            if (!tutorial) return false;
            h.RunUntil([] { return !RunningTutorial() || !RunningTutorial()->nowDelay; }, 15.0f);
            if (tutorial->currentStep == step) {
                h.RunSeconds(0.3f);  // its binding settles
                return true;
            }
            TapTheTutorialStep(h);
        }
        return false;
    }
};

// A new player says yes, skips the opening story and, in the city, plays all 64 steps by tapping only
// what each step shows: every bound hole lies over its control, every map hole over a tile the picker
// takes, and the end writes the chain key, sends the clear event and leaves for the story scene.
TEST_F(CityTutorial, ANewPlayerIsCarriedThroughEveryStepToTheStoryScene) {
    engine::Harness& h = StartNewPlayer();
    ASSERT_TRUE(CityShowsTutorial("tutorial_cityManagement")) << DescribeTutorialStep();
    ASSERT_EQ(TutorialScript::Instance()->tutorialData.size(), 64u);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);

    std::set<int> seen;
    const bool ended = PlayCityManagementTutorial(h, [&](const TutorialScript& tutorial) {
        const int step = tutorial.currentStep;
        seen.insert(step);
        const engine::Rect hole = TutorialHoleRect(tutorial);
        if (const auto bound = kBoundControls.find(step); bound != kBoundControls.end()) {
            h.RunSeconds(0.2f);  // a list entry is taken once the list shows it
            const TutorialMethodControl* methods = tutorial.tutorialMethodControl.Get();
            const engine::Button* taken = methods ? methods->taken.Get() : nullptr;
            ASSERT_NE(taken, nullptr) << DescribeTutorialStep();
            EXPECT_EQ(taken->gameObject->name, bound->second) << DescribeTutorialStep();
            EXPECT_TRUE(taken->IsInteractable()) << DescribeTutorialStep();
            const engine::Rect control = engine::RectTransform::Of(taken->gameObject)->ScreenRect();
            EXPECT_TRUE(hole.Contains(control.Center()))
                << DescribeTutorialStep() << ": " << bound->second << " at (" << control.x << ", " << control.y
                << ", " << control.width << " x " << control.height << ")";
        } else if (kMapSteps.count(step)) {
            EXPECT_TRUE(tutorial.fullMask.empty()) << DescribeTutorialStep();
        } else {
            EXPECT_EQ(tutorial.fullMask, "true") << "a step with nothing to tap is read and tapped anywhere: "
                                                 << DescribeTutorialStep();
        }
        // A map step moves on when the picker shows its box for the tile under the hole.
        if (step == 16 || step == 28 || step == 42 || step == 54) {
            const auto* picker = tutorial.sct.Get();
            ASSERT_NE(picker, nullptr);
            EXPECT_TRUE(picker->boxConstPop && picker->boxConstPop->ActiveInHierarchy()) << DescribeTutorialStep();
            EXPECT_TRUE(picker->selectedTile) << DescribeTutorialStep();
        }
    });
    EXPECT_TRUE(ended) << DescribeTutorialStep();
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_cityManagement");
    EXPECT_NE(AnalyticsLines().find("\"Tutorial_Clear_CityManagement\""), std::string::npos);
    EXPECT_TRUE(h.RunUntil([] { return engine::World::Get().ActiveSceneName() == "DialogueScene"; }, 20.0f));
}

// A control that is switched off does nothing through its hole, as it would do nothing when tapped:
// the step stays; switched on again, the same tap moves it on.
TEST_F(CityTutorial, AHoleOverASwitchedOffControlDoesNothing) {
    engine::Harness& h = StartNewPlayer();
    ASSERT_TRUE(PlayUntil(h, 11)) << DescribeTutorialStep();
    TutorialMethodControl* methods = Methods();
    ASSERT_NE(methods, nullptr);
    engine::Button* build = methods->taken.Get();
    ASSERT_NE(build, nullptr);
    ASSERT_EQ(build->gameObject->name, "TouchBtnConstPage");
    engine::GameObject* page = engine::World::Get().Find("UICanvas/ConstPage", true);
    ASSERT_NE(page, nullptr);

    build->interactable = false;
    TapTheTutorialStep(h);
    EXPECT_EQ(RunningTutorial()->currentStep, 11);
    EXPECT_FALSE(page->ActiveInHierarchy());

    build->interactable = true;
    TapTheTutorialStep(h);
    EXPECT_EQ(RunningTutorial()->currentStep, 12);
    EXPECT_TRUE(page->ActiveInHierarchy());
}

// From step 13 on, the construction page's two lists (the buildings and the queue) do not scroll under
// drags, and only they are locked.
TEST_F(CityTutorial, TheConstructionPageListsHoldStillFromStep13) {
    engine::Harness& h = StartNewPlayer();
    ASSERT_TRUE(PlayUntil(h, 12)) << DescribeTutorialStep();
    engine::World& world = engine::World::Get();
    auto* buildings = world.Find("UICanvas/ConstPage/BuildingScroll", true)->GetComponent<engine::ScrollView>();
    auto* queue = world.Find("UICanvas/ConstPage/QueueBox/QueueScroll", true)->GetComponent<engine::ScrollView>();
    ASSERT_NE(buildings, nullptr);
    ASSERT_NE(queue, nullptr);
    EXPECT_FALSE(buildings->IsLocked());
    EXPECT_FALSE(queue->IsLocked());
    ASSERT_TRUE(PlayUntil(h, 13)) << DescribeTutorialStep();
    EXPECT_TRUE(buildings->IsLocked());
    EXPECT_TRUE(queue->IsLocked());
    EXPECT_FALSE(world.Find("UICanvas/InventoryPage", true) &&
                 world.Find("UICanvas/InventoryPage", true)->GetComponentInChildren<engine::ScrollView>(true)->IsLocked());
}

// Under the veil the map holds still: a drag across it at a map step (the city may scroll then) moves
// neither the camera nor the step, so the hole stays over its tile; a release the tile picker did not
// take does not move on to the OK box that never showed.
TEST_F(CityTutorial, TheMapHoldsStillUnderTheVeil) {
    engine::Harness& h = StartNewPlayer();
    ASSERT_TRUE(PlayUntil(h, 15)) << DescribeTutorialStep();
    ASSERT_FALSE(GameManager::Instance()->blockCityScroll);
    engine::GameObject* pivot = engine::World::Get().Find("CameraPivot", true);
    ASSERT_NE(pivot, nullptr);
    const glm::vec3 before = pivot->transform.Position();
    h.Drag({500.0f, 300.0f}, {1000.0f, 500.0f}, 1.0f);
    h.RunSeconds(0.3f);
    EXPECT_EQ(pivot->transform.Position(), before);
    EXPECT_EQ(RunningTutorial()->currentStep, 15);
}

// A table cut short of the steps the tutorial binds ends the tutorial at its last row without reading
// past it: the veil goes, the chain key stays, no clear event is sent and the city stays.
TEST_F(CityTutorial, ATableCutShortEndsTheTutorialWhereItStops) {
    engine::Harness& h = StartNewPlayer();
    ASSERT_TRUE(PlayUntil(h, 10)) << DescribeTutorialStep();
    TutorialScript* tutorial = RunningTutorial();
    tutorial->tutorialData.resize(11);  // its last row takes the construction button
    TapTheTutorialStep(h);
    ASSERT_EQ(tutorial->currentStep, 11);
    TapTheTutorialStep(h);
    EXPECT_TRUE(tutorial->isEnd);
    EXPECT_EQ(RunningTutorial(), nullptr);
    EXPECT_FALSE(tutorial->tutorialCanvasObj->ActiveInHierarchy());
    EXPECT_TRUE(engine::World::Get().Find("UICanvas/ConstPage", true)->ActiveInHierarchy());  // the tap itself did its work
    h.RunSeconds(3.0f);
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "");
    EXPECT_EQ(AnalyticsLines().find("Tutorial_Clear_CityManagement"), std::string::npos);
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "LocalMap");
}

}  // namespace
