// Progress saved as it happens: one write a burst, a second after the first change; the exit time in the
// quit save; a killed run's time away counted once from its last save; player files on the game's clock.
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>

#include "city/economy/CityEconomy.h"
#include "core/events/EventManager.h"
#include "core/save/DataEncryptDecrypInitial.h"
#include "core/save/SaveCoalescer.h"
#include "engine/platform/AtomicFile.h"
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

class ProgressSave : public GameTestWorld {
protected:
    // The local copy as the preference file on the disk holds it now; nullopt when it cannot be read.
    std::optional<engine::Json> LocalCopyOnDisk() {
        const std::optional<std::string> text = engine::ReadFileText(saveDir / "prefs.json");
        if (!text) return std::nullopt;
        const std::optional<engine::Json> prefs = engine::Json::Parse(*text);
        if (!prefs) return std::nullopt;
        const std::optional<std::string> plain = DataEncryptDecrypInitial::TryDecrypt((*prefs)["localData"].AsString());
        if (!plain) return std::nullopt;
        return engine::Json::Parse(*plain);
    }

    static int64_t SaveCount(const engine::Json& document) {
        return document["CharacterData"]["ID"]["SAVE_COUNT"].AsLong();
    }

    // The place of the log line that tells the local copy numbered `count` was written; -1 when there is none.
    static int LocalSaveLine(int64_t count) {
        const std::string line = fmt::format("----------------------- 로컬 저장------------------------- {}", count);
        const auto& lines = engine::Log::Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == line) return static_cast<int>(i);
        return -1;
    }
};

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

// A progress save runs over two frames and a writer thread: a quit at either moment (the document waiting
// for its cipher, or the file still being written behind a slow disk) leaves the newest state on the disk.
// The quit save, when it is written, is whole on the disk when the quit returns and is never overtaken by
// the older save; when the save guard refuses the quit save, the progress save is finished, not lost.
TEST_F(ProgressSave, AQuitAtAnyMomentOfAProgressSaveLeavesTheNewestStateOnTheDisk) {
    struct Case {
        const char* name;
        bool whileWriting;  // else while the document waits for its cipher
        bool quitSaveRefused;
    };
    for (const Case& c : std::vector<Case>{{"cipher, quit save", false, false},
                                           {"writing, quit save", true, false},
                                           {"cipher, quit save refused", false, true},
                                           {"writing, quit save refused", true, true}}) {
        NewRun(true);
        GameManager* gm = StartGame("");
        world->RunSeconds(1.5f);
        engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(200));
        engine::Log::Clear();
        gm->CalcGold(10, true);
        EventManager::Instance().Broadcast("getMoney");
        engine::PreferenceStore& prefs = engine::Platform::Get().prefs;
        ASSERT_TRUE(world->RunUntil(
            [&] {
                return c.whileWriting ? prefs.BackgroundSaveRunning()
                                      : SaveDataController::Instance()->ProgressSaveEnciphering();
            },
            2.0f))
            << c.name;
        const int64_t progressCount = gm->dataJSON["ID"]["SAVE_COUNT"].AsLong();
        if (c.quitSaveRefused) {
            MainManager::Instance()->noSave = true;
            CityEconomy::Instance()->currentCityPopulation = 0;
        }
        clock->AddSeconds(500);
        world->NotifyQuit();

        std::optional<engine::Json> saved = LocalCopyOnDisk();
        if (!c.quitSaveRefused) {
            ASSERT_TRUE(saved.has_value()) << c.name;
            EXPECT_EQ((*saved)["CharacterData"]["ID"]["EXIT_TIME"].AsLong(), clock->EpochSeconds()) << c.name;
            EXPECT_EQ(SaveCount(*saved), progressCount + 1) << c.name;
            EXPECT_FALSE(prefs.BackgroundSaveRunning()) << c.name;
            // A progress save already being written was told written before the quit save.
            if (c.whileWriting) {
                EXPECT_GE(LocalSaveLine(progressCount), 0) << c.name;
                EXPECT_GT(LocalSaveLine(progressCount + 1), LocalSaveLine(progressCount)) << c.name;
            }
        }
        engine::Platform::Get().Flush();  // what the app writes last
        engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(0));
        saved = LocalCopyOnDisk();
        ASSERT_TRUE(saved.has_value()) << c.name;
        EXPECT_EQ(SaveCount(*saved), c.quitSaveRefused ? progressCount : progressCount + 1) << c.name;
        EXPECT_EQ((*saved)["CharacterData"]["ID"]["CASH"].AsInt(), gm->dataJSON["ID"]["CASH"].AsInt()) << c.name;
    }
}

// Two progress saves in quick succession, the first still being written: the later one is what the disk
// holds, and what the next start plays.
TEST_F(ProgressSave, OfTwoProgressSavesInQuickSuccessionTheLaterIsOnTheDisk) {
    GameManager* gm = StartGame("");
    world->RunSeconds(1.5f);
    engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(100));
    gm->CalcGold(10, true);
    SaveDataController::Instance()->SaveProgress();
    world->RunFrames(1);  // enciphered and handed to the writer, which waits on the slow disk
    gm->CalcGold(25, true);
    SaveDataController::Instance()->SaveProgress();
    world->RunFrames(1);
    const int cash = gm->dataJSON["ID"]["CASH"].AsInt();
    engine::Platform::Get().prefs.FinishBackgroundSaves();
    engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(0));
    std::optional<engine::Json> saved = LocalCopyOnDisk();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ((*saved)["CharacterData"]["ID"]["CASH"].AsInt(), cash);
    EXPECT_FALSE(std::filesystem::exists(engine::AtomicTempPath(saveDir / "prefs.json")));

    NewRun();
    MakeSynchronizer();
    CloudDataSynchronizer::Instance()->Load();
    const std::optional<engine::Json> played = engine::Json::Parse(MainManager::Instance()->loadedData);
    ASSERT_TRUE(played.has_value());
    EXPECT_EQ((*played)["CharacterData"]["ID"]["CASH"].AsInt(), cash);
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
