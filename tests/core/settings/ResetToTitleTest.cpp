// The full data reset played through: from the city's settings page to the title, which makes the
// game state anew and asks about the tutorial again.
#include "app/GameScenes.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/growth/InvestController.h"
#include "core/events/EventManager.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/shell/AppServices.h"
#include "core/shell/PopUpController.h"
#include "core/shell/TitleScript.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/platform/Platform.h"
#include "support/HarnessTest.h"

class ResetToTitle : public HarnessTest {
protected:
    // The title, then the city of a player who finished the tutorial.
    engine::Harness& EnterCity() {
        engine::HarnessOptions options;
        options.clock = 1798966800;
        options.seed = 7;
        engine::Harness& h = StartAtTitleAsReturningPlayer(options);
        h.TapXY(800, 650);
        EXPECT_TRUE(h.RunUntil([] { return LocalMapUIViewController::Instance() != nullptr; }, 10.0f));
        h.RunSeconds(5.0f);
        return h;
    }

    // The settings page's reset with both questions answered yes.
    static void Reset(engine::Harness& h) {
        std::string error;
        for (const char* control : {"TouchBtnSettingPage", "BtnInitialize", "btnOK", "btnOK"}) {
            ASSERT_TRUE(h.Tap(control, &error)) << control << ": " << error;
            h.RunSeconds(0.2f);
        }
    }
};

TEST_F(ResetToTitle, TheTitleAsksAboutTheTutorialAgain) {
    engine::Harness& h = EnterCity();
    auto& platform = engine::Platform::Get();
    ASSERT_NE(GameManager::Instance(), nullptr);
    GameManager::Instance()->dataJSON["ID"]["CASH"] = 4321;
    Reset(h);

    // The title removes the game state; the next tap asks about the tutorial.
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.world().Find("TitleScript") != nullptr && GameManager::Instance() == nullptr; }, 10.0f));
    EXPECT_FALSE(MainManager::Instance()->isTryInit);
    EXPECT_EQ(platform.cloud.GetString("clearTutorial"), "");
    EXPECT_FALSE(platform.cloud.Has("SAVE_DB"));
    h.RunSeconds(4.0f);
    h.TapXY(800, 650);
    h.RunFrames(2);
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->message,
              "튜토리얼을 진행하시겠습니까?\n진행한 튜토리얼이 있을 경우 이어서 진행됩니다.");
}

// The reset leaves nothing of the old game in what is saved: no build queue row, no hero-challenge
// record, no money figure and no investment level, also when "getMoney" runs before the city closes.
TEST_F(ResetToTitle, NothingOfTheOldGameIsSavedOrShown) {
    engine::Harness& h = EnterCity();
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    engine::Json row = engine::Json::Object();
    row["KEY"] = "r1_0";
    row["TIME"] = 500;
    gm->buildQueue["BUILDQUEUE"].Add(row);
    gm->challengeJSON["STAGE"] = 4;
    gm->nowGold = 987654;
    gm->nowMaterial = 55555;
    auto& prefs = engine::Platform::Get().prefs;
    for (const char* key : kInvestPrefKeys) prefs.SetInt(key, 3);

    std::string error;
    for (const char* control : {"TouchBtnSettingPage", "BtnInitialize", "btnOK"}) {
        ASSERT_TRUE(h.Tap(control, &error)) << control << ": " << error;
        h.RunSeconds(0.2f);
    }
    ASSERT_TRUE(h.Tap("btnOK", &error)) << error;
    // The HUD shows the money anew while the city is still open.
    EventManager::Instance().Broadcast("getMoney");
    ASSERT_TRUE(h.RunUntil(
        [&] { return h.world().Find("TitleScript") != nullptr && GameManager::Instance() == nullptr; }, 10.0f));

    const std::string local = CloudDataSynchronizer::Instance()->LoadLocalData();
    const std::optional<engine::Json> saved = engine::Json::Parse(local);
    ASSERT_TRUE(saved) << local;
    EXPECT_EQ((*saved)["BuildQueue"]["BUILDQUEUE"].Count(), 0u);
    EXPECT_EQ((*saved)["Challenge"].Count(), 0u);
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["CASH"].AsInt(), 10000);
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["MATERIAL"].AsInt(), 5000);
    EXPECT_EQ((*saved)["MapData"]["14"]["23"]["peace"].AsInt(), 50);
    for (const char* key : kInvestPrefKeys) EXPECT_EQ(prefs.GetInt(key, 0), 1) << key;
}
