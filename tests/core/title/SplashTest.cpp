// The splash: the logo, the cloud store's start, the title loaded behind the bar; and a store that
// fails to start, which asks the player to retry or to play with the local data.
#include "support/TitleTestKit.h"

#include "core/save/DataEncryptDecrypInitial.h"
#include "core/shell/SplashScript.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"

using Splash = TitleRun;

TEST_F(Splash, StartsTheStoreSignsInAndLoadsTheTitle) {
    engine::Harness& h = NewRun();
    h.world().LoadSceneNow("Splash");
    auto* splash = h.world().Find("SplashScript")->GetComponent<SplashScript>();
    h.RunSeconds(0.5f);
    EXPECT_TRUE(splash->isLoadSuccess);
    EXPECT_TRUE(engine::Platform::Get().gameService.IsSignedIn());
    EXPECT_TRUE(engine::Log::Contains("-------------서버 연동 성공!--------------"));
    // Logo in, held, out, then the message; the title follows within a few frames of loading.
    h.RunSeconds(3.0f);
    EXPECT_EQ(h.world().ActiveSceneName(), "Splash");
    h.RunSeconds(1.2f);
    EXPECT_EQ(splash->textMessage->GetText(), "서버 데이터 연동 중");
    EXPECT_TRUE(h.RunUntil([&] { return h.world().ActiveSceneName() == "Title"; }, 2.0f));
    EXPECT_NE(MainManager::Instance(), nullptr);
}

TEST_F(Splash, ProgressShowsAsPercentAndBar) {
    engine::Harness& h = NewRun();
    h.world().LoadSceneNow("Splash");
    auto* splash = h.world().Find("SplashScript")->GetComponent<SplashScript>();
    splash->StopAllRoutines();
    struct Case {
        float progress;
        const char* text;
        float bar;
    };
    for (const Case& c : std::vector<Case>{
             {0.45f, "50 %", 0.5f}, {0.0f, "0 %", 0.0f}, {0.9f, "100 %", 1.0f}, {0.1f, "11 %", 0.1111f}}) {
        splash->ShowLoadProgress(c.progress);
        EXPECT_EQ(splash->textPercentage->GetText(), c.text) << c.progress;
        h.RunSeconds(0.15f);
        EXPECT_NEAR(splash->loadingBar->transform.localScale.x, c.bar, 1e-3f) << c.progress;
    }
}

TEST_F(Splash, FailedStoreStartAsksAndRetries) {
    engine::Harness& h = NewRun();
    auto& cloud = engine::Platform::Get().cloud;
    cloud.SetFailNextInitialize(true);
    h.world().LoadSceneNow("Splash");
    h.RunSeconds(5.5f);
    EXPECT_EQ(TopPopupText(), "서버 데이터를 가져오지 못했습니다.");
    ASSERT_TRUE(h.Tap("btnOK"));
    EXPECT_EQ(TopPopupText(), "확인을 누르면 로컬 데이터로 플레이합니다.\n취소를 누르면 서버 연결을 재시도 합니다.");

    // Retrying while the store still fails asks again.
    cloud.SetFailNextInitialize(true);
    ASSERT_TRUE(h.Tap("btnNo"));
    h.RunFrames(2);
    EXPECT_EQ(TopPopupText(), "서버 데이터를 가져오지 못했습니다.");
    EXPECT_EQ(h.world().ActiveSceneName(), "Splash");

    // A retry that succeeds goes on to the title, signed in.
    ASSERT_TRUE(h.Tap("btnOK"));
    ASSERT_TRUE(h.Tap("btnNo"));
    EXPECT_TRUE(h.RunUntil([&] { return h.world().ActiveSceneName() == "Title"; }, 3.0f));
    EXPECT_TRUE(cloud.IsInitialized());
    EXPECT_TRUE(engine::Platform::Get().gameService.IsSignedIn());
}

TEST_F(Splash, PlayingLocallyAfterAFailedStartReachesTheTitleWithTheLocalCopy) {
    setenv("MAYORHERO_CLOUD_FAIL", "1", 1);
    engine::Harness& h = NewRun();
    unsetenv("MAYORHERO_CLOUD_FAIL");
    const std::string localCopy = R"({"CharacterData":{"ID":{"CASH":5,"SAVE_COUNT":3}}})";
    engine::Platform::Get().prefs.SetString("localData", DataEncryptDecrypInitial::encryData(localCopy));
    h.world().LoadSceneNow("Splash");
    h.RunSeconds(5.5f);
    ASSERT_TRUE(h.Tap("btnOK"));
    ASSERT_TRUE(h.Tap("btnOK"));  // play with the local data
    ASSERT_TRUE(h.RunUntil([&] { return h.world().ActiveSceneName() == "Title"; }, 3.0f));
    // The game service still signed in, so the title goes on without asking a second time.
    ASSERT_TRUE(h.RunUntil([] { return MainManager::Instance() && MainManager::Instance()->isLogin; }, 2.0f));
    EXPECT_FALSE(engine::Platform::Get().cloud.IsInitialized());
    EXPECT_EQ(MainManager::Instance()->loadedData, localCopy);
    EXPECT_EQ(TopPopupText(), "");
}
