// Which copy of the save the title hands over: cloud, local, by user and save count, and unreadable copies.
#include "core/save/DataEncryptDecrypInitial.h"
#include "support/GameTestWorld.h"

namespace {
// Builds the smallest save the choice needs. An empty user leaves USER_ID out altogether, which is
// how an unnamed copy looks. The cash amount serves as a mark: tests write 1 into the local copy
// and 2 into the cloud copy, then read it back to see which was chosen.
std::string Document(const std::string& userId, int saveCount, int cash) {
    engine::Json doc = engine::Json::Object();
    doc["CharacterData"]["ID"]["CASH"] = cash;
    doc["CharacterData"]["ID"]["SAVE_COUNT"] = saveCount;
    if (!userId.empty()) doc["CharacterData"]["ID"]["USER_ID"] = userId;
    return doc.Dump();
}
}  // namespace

using CopyChoice = GameTestWorld;

TEST_F(CopyChoice, ChoosesByUserAndSaveCount) {
    struct Case {
        const char* name;
        const char* signedIn;  // "" when the sign-in failed and the player plays with the local data
        bool local, cloud;
        const char* localUser;
        int localCount;
        const char* cloudUser;
        int cloudCount;
        int expectedCash;  // 1 local, 2 cloud, 0 neither
    };
    // When a signed-in player has both copies, the local one wins only with the same user and a
    // higher count: 13/12 gives the local copy, 12/12 the cloud copy, and another user's 50 still
    // loses to 12.
    for (const Case& c : std::vector<Case>{
             {"no copies", "player", false, false, "", 0, "", 0, 0},
             {"cloud only", "player", false, true, "", 0, "player", 3, 2},
             {"local only", "player", true, false, "player", 3, "", 0, 1},
             {"same user 12/12", "player", true, true, "player", 12, "player", 12, 2},
             {"same user 13/12", "player", true, true, "player", 13, "player", 12, 1},
             {"another user", "player", true, true, "someoneElse", 50, "player", 12, 2},
             {"local without user", "player", true, true, "", 50, "player", 12, 2},
             // Without a signed-in name the save counts decide; two names leave the device's own copy.
             {"no name, local newer", "", true, true, "player", 13, "player", 12, 1},
             {"no name, cloud newer", "", true, true, "player", 12, "player", 13, 2},
             {"no name, equal", "", true, true, "player", 12, "player", 12, 2},
             {"no name, local unnamed", "", true, true, "", 5, "player", 4, 1},
             {"no name, two names", "", true, true, "player", 3, "someoneElse", 40, 1},
         }) {
        // Starts each case without the copies of the one before; "local only" would otherwise
        // still find the cloud copy of "cloud only".
        NewRun(true);
        CloudDataSynchronizer* sync = MakeSynchronizer(c.signedIn);
        if (c.local) sync->SaveLocalData(Document(c.localUser, c.localCount, 1));
        if (c.cloud) sync->Save(*engine::Json::Parse(Document(c.cloudUser, c.cloudCount, 2)));
        sync->Load();
        const std::string& text = MainManager::Instance()->loadedData;
        // No text means no copy was chosen and gives 0, so an empty string is never parsed.
        int cash = text.empty() ? 0 : (*engine::Json::Parse(text))["CharacterData"]["ID"]["CASH"].AsInt();
        EXPECT_EQ(cash, c.expectedCash) << c.name;
        // Holds for the empty name too: playing with the local data counts as logged in.
        EXPECT_TRUE(MainManager::Instance()->isLogin) << c.name;
        // Tells whether a cloud copy exists, not whether it was chosen: at 13/12 it is true though
        // the local copy wins.
        EXPECT_EQ(MainManager::Instance()->isDataExist, c.cloud) << c.name;
        EXPECT_EQ(MainManager::Instance()->hasSavedGame, c.expectedCash != 0) << c.name;
        EXPECT_EQ(MainManager::Instance()->userName, c.signedIn) << c.name;
    }
}

TEST_F(CopyChoice, UnreadableLocalCopyIsKeptAsideAndCountsAsNone) {
    CloudDataSynchronizer* sync = MakeSynchronizer("player");
    auto& prefs = engine::Platform::Get().prefs;
    // The first text is not base64; the second is encrypted properly but holds broken JSON, so it
    // fails at a later step.
    for (const std::string& broken :
         {std::string("not base64 at all!"), DataEncryptDecrypInitial::encryData("{ this is not json"),
          std::string("QUJDRA==")}) {
        // Written straight into the preferences, so the loader meets the broken text exactly as it
        // stands.
        prefs.SetString("localData", broken);
        // Clearing the side copy and the log makes sure that what is found below comes from this
        // round.
        prefs.DeleteKey("localDataCorrupt");
        engine::Log::Clear();
        EXPECT_EQ(sync->LoadLocalData(), "");
        EXPECT_EQ(prefs.GetString("localDataCorrupt"), broken);
        EXPECT_TRUE(engine::Log::Contains("localDataCorrupt"));
    }
    // With a readable cloud copy of the same user, the cloud copy is chosen.
    sync->Save(*engine::Json::Parse(Document("player", 1, 2)));
    sync->Load();
    EXPECT_EQ((*engine::Json::Parse(MainManager::Instance()->loadedData))["CharacterData"]["ID"]["CASH"].AsInt(), 2);
}

TEST_F(CopyChoice, CloudFlagWithoutADocumentCountsAsNoCloudCopy) {
    CloudDataSynchronizer* sync = MakeSynchronizer("player");
    sync->SaveLocalData(Document("player", 4, 1));
    auto& cloud = engine::Platform::Get().cloud;
    // A flag with no document at all, valid JSON that is an array instead of an object, and broken
    // JSON.
    for (const char* cloudText : {"", "[1,2]", "{broken"}) {
        // The same synchronizer is used in each round, so its mark from the last load is taken
        // back first.
        sync->alreadyLoaded = false;
        cloud.SetBool("HAS_SAVE_DB", true);
        // The empty entry stands for an absent key, not for a stored empty text.
        if (*cloudText) cloud.SetString("SAVE_DB", cloudText);
        else cloud.Delete("SAVE_DB");
        sync->Load();
        // The local copy must be handed over; the check also keeps the parse below from running on
        // an empty text.
        ASSERT_FALSE(MainManager::Instance()->loadedData.empty()) << cloudText;
        EXPECT_EQ((*engine::Json::Parse(MainManager::Instance()->loadedData))["CharacterData"]["ID"]["CASH"].AsInt(),
                  1);
        EXPECT_FALSE(MainManager::Instance()->isDataExist);
    }
}

TEST_F(CopyChoice, NewerLocalSaveOfTheSignedInUserIsNotPassedOver) {
    // First run: a new game saved locally, several times, while signed in but without a cloud copy.
    MakeSynchronizer("player");
    CloudDataSynchronizer::Instance()->Load();
    GameManager* gm = StartGame(MainManager::Instance()->loadedData);
    SaveDataController::Instance()->ServerSave(false);  // cloud copy with count 2
    // Changed after the cloud save, so 777 can be found in the local copy alone.
    gm->dataJSON["ID"]["CASH"] = 777;
    SaveDataController::Instance()->ServerSave(true);  // local only, count 3
    // Unlike NewRun(true), this keeps the stored copies, which the second run has to choose
    // between.
    NewRun();
    MakeSynchronizer("player");
    CloudDataSynchronizer::Instance()->Load();
    // The same user with 3 saves against 2, so the local copy wins.
    EXPECT_EQ((*engine::Json::Parse(MainManager::Instance()->loadedData))["CharacterData"]["ID"]["CASH"].AsInt(), 777);
}

TEST_F(CopyChoice, SignInFailureOffersLocalPlayOrRetry) {
    // Set before the component exists, because its first frame already tries to sign in.
    engine::Platform::Get().settings.Set("signInFail", "true");
    auto* sync = engine::GameObject::Create("Sync")->AddComponent<CloudDataSynchronizer>();
    world->Step(1.0f / 60);  // its start runs the sign-in check
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->message, "서버 데이터를 가져오지 못했습니다.");
    // Failing to sign in does not log the player in; that waits for the choice to play with the
    // local data.
    EXPECT_FALSE(MainManager::Instance()->isLogin);
    // Confirming the notice brings up the question whose No means retry and whose Yes means local
    // play.
    PopUpController::Instance()->SelectYes();
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->kind, PopUpController::Kind::Question);
    PopUpController::Instance()->SelectNo();  // retry: still failing, so the notice comes back after 10 s
    world->RunSeconds(10.5f);
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_EQ(PopUpController::Instance()->Top()->message, "서버 데이터를 가져오지 못했습니다.");
    // The first Yes confirms the notice, the second answers the question that follows it.
    PopUpController::Instance()->SelectYes();
    PopUpController::Instance()->SelectYes();  // play with the local data
    EXPECT_TRUE(MainManager::Instance()->isLogin);
    EXPECT_TRUE(sync->alreadyLoaded);
}

