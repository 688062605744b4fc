// The tutorial engine on small step tables of its own: which tutorial a scene runs, taps through the
// veil and the hole, calls from the game, delays, waits, the end of a tutorial and a table that runs out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/save/PlayerMarks.h"
#include "core/services/AnalyticsManager.h"
#include "core/shell/LoadingPageScript.h"
#include "engine/resource/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "story/BattleMapTutorialChecker.h"
#include "story/TutorialMethodControl.h"
#include "story/TutorialScript.h"
#include "support/GameTestWorld.h"

namespace {

constexpr const char* kHeader = "step,pos,scale,arrow,corner,text,mask,wait,delay\n";

class TutorialWorld : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        shippedData = engine::Resources::DataDir();
        engine::Resources::SetDataDir(saveDir / "data");
        MainManager::Instance()->isTutorial = true;
        engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        reached.clear();
        for (const char* scene : {"LocalMap", "DialogueScene"})
            engine::SceneRegistry::Register(scene, [this, scene] {
                reached = scene;
                engine::GameObject::Create(std::string("Reached") + scene);
            });
    }
    void TearDown() override {
        engine::Resources::SetDataDir(shippedData);
        GameTestWorld::TearDown();
    }

    void WriteTable(const std::string& name, const std::string& rows) {
        const std::filesystem::path folder = saveDir / "data" / "dataCSV" / "tutorial";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".csv")) << kHeader << rows;
    }

    // The tutorial object of a scene, through its first frame.
    TutorialScript* Start(bool battleScene = false) {
        tutorial = TutorialScript::Create(battleScene);
        methods = tutorial->gameObject->AddComponent<TutorialMethodControl>();
        tutorial->tutorialMethodControl = methods;
        world->RunFrames(2);
        return tutorial;
    }

    void TapAt(const engine::GameObject* object) {
        const auto point = engine::UITapPoint(object);
        ASSERT_TRUE(point) << object->name;
        engine::TapScreen(*point);
        world->RunFrames(2);
    }
    void TapAnywhere() { TapAt(tutorial->noMaskColliderObj.Get()); }
    std::string Text() const { return tutorial->tutorialText->GetText(); }
    float VeilAlpha() const { return tutorial->blackSpr->Child(0)->GetComponent<engine::Image>()->color.a; }

    std::filesystem::path shippedData;
    std::string reached;
    TutorialScript* tutorial = nullptr;
    TutorialMethodControl* methods = nullptr;
};

const char* kCityRows =
    "1,,,none,leftUp,어서 오세요 시장님!,true,,\n"
    "2,,,none,rightUp,잠시 기다려요,true,,2\n"
    "3,2.00_-1.00,3.00_1.50,up,rightDown,건설 버튼을 눌러 보세요,,,\n"
    "4,,,none,leftDown,조건을 기다려요,true,wait,\n"
    "5,-1.00_0.50,2.00_2.00,none,rightDown,잘했어요!,white,,\n";

TEST_F(TutorialWorld, TheChainPicksTheTutorialOfTheSceneOrNone) {
    WriteTable("tutorial_cityManagement", kCityRows);
    WriteTable("tutorial_battle", kCityRows);
    struct Case { const char* cleared; bool battle; const char* runs; };
    for (const Case& c : {Case{"", false, "tutorial_cityManagement"}, Case{"tutorial_equipment", true, "tutorial_battle"},
                          Case{"tutorial_equipment", false, ""}, Case{"tutorial_complete", false, ""},
                          Case{"tutorial_complete", true, ""}, Case{"tutorial_moratorium", true, ""},
                          Case{"tutorial_battle", false, ""} /* the game-goal table is missing */}) {
        PlayerMarks::SetString("clearTutorial", c.cleared);
        Start(c.battle);
        EXPECT_EQ(tutorial->tutorialName, c.runs) << c.cleared;
        EXPECT_EQ(tutorial->gameObject->ActiveSelf(), std::string(c.runs) != "") << c.cleared;
        EXPECT_EQ(tutorial->isEnd, std::string(c.runs).empty()) << c.cleared;
        engine::Destroy(tutorial->gameObject);
        world->RunFrames(1);
    }
}

// Through the five steps: a tap anywhere on a full mask, a delay that hides the overlay and ignores
// taps, a hole that only the game's call moves on, a wait for a condition, and the last tap's end.
TEST_F(TutorialWorld, StepsMoveOnByTapCallDelayAndCondition) {
    WriteTable("tutorial_cityManagement", kCityRows);
    PlayerMarks::SetString("clearTutorial", "");
    LoadingPageScript::Create();
    Start();
    ASSERT_EQ(tutorial->tutorialName, "tutorial_cityManagement");
    EXPECT_EQ(tutorial->currentStep, 1);
    EXPECT_EQ(Text(), "어서 오세요 시장님!");
    EXPECT_FLOAT_EQ(VeilAlpha(), 0.6f);
    EXPECT_TRUE(tutorial->noMaskColliderObj->ActiveSelf());
    EXPECT_FALSE(tutorial->btnTarget->gameObject->ActiveSelf());
    EXPECT_EQ(tutorial->characterIcon->transform.localPosition, glm::vec3(-8.0f, 3.4f, 0.0f));
    EXPECT_EQ(methods->lastStep, 1);

    // Step 2 waits 2 s behind a hidden overlay; taps meanwhile do nothing.
    TapAnywhere();
    EXPECT_EQ(tutorial->currentStep, 2);
    EXPECT_TRUE(tutorial->nowDelay);
    EXPECT_FALSE(tutorial->tutorialCanvasObj->ActiveSelf());
    engine::TapScreen({800.0f, 360.0f});
    world->RunSeconds(1.0f);
    EXPECT_EQ(tutorial->currentStep, 2);
    EXPECT_TRUE(world->RunUntil([&] { return tutorial->tutorialCanvasObj->ActiveSelf(); }, 1.5f));
    EXPECT_FALSE(tutorial->nowDelay);
    EXPECT_EQ(Text(), "잠시 기다려요");
    EXPECT_EQ(tutorial->textBox->transform.localPosition, glm::vec3(2.8f, 3.4f, 0.0f));

    // Step 3: the hole with its arrow; neither the veil nor the hole moves it on by a tap.
    TapAnywhere();
    ASSERT_EQ(tutorial->currentStep, 3);
    EXPECT_EQ(tutorial->maskGroup->transform.localPosition, glm::vec3(2.0f, -1.0f, 0.0f));
    EXPECT_EQ(tutorial->maskGroup->transform.localScale, glm::vec3(3.0f, 1.5f, 0.0f));
    EXPECT_TRUE(tutorial->arrowParent->ActiveSelf());
    EXPECT_FALSE(tutorial->noMaskColliderObj->ActiveSelf());
    EXPECT_TRUE(tutorial->btnTarget->gameObject->ActiveSelf());
    TapAt(tutorial->btnTarget->gameObject);
    TapAt(tutorial->blackSpr->Child(0));
    EXPECT_EQ(tutorial->currentStep, 3);
    tutorial->SetOKNextTrue();
    EXPECT_EQ(tutorial->currentStep, 4);
    EXPECT_EQ(methods->lastStep, 4);

    // Step 4 waits for its condition: taps do not count, the condition shows step 5 at once.
    TapAnywhere();
    TapAnywhere();
    EXPECT_EQ(tutorial->currentStep, 4);
    EXPECT_TRUE(tutorial->nowActionCheck);
    tutorial->isClear = true;
    world->RunFrames(2);
    EXPECT_EQ(tutorial->currentStep, 5);
    EXPECT_FALSE(tutorial->isClear);
    EXPECT_FALSE(tutorial->nowActionCheck);

    // Step 5: a white mask (no veil) with a hole and no arrow.
    EXPECT_FLOAT_EQ(VeilAlpha(), 0.0f);
    EXPECT_FALSE(tutorial->arrowParent->ActiveSelf());
    EXPECT_TRUE(tutorial->maskArrowGroup->ActiveSelf());
    EXPECT_EQ(tutorial->maskGroup->transform.localPosition, glm::vec3(-1.0f, 0.5f, 0.0f));

    // The last tap: the chain moves on, the clear event goes out and the dialogue scene loads.
    TapAnywhere();
    EXPECT_TRUE(tutorial->isEnd);
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_cityManagement");
    EXPECT_NE(AnalyticsLines().find("Tutorial_Clear_CityManagement"), std::string::npos);
    EXPECT_TRUE(world->RunUntil([&] { return reached == "DialogueScene"; }, 10.0f));
}

TEST_F(TutorialWorld, TheArrowPointsAtTheHoleFromItsSide) {
    WriteTable("tutorial_cityManagement",
               "1,1.00_2.00,2.00_1.00,up,leftUp,위,,,\n"
               "2,1.00_2.00,2.00_1.00,down,leftUp,아래,,,\n"
               "3,1.00_2.00,2.00_1.00,left,leftUp,왼쪽,,,\n"
               "4,1.00_2.00,2.00_1.00,right,leftUp,오른쪽,,,\n");
    PlayerMarks::SetString("clearTutorial", "");
    Start();
    struct Case { float turn; glm::vec2 arrow; };
    // Up: below the hole by its height + 1; down: above; left: right of it by its width + 1; right: left.
    const Case cases[] = {{0.0f, {0.0f, -2.0f}}, {180.0f, {0.0f, 2.0f}}, {90.0f, {3.0f, 0.0f}}, {-90.0f, {-3.0f, 0.0f}}};
    for (int step = 1; step <= 4; ++step) {
        const Case& c = cases[step - 1];
        ASSERT_EQ(tutorial->currentStep, step);
        EXPECT_EQ(tutorial->arrowParent->transform.localPosition, glm::vec3(1.0f, 2.0f, 0.0f)) << step;
        EXPECT_FLOAT_EQ(tutorial->arrowParent->transform.localEulerAngles.z, c.turn) << step;
        EXPECT_NEAR(tutorial->arrowObj->transform.localPosition.x, c.arrow.x, 1e-4f) << step;
        EXPECT_NEAR(tutorial->arrowObj->transform.localPosition.y, c.arrow.y, 1e-4f) << step;
        if (step < 4) tutorial->SetOKNextTrue();
    }
}

// Called on at its last row, the tutorial ends cleanly: logged, nothing read past the table, the
// chain left where it was and no scene change; later calls do nothing.
TEST_F(TutorialWorld, ATableThatRunsOutEndsTheTutorialWithoutMovingTheChain) {
    WriteTable("tutorial_equipment", "1,,,none,leftUp,장비,true,,\n2,,,none,leftUp,끝,true,wait,\n");
    PlayerMarks::SetString("clearTutorial", "tutorial_cityManagement");
    Start();
    ASSERT_EQ(tutorial->tutorialName, "tutorial_equipment");
    tutorial->SetOKNextTrue();
    ASSERT_EQ(tutorial->currentStep, 2);
    engine::Log::Clear();
    tutorial->isClear = true;
    TapAnywhere();  // the wait starts, and the condition already holds
    world->RunFrames(2);
    EXPECT_TRUE(tutorial->isEnd);
    EXPECT_FALSE(tutorial->tutorialCanvasObj->ActiveSelf());
    EXPECT_TRUE(engine::Log::Contains("표는 2단계까지"));
    tutorial->SetOKNextTrue();
    engine::TapScreen({800.0f, 360.0f});
    world->RunFrames(2);
    EXPECT_EQ(tutorial->currentStep, 3);
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_cityManagement");
    EXPECT_TRUE(reached.empty());
}

TEST_F(TutorialWorld, TheChainKeyMovesOnlyForward) {
    struct Case { const char* now; const char* cleared; const char* after; };
    for (const Case& c : {Case{"", "tutorial_cityManagement", "tutorial_cityManagement"},
                          Case{"tutorial_cityManagement", "tutorial_battle", "tutorial_battle"},
                          Case{"tutorial_battle", "tutorial_equipment", "tutorial_battle"},
                          Case{"tutorial_complete", "tutorial_gameTarget", "tutorial_complete"},
                          Case{"tutorial_gameTarget", "tutorial_gameTarget", "tutorial_gameTarget"},
                          Case{"", "tutorial_debug", ""}}) {
        PlayerMarks::SetString("clearTutorial", c.now);
        TutorialScript::MarkCleared(c.cleared);
        EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), c.after) << c.now << " -> " << c.cleared;
    }
}

// Battle steps 3 and 9: a press starts the wait for the battle checker's condition (repeated presses
// start no second wait), and the condition moves on exactly one step.
TEST_F(TutorialWorld, BattleCheckStepsWaitForTheCheckerOnce) {
    std::string rows;
    for (int step = 1; step <= 5; ++step) rows += std::to_string(step) + ",,,none,leftUp,전투 " + std::to_string(step) + ",true,,\n";
    WriteTable("tutorial_battle", rows);
    PlayerMarks::SetString("clearTutorial", "tutorial_equipment");
    tutorial = TutorialScript::Create(true);
    auto* checker = tutorial->gameObject->AddComponent<BattleMapTutorialChecker>();
    tutorial->bmtc = checker;
    world->RunFrames(2);
    ASSERT_EQ(tutorial->tutorialName, "tutorial_battle");
    EXPECT_EQ(checker->lastStep, 1);
    TapAnywhere();
    TapAnywhere();
    ASSERT_EQ(tutorial->currentStep, 3);
    EXPECT_EQ(checker->lastStep, 3);
    for (int i = 0; i < 3; ++i) TapAnywhere();
    EXPECT_EQ(tutorial->currentStep, 3);
    checker->pressTime = 3.0f;
    tutorial->isClear = true;
    world->RunFrames(3);
    EXPECT_EQ(tutorial->currentStep, 4);
    EXPECT_FLOAT_EQ(checker->pressTime, 0.0f);
    world->RunFrames(3);
    EXPECT_EQ(tutorial->currentStep, 4);
}

// Equipment step 2 (the store open) locks the store's list and not the inventory's; step 17 (the
// inventory open) locks the inventory's.
TEST_F(TutorialWorld, EquipmentStepsLockTheListOfThePageTheyShow) {
    std::string rows;
    for (int step = 1; step <= 18; ++step) rows += std::to_string(step) + ",,,none,leftUp,장비,true,,\n";
    WriteTable("tutorial_equipment", rows);
    PlayerMarks::SetString("clearTutorial", "tutorial_cityManagement");
    engine::GameObject* canvas = engine::GameObject::Create("UICanvas");
    engine::GameObject* store = engine::GameObject::Create("normalStore", engine::GameObject::Create("StorePage", canvas));
    auto* storeList = engine::GameObject::Create("itemList", store)->AddComponent<engine::ScrollView>();
    auto* inventoryList = engine::GameObject::Create("itemList", engine::GameObject::Create("InventoryPage", canvas))
                              ->AddComponent<engine::ScrollView>();
    Start();
    ASSERT_EQ(tutorial->tutorialName, "tutorial_equipment");
    tutorial->SetOKNextTrue();
    world->RunSeconds(0.2f);
    EXPECT_TRUE(storeList->IsLocked());
    EXPECT_FALSE(inventoryList->IsLocked());
    while (tutorial->currentStep < 17) tutorial->SetOKNextTrue();
    EXPECT_FALSE(inventoryList->IsLocked());  // after its 0.1 s
    world->RunSeconds(0.2f);
    EXPECT_TRUE(inventoryList->IsLocked());
}

}  // namespace
