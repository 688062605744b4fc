// The tap on the title: ignored before sign-in and before the terms are accepted; then the city, the
// story scene or a new game, by the cloud's "clearTutorial" and the answer to the tutorial question.
#include "app/GameScenes.h"
#include "support/DialogueScenes.h"
#include "support/TitleTestKit.h"

#include "combat/state/MainBattleManager.h"
#include "core/save/PlayerMarks.h"
#include "core/shell/TitleScript.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/scene/World.h"

namespace {
const char* const kSavedGame = R"({"CharacterData":{"ID":{"CASH":77}}})";
}

using TitleTap = TitleRun;

TEST_F(TitleTap, LeadsOnByTutorialProgressAndAnswer) {
    enum class Answer { None, Ok, No };
    struct Case {
        const char* name;
        const char* clearTutorial;
        Answer answer;
        const char* scene;
        bool keepsSave;
        const char* clearTutorialAfter;
        bool isTutorial;
        const char* analytics;  // the event the choice sends ("" none)
    };
    for (const Case& c : std::vector<Case>{
             {"complete", "tutorial_complete", Answer::None, "LocalMap", true, "tutorial_complete", false, ""},
             {"OK, not begun", "", Answer::Ok, "DialogueScene", false, "", true, "Tutorial_start"},
             {"OK, equipment", "tutorial_equipment", Answer::Ok, "DialogueScene", true, "tutorial_cityManagement", true,
              "Tutorial_resume"},
             {"OK, battle", "tutorial_battle", Answer::Ok, "DialogueScene", true, "tutorial_cityManagement", true,
              "Tutorial_resume"},
             {"OK, city management", "tutorial_cityManagement", Answer::Ok, "DialogueScene", true,
              "tutorial_cityManagement", true, "Tutorial_resume"},
             {"No", "tutorial_cityManagement", Answer::No, "LocalMap", false, "tutorial_complete", false,
              "Tutorial_No"},
         }) {
        SCOPED_TRACE(c.name);
        engine::Harness& h = SignedInTitle();
        auto& cloud = engine::Platform::Get().cloud;
        cloud.SetString("clearTutorial", c.clearTutorial);
        ASSERT_TRUE(MainManager::Instance()->isLogin);
        MainManager::Instance()->loadedData = kSavedGame;

        h.TapXY(800, 650);
        if (c.answer == Answer::None) {
            EXPECT_EQ(PopUpController::Instance()->Top(), nullptr);
        } else {
            EXPECT_EQ(TopPopupText(), "튜토리얼을 진행하시겠습니까?\n진행한 튜토리얼이 있을 경우 이어서 진행됩니다.");
            ASSERT_TRUE(h.Tap(c.answer == Answer::Ok ? "btnOK" : "btnNo"));
        }
        EXPECT_EQ(ReachedScene(), c.scene);
        EXPECT_EQ(MainManager::Instance()->loadedData, c.keepsSave ? kSavedGame : "");
        EXPECT_EQ(cloud.GetString("clearTutorial"), c.clearTutorialAfter);
        EXPECT_EQ(MainManager::Instance()->isTutorial, c.isTutorial);
        std::string events = AnalyticsLines();
        for (const char* event : {"Tutorial_start", "Tutorial_resume", "Tutorial_No"}) {
            bool sent = events.find(std::string("\"") + event + "\"") != std::string::npos;
            EXPECT_EQ(sent, std::string(c.analytics) == event) << event;
        }
    }
}

TEST_F(TitleTap, IgnoredUntilSignedInAndTermsAccepted) {
    // Not signed in: the synchronizer's notice is up, the tap does nothing.
    {
        engine::Harness& h = NewRun();
        engine::Platform::Get().cloud.Initialize();
        h.world().LoadSceneNow("Title");
        h.RunFrames(3);
        EXPECT_FALSE(MainManager::Instance()->isLogin);
        EXPECT_EQ(TopPopupText(), "서버 데이터를 가져오지 못했습니다.");
        h.TapXY(800, 650);
        h.RunSeconds(1.0f);
        auto* title = h.world().Find("TitleScript")->GetComponent<TitleScript>();
        EXPECT_FALSE(title->touch);
        EXPECT_EQ(ReachedScene(4.0f), "");
        EXPECT_EQ(PopUpController::Instance()->OpenPopups().size(), 1u);
    }
    // Signed in, terms not yet accepted: the page shows; a tap beside it is ignored; the tap on its
    // button accepts the terms without also starting the game; the next tap leads on.
    {
        engine::Harness& h = SignedInTitle(false);
        engine::Platform::Get().cloud.SetString("clearTutorial", "tutorial_complete");
        ASSERT_TRUE(MainManager::Instance()->isLogin);
        auto* title = h.world().Find("TitleScript")->GetComponent<TitleScript>();
        ASSERT_NE(h.world().Find("policyObj"), nullptr);
        h.TapXY(20, 20);
        EXPECT_FALSE(title->touch);
        ASSERT_TRUE(h.Tap("AcceptPolicy"));
        EXPECT_TRUE(title->isAccecpt);
        EXPECT_FALSE(title->touch);
        EXPECT_EQ(h.world().Find("policyObj"), nullptr);
        EXPECT_TRUE(engine::Platform::Get().cloud.GetBool("policy"));
        h.TapXY(800, 650);
        EXPECT_TRUE(title->touch);
        EXPECT_EQ(ReachedScene(), "LocalMap");
    }
    // Accepted once, the page stays away at the next start.
    {
        SignedInTitle(false, false);
        EXPECT_EQ(harness->world().Find("policyObj"), nullptr);
    }
}

// A city saved while its first tutorial ran (the game quit or killed in it) offers the tutorial again;
// only a tutorial mark neither store holds counts as lost and leads to the city. A new player's yes
// marks the first tutorial begun, so a start after a quit in it finds the mark.
TEST_F(TitleTap, AFirstTutorialLeftUnfinishedIsOfferedAgainOverItsSavedCity) {
    struct Case {
        const char* name;
        bool markHeld;  // "clearTutorial" held as "" (false: in neither store)
        const char* scene;
    };
    for (const Case& c : std::vector<Case>{{"begun and left", true, "DialogueScene"}, {"mark lost", false, "LocalMap"}}) {
        SCOPED_TRACE(c.name);
        engine::Harness& h = SignedInTitle();
        if (c.markHeld) PlayerMarks::SetString("clearTutorial", "");
        else PlayerMarks::Delete("clearTutorial");
        MainManager::Instance()->loadedData = kSavedGame;
        MainManager::Instance()->hasSavedGame = true;
        h.TapXY(800, 650);
        if (c.markHeld) {
            EXPECT_EQ(TopPopupText(), "튜토리얼을 진행하시겠습니까?\n진행한 튜토리얼이 있을 경우 이어서 진행됩니다.");
            ASSERT_TRUE(h.Tap("btnOK"));
        } else {
            EXPECT_EQ(PopUpController::Instance()->Top(), nullptr);
        }
        EXPECT_EQ(ReachedScene(), c.scene);
        EXPECT_EQ(MainManager::Instance()->loadedData, kSavedGame);
        EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), c.markHeld ? "" : "tutorial_complete");
    }
    // A new player's yes: the mark is held from then on.
    engine::Harness& h = SignedInTitle();
    PlayerMarks::Delete("clearTutorial");
    h.TapXY(800, 650);
    ASSERT_TRUE(h.Tap("btnOK"));
    EXPECT_EQ(ReachedScene(), "DialogueScene");
    EXPECT_TRUE(PlayerMarks::Has("clearTutorial"));
    EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "");
}

TEST_F(TitleTap, OnlyTheFirstTapLeadsOn) {
    engine::Harness& h = SignedInTitle();
    h.TapXY(800, 650);
    ASSERT_EQ(PopUpController::Instance()->OpenPopups().size(), 1u);
    h.TapXY(100, 650);
    h.TapXY(1500, 100);
    EXPECT_EQ(PopUpController::Instance()->OpenPopups().size(), 1u);
}

// The story scene of a new player's tutorial, skipped as a player skips it, goes on to the city.
TEST_F(TitleTap, TheStorySceneSkippedLeadsOnToTheCity) {
    engine::Harness& h = NewRun();
    RegisterGameScenes();  // the real story scene, not the recording one
    engine::SceneRegistry::Register("LocalMap", [] { engine::GameObject::Create("ReachedLocalMap"); });
    engine::Platform::Get().cloud.Initialize();
    engine::Platform::Get().gameService.SignIn();  // as the title leaves a player
    engine::Platform::Get().cloud.SetString("clearTutorial", "");
    h.world().LoadSceneNow("DialogueScene");
    MainManager::Instance()->isTutorial = true;
    h.RunUntil([] { return dialogue::Reader() && !dialogue::Reader()->fileName.empty(); }, 8.0f);
    ASSERT_NE(dialogue::Reader(), nullptr);
    EXPECT_EQ(dialogue::Reader()->fileName, "tutorial_0");
    ASSERT_TRUE(dialogue::Skip(h.world()));
    EXPECT_EQ(ReachedScene(12.0f), "LocalMap");
}

// After a full data reset the title removes the game-state managers, so the next scene makes them anew;
// the app's own services stay.
TEST_F(TitleTap, DataResetReturnsToATitleWithoutTheGameState) {
    engine::Harness& h = NewRun();
    EnsureAppServices(false);
    engine::GameObject::Create("MainBattleManager")->AddComponent<MainBattleManager>();
    SpriteDictionary::Create();
    h.RunFrames(1);
    ASSERT_NE(MainBattleManager::Instance(), nullptr);
    ASSERT_NE(SpriteDictionary::Instance(), nullptr);
    MainManager::Instance()->isTryInit = true;
    h.world().LoadScene("Title");
    h.RunFrames(3);
    EXPECT_FALSE(MainManager::Instance()->isTryInit);
    EXPECT_EQ(MainBattleManager::Instance(), nullptr);
    EXPECT_EQ(SpriteDictionary::Instance(), nullptr);
    EXPECT_NE(PopUpController::Instance(), nullptr);
    EXPECT_NE(MainManager::Instance(), nullptr);
}
