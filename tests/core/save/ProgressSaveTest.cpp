// Progress saved as it happens: one write a burst, a second after the first change; the exit time in the
// quit save; a killed run's time away counted once from its last save; player files on the game's clock.
#include <fstream>
#include <sstream>

#include "core/events/EventManager.h"
#include "core/save/SaveCoalescer.h"
#include "support/GameTestWorld.h"

TEST(SaveCoalescer, ABurstIsOneSaveAndAStreamIsOneSavePerDelay) {
    struct Case {
        const char* name;
        std::vector<double> changes;  // seconds of each change
        double until;                 // polled every 0.1 s up to here
        int saves;
    };
    for (const Case& c : std::vector<Case>{{"none", {}, 5.0, 0},
                                           {"one", {0.0}, 5.0, 1},
                                           {"a burst", {0.0, 0.1, 0.2, 0.3, 0.9}, 5.0, 1},
                                           {"not yet due", {0.0}, 0.95, 0},
                                           {"a steady stream", {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5}, 4.05, 3}}) {
        SaveCoalescer coalescer(1.0);
        int saves = 0;
        size_t next = 0;
        for (int tick = 0; tick * 0.1 <= c.until + 1e-9; ++tick) {
            const double now = tick * 0.1;
            while (next < c.changes.size() && c.changes[next] <= now + 1e-9) coalescer.Request(c.changes[next++]);
            if (coalescer.TakeDue(now)) ++saves;
        }
        EXPECT_EQ(saves, c.saves) << c.name;
    }
}

using ProgressSave = GameTestWorld;

TEST_F(ProgressSave, MoneyChangesReachTheLocalCopyWithinASecondInOneWrite) {
    GameManager* gm = StartGame("");
    world->RunSeconds(1.5f);
    const int64_t countBefore = gm->dataJSON["ID"]["SAVE_COUNT"].AsLong();
    for (int i = 1; i <= 50; ++i) {
        gm->CalcGold(10, true);
        EventManager::Instance().Broadcast("getMoney");
    }
    EXPECT_TRUE(SaveDataController::Instance()->ProgressSavePending());
    world->RunSeconds(1.2f);
    EXPECT_FALSE(SaveDataController::Instance()->ProgressSavePending());
    const std::optional<engine::Json> saved = engine::Json::Parse(LocalCopy());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["CASH"].AsInt(), gm->nowGold);
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["SAVE_COUNT"].AsLong(), countBefore + 1);
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["SAVE_TIME"].AsLong(), clock->EpochSeconds());
}

TEST_F(ProgressSave, TheQuitSaveCarriesTheExitTime) {
    StartGame("");
    clock->AddSeconds(500);
    world->NotifyQuit();
    const std::optional<engine::Json> saved = engine::Json::Parse(LocalCopy());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["EXIT_TIME"].AsLong(), clock->EpochSeconds());
}

TEST_F(ProgressSave, AKilledRunCountsItsTimeAwayOnceFromItsLastSave) {
    GameManager* gm = StartGame("");
    gm->buildQueue["BUILDQUEUE"].Add(engine::Json::Object());
    gm->buildQueue["BUILDQUEUE"][0]["TIME"] = 900;
    world->RunSeconds(600.0f);  // played live; the queue row's TIME stands for what the save holds
    SaveDataController::Instance()->ServerSave(true);
    const int64_t savedAt = clock->EpochSeconds();
    // Killed: no quit save. The next start comes 100 s later.
    clock->AddSeconds(100);
    NewRun();
    MakeSynchronizer();
    CloudDataSynchronizer::Instance()->Load();
    GameManager* loaded = StartGame(MainManager::Instance()->loadedData);
    EXPECT_EQ(loaded->dataJSON["ID"]["EXIT_TIME"].AsLong(), savedAt);
    TimeController* tc = StartClock();
    EXPECT_NEAR(static_cast<double>(tc->pastSecond), 100.0, 1.0);
}

TEST_F(ProgressSave, PlayerDataFilesCarryTheGameClock) {
    clock->SetEpochSeconds(2000000000);
    engine::Platform::Get().analytics.LogEvent("probe");
    std::ifstream in(saveDir / "analytics.jsonl");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"time\":2000000000"), std::string::npos) << text.str();
}
