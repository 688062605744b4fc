// The title over a device whose cloud store is gone but whose local copy is whole: no terms, no tutorial
// question, no new game; the player's own city is handed to the city scene.
#include "core/save/DataEncryptDecrypInitial.h"
#include "support/TitleTestKit.h"

using TitleKeepsTheCity = TitleRun;

TEST_F(TitleKeepsTheCity, LocalCopyWithoutAnyCloudStoreLeadsStraightToTheCity) {
    const std::string city = R"({"CharacterData":{"ID":{"CASH":4321,"SAVE_COUNT":9,"USER_ID":"player"}}})";
    NewRun(true);
    engine::Platform::Get().prefs.SetString("localData", DataEncryptDecrypInitial::encryData(city));
    ASSERT_TRUE(engine::Platform::Get().prefs.Save());
    harness.reset();

    engine::Harness& h = SignedInTitle(false, false);  // no terms mark anywhere, no cloud.json
    h.RunSeconds(1.0f);
    ASSERT_TRUE(MainManager::Instance()->isLogin);
    EXPECT_EQ(MainManager::Instance()->loadedData, city);
    EXPECT_EQ(h.world().Find("policyObj"), nullptr);  // the terms page is not shown again
    h.TapXY(800, 650);
    EXPECT_EQ(TopPopupText(), "");  // no tutorial question
    EXPECT_EQ(ReachedScene(), "LocalMap");
    EXPECT_EQ(MainManager::Instance()->loadedData, city);
}
