// The city HUD: HP and recovery texts, the page hub's opening steps and way back, pages not in the
// game yet, and the currencies written back on "getMoney".
#include "support/CityMapFixture.h"

#include <fstream>

#include "city/economy/CityEconomy.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/events/EventManager.h"
#include "core/shell/PopUpController.h"
#include "core/state/NewsQueue.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UISystem.h"

TEST(CityHud, HpAndRecoveryTexts) {
    struct Case {
        float ratio, health;
        const char* text;
        float gauge;
    };
    for (const Case c : {Case{0.755f, 200.0f, "151 / 200", 75.5f}, Case{0.75f, 200.5f, "150 / 200.5", 74.81297f},
                         Case{1.0f, 0.0f, "0 / 0", 0.0f}}) {
        EXPECT_EQ(HpText(c.ratio, c.health), c.text);
        EXPECT_NEAR(HpGaugeScale(c.ratio, c.health), c.gauge, 1e-3f);
    }
    EXPECT_EQ(RecoverTimeText(75), "01:15");
    EXPECT_EQ(RecoverTimeText(0), "00:00");
    EXPECT_EQ(RecoverTimeText(3599), "59:59");
}

class CityHudScene : public CityMapTest {};

TEST_F(CityHudScene, PagesOpenWithTheStandardStepsAndTheWayBackUndoesThem) {
    EnterCity();
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    ASSERT_NE(hud, nullptr);
    GameManager* gm = GameManager::Instance();
    auto& ui = engine::UISystem::Get();

    // A page in the game: news off, blur on, scrolling off, HUD buttons hidden.
    hud->TouchBtnConstPage();
    EXPECT_FALSE(NewsQueue::Instance()->canShowMessage);
    EXPECT_TRUE(ui.Blur());
    EXPECT_TRUE(gm->blockCityScroll);
    EXPECT_FALSE(hud->uIBtnGroup->ActiveSelf());
    EXPECT_TRUE(hud->constPageObj->ActiveSelf());
    hud->TouchToMain();
    EXPECT_TRUE(NewsQueue::Instance()->canShowMessage);
    EXPECT_FALSE(ui.Blur());
    EXPECT_FALSE(gm->blockCityScroll);
    EXPECT_TRUE(hud->uIBtnGroup->ActiveSelf());
    EXPECT_FALSE(hud->constPageObj->ActiveSelf());
    EXPECT_TRUE(hud->returnMain);

    // The settings page opens without the blur.
    hud->settingPageObj = engine::GameObject::Create("SettingPage", hud->gameObject);
    hud->settingPageObj->SetActive(false);
    hud->TouchBtnSettingPage();
    EXPECT_FALSE(ui.Blur());
    EXPECT_TRUE(gm->blockCityScroll);
    EXPECT_TRUE(hud->settingPageObj->ActiveSelf());
    hud->TouchToMain();
    EXPECT_FALSE(hud->settingPageObj->ActiveSelf());

    // The store button opens the store page.
    ASSERT_TRUE(hud->storePageObj);
    hud->TouchBtnStorePage();
    EXPECT_TRUE(hud->storePageObj->ActiveSelf());
    EXPECT_EQ(PopUpController::Instance()->Top(), nullptr);
    hud->TouchToMain();
    EXPECT_FALSE(hud->storePageObj->ActiveSelf());

    // A button without a page: it says so and nothing else changes.
    const engine::Ref<engine::GameObject> store = hud->storePageObj;
    hud->storePageObj = nullptr;
    hud->TouchBtnStorePage();
    hud->storePageObj = store;
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->message, "준비 중입니다.");
    EXPECT_TRUE(NewsQueue::Instance()->canShowMessage);
    EXPECT_FALSE(gm->blockCityScroll);
    EXPECT_TRUE(hud->uIBtnGroup->ActiveSelf());
}

// "getMoney" refreshes the currency labels and the record, "changeTime" the population and the city
// level; also after the HUD was switched off and on again.
TEST_F(CityHudScene, ACurrencyChangeRefreshesTheLabelsAndTheRecord) {
    for (const bool enabledAgain : {false, true}) {
        NewRun(true);
        RegisterCityScenes();
        EnterCity();
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        if (enabledAgain) {
            hud->SetEnabled(false);
            world->RunFrames(1);
            hud->SetEnabled(true);
            world->RunFrames(1);
        }
        GameManager* gm = GameManager::Instance();
        gm->nowGold = 1234;
        gm->nowMaterial = 56;
        gm->nowCrystal = 7;
        EventManager::Instance().Broadcast("getMoney");
        CityEconomy::Instance()->currentCityPopulation = 321;
        gm->dataJSON["ID"]["CITY_LEVEL"] = 2;
        EventManager::Instance().Broadcast("changeTime");
        world->RunSeconds(1.5f);
        const engine::Json record = gm->dataJSON["ID"];
        EXPECT_EQ(record["CASH"].AsInt(), 1234) << enabledAgain;
        EXPECT_EQ(record["MATERIAL"].AsInt(), 56) << enabledAgain;
        EXPECT_EQ(record["CRYSTAL"].AsInt(), 7) << enabledAgain;
        EXPECT_EQ(hud->btnMoney->Child(0)->GetComponent<engine::Text>()->GetText(), "1,234") << enabledAgain;
        EXPECT_EQ(hud->textPopulation->GetText(), "321") << enabledAgain;
        EXPECT_EQ(hud->textCityLevel->GetText(), "2") << enabledAgain;
    }
}

// Back from a side story the city pays its reward once: 30 crystals, the news line, and the HUD's
// side-story button goes, so the same story cannot be played for a second reward.
TEST_F(CityHudScene, ASideStorysRewardIsPaidOnceAndItsButtonGoes) {
    StartGame("");
    GameManager* gm = GameManager::Instance();
    gm->dataJSON["ID"]["CLEAR_BOSS"] = 2;
    gm->dataJSON["ID"]["NORMAL_EVENT"] = 2;
    gm->isIlsangStory = true;
    const int crystal = gm->nowCrystal;
    EnterCity();
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(gm->nowCrystal, crystal + 30);
    EXPECT_EQ(gm->dataJSON["ID"]["NORMAL_EVENT"].AsInt(), 3);
    EXPECT_FALSE(gm->isIlsangStory);
    EXPECT_FALSE(hud->btnSubStory->ActiveSelf());

    // The next visit pays nothing more.
    world->LoadSceneNow("LocalMap");
    world->RunSeconds(0.3f);
    EXPECT_EQ(gm->nowCrystal, crystal + 30);
    EXPECT_FALSE(LocalMapUIViewController::Instance()->btnSubStory->ActiveSelf());
}

// The recovery videos of a window: at most five within 86400 s of the first. A first offer on a new
// device fills the allowance; 86400 s exactly after the first video of a used-up window the counter is
// not filled again, 86401 s after it is. A video watched to its end sends "Ads_Recovery" and
// "Ads_Complete", ends the recovery, takes one from the allowance and, as the window's first, stamps it.
TEST_F(CityHudScene, TheRecoveryVideosOpenAWindowOfFiveADay) {
    const auto now = [] { return engine::Clock::Current().EpochSeconds(); };
    struct Case {
        const char* what;
        int remain;
        int64_t firstAgo;  // seconds since the window's first video; -1: both keys absent
        bool offered;      // the video offer (with 5 left) rather than the notice
    };
    for (const Case& c : std::vector<Case>{
             {"a new device", 0, -1, true}, {"86400 s after", 0, 86400, false}, {"86401 s after", 0, 86401, true}}) {
        NewRun(true);
        RegisterCityScenes();
        EnterCity();
        auto& platform = engine::Platform::Get();
        auto& prefs = platform.prefs;
        if (c.firstAgo >= 0) {
            prefs.SetInt("remainRestoreAds", c.remain);
            prefs.SetLong("restoreFirstAdsTime", now() - c.firstAgo);
        }
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        PopUpController* popups = PopUpController::Instance();
        hud->NeedRestore();
        ASSERT_NE(popups->Top(), nullptr) << c.what;
        if (!c.offered) {
            EXPECT_EQ(popups->Top()->message, "현재 회복 중입니다.\n즉시 회복하려면 회복약을 사용해주세요.") << c.what;
            EXPECT_EQ(prefs.GetInt("remainRestoreAds"), 0) << c.what;
            continue;
        }
        EXPECT_EQ(popups->Top()->kind, PopUpController::Kind::InjuredHero) << c.what;
        EXPECT_EQ(popups->Top()->remainMessage, "잔여 긴급 회복 횟수 : 5") << c.what;

        // OK, and the video watched to its end.
        GameManager::Instance()->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["RECOVER_TIME"] = 900;
        popups->SelectYes();
        world->RunFrames(2);
        ASSERT_TRUE(platform.rewardedVideo.IsShowing()) << c.what;
        platform.rewardedVideo.Update(engine::RewardedVideo::kDefaultSeconds + 1.0f);
        world->RunFrames(2);
        EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["CHARACTER"]["MainCharacter"]["RECOVER_TIME"].AsInt(), 0);
        EXPECT_EQ(prefs.GetInt("remainRestoreAds"), 4) << c.what;
        EXPECT_EQ(prefs.GetLong("restoreFirstAdsTime"), now()) << c.what;
        platform.Flush();
        std::ifstream in(platform.analytics.File());
        std::vector<std::string> events;
        for (std::string line; std::getline(in, line);)
            if (const auto event = engine::Json::Parse(line)) events.push_back((*event)["event"].AsString());
        EXPECT_EQ(events, (std::vector<std::string>{"Ads_Recovery", "Ads_Complete"})) << c.what;
    }
}
