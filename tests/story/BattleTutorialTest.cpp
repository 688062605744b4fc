// The battle's tutorials: the practice checks by the hero's state (moving, dashing, guarding, the
// skill), the end of the first boss tutorial, and both tutorials played over the real scenes by a
// player who does what each step shows, with the controls coming on step by step and every hole over
// the control it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/JoystickScript.h"
#include "city/growth/NextLevelChecker.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/UserAction.h"
#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/services/AnalyticsManager.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"
#include "story/BattleMapTutorialChecker.h"
#include "story/TutorialScript.h"
#include "story/TutorialSetup.h"
#include "story/TutorialSteps.h"
#include "support/BattleScreens.h"
#include "support/DialogueScenes.h"
#include "support/GameTestWorld.h"
#include "support/HarnessTest.h"
#include "support/ScreenRects.h"
#include "support/TutorialDriver.h"

namespace {

// --- The checks on a tutorial object of their own ---

class BattleTutorialChecks : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        MainManager::Instance()->isTutorial = true;
        engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        for (const char* scene : {"LocalMap", "DialogueScene"})
            engine::SceneRegistry::Register(scene, [this, scene] { reached = scene; });
        // A table of the scene's own keeps the tutorial where the test puts it.
        tutorial = TutorialScript::Create(true);
        tutorial->isDebug = true;
        tutorial->tutorialData.assign(22, TutorialStep{"", "", "none", "leftUp", "연습", "true", false, 0});
        checker = tutorial->gameObject->AddComponent<BattleMapTutorialChecker>();
        checker->tutorialScript = tutorial;
        tutorial->bmtc = checker;
    }

    void At(const char* name, int step) {
        tutorial->tutorialName = name;
        tutorial->currentStep = step;
        tutorial->isClear = false;
        checker->pressTime = 0.0f;
        checker->targetCount = 0;
        checker->currentState.clear();
    }

    std::string reached;
    TutorialScript* tutorial = nullptr;
    BattleMapTutorialChecker* checker = nullptr;
};

// Frames of the hero's state, each with its frame time.
using Frames = std::vector<std::pair<const char*, float>>;

TEST_F(BattleTutorialChecks, TheHeroStateClearsEachPracticeStep) {
    struct Case {
        const char* what;
        int step;
        Frames frames;
        bool clear;
    };
    const Frames moveThree(6, {"CharacterMove", 0.5f});
    Frames moveMore = moveThree;
    moveMore.push_back({"CharacterMove", 0.02f});
    const Frames guardThree(6, {"CharacterDefense", 0.5f});
    const Case cases[] = {
        {"moving exactly 3 s", 3, moveThree, false},
        {"moving a frame past 3 s", 3, moveMore, true},
        {"standing does not count as moving", 3, Frames(10, {"CharacterIdle", 0.5f}), false},
        {"guarding while the move step shows", 3, guardThree, false},
        {"guarding exactly 3 s", 9, guardThree, true},
        {"guarding 2.5 s", 9, Frames(5, {"CharacterDefense", 0.5f}), false},
        {"moving at the guard step", 9, moveMore, false},
        {"two dashes", 6, {{"CharacterMove", 0.1f}, {"CharacterDash", 0.1f}, {"CharacterMove", 0.1f},
                           {"CharacterDash", 0.1f}, {"CharacterIdle", 0.1f}}, false},
        {"a long dash counts once", 6, Frames(30, {"CharacterDash", 0.1f}), false},
        {"the third dash", 6, {{"CharacterDash", 0.1f}, {"CharacterMove", 0.1f}, {"CharacterDash", 0.1f},
                               {"CharacterDash", 0.1f}, {"CharacterIdle", 0.1f}, {"CharacterDash", 0.1f}}, true},
        {"attacking at the skill step", 21, {{"CharacterAttack", 0.1f}}, false},
        {"the skill", 21, {{"CharacterAttack", 0.1f}, {"CharacterSkill", 0.1f}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        At("tutorial_battle", c.step);
        for (const auto& [state, seconds] : c.frames) checker->CheckHeroState(state, seconds);
        EXPECT_EQ(tutorial->isClear, c.clear);
        // The dash count starts again once the step is clear.
        if (c.step == 6 && c.clear) {
            EXPECT_EQ(checker->targetCount, 0);
        }
    }
    // The first boss tutorial has no practice: its step 3 is not cleared by walking.
    At("tutorial_moratorium", 3);
    for (const auto& [state, seconds] : moveMore) checker->CheckHeroState(state, seconds);
    EXPECT_FALSE(tutorial->isClear);
}

TEST_F(BattleTutorialChecks, TheFirstWaveStepWaitsForAnEmptyField) {
    At("tutorial_battle", 16);
    checker->CheckEnemies(5);
    EXPECT_FALSE(tutorial->isClear);
    EXPECT_EQ(checker->targetCount, 5);
    checker->CheckEnemies(0);
    EXPECT_TRUE(tutorial->isClear);
    EXPECT_EQ(checker->targetCount, 0);
    // Other steps leave the flag alone.
    At("tutorial_battle", 15);
    checker->CheckEnemies(0);
    EXPECT_FALSE(tutorial->isClear);
}

// Before the boss shows (step 4) an empty field ends nothing; from then on the boss's fall ends the
// tutorial once: one event, the chain key, the slow flash, then the story.
TEST_F(BattleTutorialChecks, TheFirstBossTutorialEndsOnceFromItsFourthStep) {
    PlayerMarks::SetString("clearTutorial", "tutorial_gameTarget");
    for (int step = 1; step <= 3; ++step) {
        At("tutorial_moratorium", step);
        checker->CheckEnemies(0);
    }
    EXPECT_FALSE(checker->checkClear);
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_gameTarget");
    At("tutorial_moratorium", 4);
    checker->CheckEnemies(1);
    EXPECT_FALSE(checker->checkClear);
    checker->CheckEnemies(0);
    checker->CheckEnemies(0);
    EXPECT_TRUE(checker->checkClear);
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_moratorium");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, BattleMapTutorialChecker::kFinishTimeScale);
    world->RunSeconds(0.02f);
    EXPECT_TRUE(reached.empty());
    ASSERT_TRUE(world->RunUntil([this] { return !reached.empty(); }, 10.0f));
    EXPECT_EQ(reached, "DialogueScene");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    const std::string lines = AnalyticsLines();
    const size_t first = lines.find("Tutorial_Clear_Moratorium");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(lines.find("Tutorial_Clear_Moratorium", first + 1), std::string::npos) << "sent twice";
}

// The shipped tables read whole: the battle tutorial's practice steps wait for their checks, every
// other step is read by a tap anywhere (the battle binds no button to a hole), and the first boss
// tutorial waits at its fight.
TEST_F(BattleTutorialChecks, TheShippedTablesWaitWhereTheChecksAre) {
    struct Table {
        const char* name;
        size_t rows;
        std::vector<int> waits;
    };
    for (const Table& table : {Table{"tutorial_battle", 22, {3, 6, 9, 16, 21}}, Table{"tutorial_moratorium", 4, {4}}}) {
        SCOPED_TRACE(table.name);
        std::vector<std::string> problems;
        const std::vector<TutorialStep> steps = ParseTutorialSteps(
            SaveDataController::LoadCsvData(std::string("dataCSV/tutorial/") + table.name), table.name, &problems);
        EXPECT_TRUE(problems.empty()) << (problems.empty() ? "" : problems.front());
        ASSERT_EQ(steps.size(), table.rows);
        for (size_t i = 0; i < steps.size(); ++i) {
            const int step = static_cast<int>(i) + 1;
            const bool waits = std::find(table.waits.begin(), table.waits.end(), step) != table.waits.end();
            EXPECT_EQ(steps[i].wait, waits) << "step " << step;
            if (!waits) {
                EXPECT_EQ(steps[i].mask, "true") << "step " << step << " could not be tapped on";
            }
            EXPECT_FALSE(steps[i].text.empty()) << "step " << step;
        }
    }
}

// --- Both tutorials over the real scenes ---

using screenrect::OnScreen;
using screenrect::Overlap;

engine::Rect RectOf(engine::GameObject* object) {
    return object ? engine::RectTransform::Of(object)->ScreenRect() : engine::Rect{};
}

// The guide's face and text box on the screen and off the hole, and the arrow outside the hole.
void CheckStepLayout(const TutorialScript& tutorial) {
    SCOPED_TRACE(DescribeTutorialStep());
    const engine::Rect hole = TutorialHoleRect(tutorial);
    const bool hasHole = hole.width > 1.0f && hole.height > 1.0f;
    for (const char* part : {"textBox/box/panel", "characterIcon/face/portrait"}) {
        const engine::Rect r = RectOf(tutorial.tutorialCanvasObj->FindChild(part));
        EXPECT_TRUE(OnScreen(r)) << part << " leaves the screen";
        if (hasHole) {
            EXPECT_FALSE(Overlap(r, hole)) << part << " covers the hole";
        }
    }
    const engine::GameObject* arrow = tutorial.tutorialCanvasObj->FindChild("maskArrowGroup/arrowParent");
    if (hasHole && arrow && arrow->ActiveInHierarchy() && tutorial.maskArrowGroup->ActiveInHierarchy()) {
        engine::GameObject* mark = tutorial.arrowObjBounce->FindChild("arrowGlyph/arrowMark");
        const engine::Rect r = RectOf(mark);
        EXPECT_TRUE(OnScreen(r)) << "the arrow leaves the screen";
        EXPECT_FALSE(Overlap(r, hole)) << "the arrow lies in the hole";
    }
}

class BattleTutorialPlay : public HarnessTest {
protected:
    // A new game's city, through the title.
    engine::Harness& IntoTheCity() {
        engine::Harness& h = StartAtTitleAsReturningPlayer();
        h.TapXY(800, 360);
        EXPECT_TRUE(h.RunUntil(
            [] {
                const LoadingPageScript* page = LoadingPageScript::Instance();
                return engine::World::Get().ActiveSceneName() == "LocalMap" && page && !page->IsBusy();
            },
            60.0f));
        h.RunSeconds(8.0f);
        if (!AnalyticsManager::Instance()) engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        return h;
    }

    // The tutorial of the battle scene once its first step shows.
    TutorialScript* TutorialOfTheBattle(engine::Harness& h, const char* name) {
        EXPECT_TRUE(h.RunUntil([] { return battletutorial::InBattle(); }, 60.0f));
        EXPECT_TRUE(h.RunUntil([] { return RunningTutorial() && !RunningTutorial()->nowDelay; }, 60.0f));
        TutorialScript* tutorial = RunningTutorial();
        EXPECT_TRUE(tutorial && tutorial->tutorialName == name) << (tutorial ? tutorial->tutorialName : "튜토리얼 없음");
        return tutorial && tutorial->tutorialName == name ? tutorial : nullptr;
    }
};

// Where each control comes on, and the steps whose hole shows it.
struct Control {
    const char* name;  // under the HUD's joystick group
    int onFrom;
    std::vector<int> holeSteps;
};
const Control kControls[] = {{"FreeJoystickArea/leftJoystick", 3, {2, 3}},
                             {"btnDash", 6, {5, 6}},
                             {"btnDefense", 9, {8, 9}},
                             {"btnAttack", 16, {12}},
                             {"btnSkill", 21, {19, 21}}};

// Whether a control takes touches: the stick (and its keys) on, or the button's face a touch target.
// (The hero itself lights and greys the buttons by its state and SP; a locked one takes no touch at all.)
bool ControlOn(const BattleMapTutorialChecker& checker, const std::string& name) {
    if (name == "FreeJoystickArea/leftJoystick") {
        const JoystickScript* stick = checker.joystickScript.Get();
        const auto* pad = stick ? stick->leftJoystick->GetComponent<engine::Image>() : nullptr;
        return stick && stick->Enabled() && pad && pad->raycastTarget;
    }
    const engine::Image* face = name == "btnDash"      ? checker.btnDashImage.Get()
                                : name == "btnDefense" ? checker.btnDefenseImage.Get()
                                : name == "btnAttack"  ? checker.btnAttackImage.Get()
                                                       : checker.btnSkillImage.Get();
    return face && face->raycastTarget;
}

TEST_F(BattleTutorialPlay, ANewPlayerLearnsToFightAndGoesBackToTheCity) {
    engine::Harness& h = IntoTheCity();
    // Where the equipment tutorial leaves the player: its last step has sent the hero out.
    PlayerMarks::SetString("clearTutorial", "tutorial_equipment");
    MainManager::Instance()->isTutorial = true;
    // The equipment tutorial's villains have taken the two buildings of row 14 by then.
    for (int column : {24, 25}) {
        engine::GameObject* tile = LocalMapLoader::Instance()->TileObject(column, 14);
        auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
        ASSERT_NE(building, nullptr) << "no building at row 14, column " << column;
        building->AddInvadedBuiliding();
    }
    ASSERT_TRUE(StartBattleFromCity(h.world()));
    TutorialScript* tutorial = TutorialOfTheBattle(h, "tutorial_battle");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(tutorial->bmtc.Get(), nullptr);
    const BattleMapTutorialChecker& checker = *tutorial->bmtc;
    ASSERT_TRUE(checker.userAction && checker.joystickScript && checker.btnAttack && checker.btnDash &&
                checker.btnDefense && checker.btnSkill && checker.whiteSpr && checker.mainCamera);
    engine::GameObject* pause = h.world().Find("UICamera/UI/UICanvas/BattleUI/btnPause", true);
    EXPECT_TRUE(pause && !pause->ActiveInHierarchy()) << "no pause in the tutorial";

    std::vector<int> seen;
    const auto atEachStep = [&](TutorialScript& t) {
        seen.push_back(t.currentStep);
        CheckStepLayout(t);
        engine::GameObject* joystick = h.world().Find(battletutorial::kActionButtons, true);
        for (const Control& control : kControls) {
            SCOPED_TRACE(std::string(control.name) + " " + DescribeTutorialStep());
            const bool on = t.currentStep >= control.onFrom;
            EXPECT_EQ(ControlOn(checker, control.name), on);
            // At a practice step the touches go through the veil: a locked control still takes none.
            engine::GameObject* object = joystick->FindChild(control.name);
            if (t.PracticeStep() && !on) {
                const engine::GameObject* hit = engine::UISystem::Get().Raycast(RectOf(object).Center());
                for (; hit; hit = hit->Parent()) EXPECT_NE(hit, object) << "a locked control takes a touch";
            }
            for (int step : control.holeSteps) {
                if (step != t.currentStep) continue;
                const glm::vec2 centre = RectOf(object).Center();
                EXPECT_TRUE(TutorialHoleRect(t).Contains(centre)) << "the hole misses the control";
            }
        }
        // No enemy comes before the step that brings the first wave.
        if (t.currentStep < 16) {
            EXPECT_EQ(MainBattleManager::Instance()->netTotalEnemy, 0);
        }
    };
    std::string where;
    ASSERT_TRUE(PlayBattleTutorial(h, atEachStep, &where)) << where;
    std::string steps;
    for (int step : seen) steps += std::to_string(step) + " ";
    EXPECT_EQ(seen.size(), tutorial->tutorialData.size()) << steps;
    ASSERT_TRUE(h.RunUntil([] { return engine::World::Get().ActiveSceneName() == "LocalMap"; }, 60.0f))
        << engine::World::Get().ActiveSceneName();
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_battle");
    EXPECT_NE(AnalyticsLines().find("Tutorial_Clear_Battle"), std::string::npos);
}

TEST_F(BattleTutorialPlay, TheFirstBossTutorialLeadsThroughItsStoryBackToTheCity) {
    engine::Harness& h = IntoTheCity();
    // Where the game-goal tutorial leaves the player: the villain gauge full, the boss battle chosen.
    PlayerMarks::SetString("clearTutorial", "tutorial_gameTarget");
    MainManager::Instance()->isTutorial = true;
    engine::Json record = GameManager::Instance()->dataJSON["ID"];
    record["VILLAIN_GAUGE"] = 100.0f;
    record["STORY_EVENT"] = record["CITY_LEVEL"].AsInt();  // the first boss's story not seen yet
    ASSERT_NE(FindInScene<NextLevelChecker>(), nullptr);
    FindInScene<NextLevelChecker>()->SetVillainGauge(true);
    std::string error;
    ASSERT_TRUE(engine::TapUI("UICanvas/sideUI/TouchBtnBattleLocation", &error)) << error;
    h.RunFrames(3);
    ASSERT_TRUE(MainBattleManager::Instance()->isStoryBattle);
    ASSERT_TRUE(h.RunUntil([] { return LocalMapUIViewController::Instance()->missionBoxObj->ActiveSelf(); }, 5.0f));
    ASSERT_TRUE(engine::TapUI("UICanvas/missionBoxObj/TouchBtnBattleStart", &error)) << error;
    ASSERT_TRUE(h.RunUntil([] { return dialogue::Reader() && !dialogue::Reader()->fileName.empty(); }, 30.0f));
    ASSERT_EQ(dialogue::Reader()->fileName, "tutorial_2");
    ASSERT_TRUE(dialogue::TapThrough(h.world()));

    TutorialScript* tutorial = TutorialOfTheBattle(h, "tutorial_moratorium");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(MainBattleManager::Instance()->isMoratoriumTutorial);
    // The boss is strong; this hero is stronger, so the test does not fight for long.
    HeroStats::Instance()->finalStat.Set("attack", 400.0f);
    UserAction* hero = tutorial->bmtc->userAction.Get();
    ASSERT_NE(hero, nullptr);
    hero->unitData.power = 400.0f;

    const auto atEachStep = [&](TutorialScript& t) {
        CheckStepLayout(t);
        const bool shown = t.currentStep >= 4;
        EXPECT_EQ(tutorial->enemyGroup->ActiveSelf(), shown) << DescribeTutorialStep();
        if (!shown) {
            // Nobody on the field before the boss shows: nothing ends.
            EXPECT_EQ(MainBattleManager::Instance()->netTotalEnemy, 0);
            EXPECT_FALSE(t.bmtc->checkClear);
            EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_gameTarget");
        } else {
            EXPECT_GT(MainBattleManager::Instance()->netTotalEnemy, 0);
            engine::GameObject* gauge = h.world().Find("UICamera/UI/UICanvas/BattleUI/bossHPGauge", true);
            EXPECT_TRUE(gauge && gauge->ActiveInHierarchy()) << "the boss's gauge";
        }
    };
    std::string where;
    ASSERT_TRUE(PlayMoratoriumTutorial(h, atEachStep, &where)) << where;
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_moratorium");

    ASSERT_TRUE(h.RunUntil([] { return dialogue::Reader() && !dialogue::Reader()->fileName.empty(); }, 30.0f));
    EXPECT_EQ(dialogue::Reader()->fileName, "tutorial_3");
    ASSERT_TRUE(dialogue::TapThrough(h.world()));
    ASSERT_TRUE(h.RunUntil([] { return engine::World::Get().ActiveSceneName() == "LocalMap"; }, 60.0f))
        << engine::World::Get().ActiveSceneName();
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_complete");
    EXPECT_FALSE(MainManager::Instance()->isTutorial);
    const std::string lines = AnalyticsLines();
    const size_t first = lines.find("Tutorial_Clear_Moratorium");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(lines.find("Tutorial_Clear_Moratorium", first + 1), std::string::npos) << "the end ran twice";
}

}  // namespace
