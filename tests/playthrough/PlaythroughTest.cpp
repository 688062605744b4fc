// A seeded new game played as a player plays it: the short run through the battles that fill the
// villain gauge to the first story boss's battle and back in the city, played twice to the same save
// byte for byte; and (left off the normal run, for scripts/playthrough) the whole game to the tenth
// boss and the ending.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/save/PlayerMarks.h"
#include "engine/core/Log.h"
#include "support/HarnessTest.h"
#include "support/Playthrough.h"
#include "support/PlaythroughResume.h"

namespace {

constexpr uint64_t kSeed = 24;
// Thirty frames a game second: half the work of the screen's sixty for the same game time.
constexpr float kFrameSeconds = 1.0f / 30.0f;
// Days are rounds of play in the city, each with at most one battle; far more than the first boss needs.
constexpr int kShortRunDays = 60;
constexpr int kWholeRunDays = 3000;
constexpr int kBossTries = 5;
constexpr int kIdleDays = 100;
// A run whose city level and bosses have not moved for this many days has stalled.
constexpr int kDaysWithoutProgress = 300;
constexpr const char* kCloudFile = "cloud/cloud.json";

// Every file under `dir` (paths relative to it) with its bytes.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        files[std::filesystem::relative(entry.path(), dir).string()] = bytes.str();
    }
    return files;
}

class Playthrough : public HarnessTest {
protected:
    void TearDown() override {
        HarnessTest::TearDown();
        std::error_code ec;
        for (const auto& dir : extraDirs) std::filesystem::remove_all(dir, ec);
    }

    // A new game from the title with `seed`, played through the tutorials and the battles that fill
    // the villain gauge until the first story boss has been fought and the city shows again.
    void PlayToTheFirstBossBattle(uint64_t seed, std::ostream* log) {
        engine::HarnessOptions options;
        options.seed = seed;
        options.frameSeconds = kFrameSeconds;
        engine::Harness& h = StartHarness(options);
        RegisterGameScenes();
        playthrough::Player player(h, log);
        ASSERT_TRUE(player.PlayTutorials()) << player.where;
        EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_complete");
        ASSERT_TRUE(player.PlayUntil([&] { return player.tally.bossFights >= 1; }, kShortRunDays)) << player.where;
        EXPECT_TRUE(playthrough::InScene("LocalMap")) << playthrough::SceneName();
        EXPECT_GE(player.tally.won, 10) << "the gauge fills from battles won";
        tally = player.tally;
    }

    // The save directory once the game has stopped and written all it had.
    std::map<std::string, std::string> SavedFiles() {
        harness.reset();
        FinishBackgroundSaves();
        return FilesUnder(saveDir);
    }

    // A second, empty save directory in place of the first (both removed after the test).
    void UseAnotherSaveDir() {
        extraDirs.push_back(saveDir);
        char pattern[] = "/tmp/mayorhero-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        saveDir = pattern;
    }

    std::vector<std::filesystem::path> extraDirs;
    playthrough::Tally tally;
};

// The short run, played twice from one seed: each reaches the first story boss's battle, beats it and
// comes back to the city, and the two leave the same save. (One save key for both, as one machine
// keeps one; the install's own id and the logs that carry it differ by design, the saves must not.)
TEST_F(Playthrough, ANewGameReachesTheFirstStoryBossBattleAndTheSameSeedLeavesTheSameSave) {
    setenv("MAYORHERO_SAVE_KEY", "playthrough-save-key-0123456789a", 1);
    std::ostringstream log;
    PlayToTheFirstBossBattle(kSeed, &log);
    // The boss battle, won or lost, empties the full gauge.
    EXPECT_LT(GameManager::Instance()->dataJSON["ID"]["VILLAIN_GAUGE"].AsFloat(), 100.0f) << log.str();
    EXPECT_EQ(playthrough::Player::BossesBeaten(), tally.bosses) << log.str();
    // The hero the store and the bag have made beats the first boss at the first try.
    EXPECT_EQ(tally.bosses, 1) << log.str();
    EXPECT_EQ(tally.bossFights, 1);
    EXPECT_NE(AnalyticsLines().find("boss_1_clear"), std::string::npos);
    const playthrough::Tally firstTally = tally;
    const auto first = SavedFiles();

    UseAnotherSaveDir();
    PlayToTheFirstBossBattle(kSeed, nullptr);
    const auto second = SavedFiles();
    unsetenv("MAYORHERO_SAVE_KEY");
    EXPECT_EQ(tally.days, firstTally.days);
    EXPECT_EQ(tally.won, firstTally.won);
    EXPECT_EQ(tally.bosses, firstTally.bosses);
    ASSERT_TRUE(first.count(kCloudFile)) << "no cloud save was written";
    ASSERT_TRUE(second.count(kCloudFile));
    const std::string& a = first.at(kCloudFile);
    const std::string& b = second.at(kCloudFile);
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    EXPECT_TRUE(a == b) << "the cloud saves differ at byte " << at << ": " << a.substr(at > 60 ? at - 60 : 0, 160)
                        << "\n vs " << b.substr(at > 60 ? at - 60 : 0, 160);
    // The local copy the game keeps beside it, sealed with the same key.
    const auto localCopy = [](const std::string& prefs) {
        const std::optional<engine::Json> parsed = engine::Json::Parse(prefs);
        return parsed ? (*parsed)["localData"].AsString() : std::string();
    };
    const std::string copy = localCopy(first.count("prefs.json") ? first.at("prefs.json") : "");
    EXPECT_FALSE(copy.empty());
    EXPECT_TRUE(copy == localCopy(second.count("prefs.json") ? second.at("prefs.json") : ""))
        << "the local copies differ";
}

// Settings of the whole run, read from the environment (scripts/playthrough sets them):
// MAYORHERO_PLAYTHROUGH_SEED the new game's seed; MAYORHERO_PLAYTHROUGH_DIR a directory kept after the
// run, holding the save ("save/") and the driver's own record beside it; MAYORHERO_PLAYTHROUGH_RESUME=1
// starts the game again over that directory where a killed run left it; MAYORHERO_PLAYTHROUGH_GOAL
// "boss1" stops once the first story boss has been fought ("ending", the default, plays to the end).
struct WholeRunSettings {
    uint64_t seed = kSeed;
    std::filesystem::path runDir;
    bool resume = false;
    bool toFirstBoss = false;

    static WholeRunSettings FromEnvironment() {
        WholeRunSettings settings;
        if (const char* seed = std::getenv("MAYORHERO_PLAYTHROUGH_SEED")) settings.seed = std::strtoull(seed, nullptr, 10);
        if (const char* dir = std::getenv("MAYORHERO_PLAYTHROUGH_DIR"); dir && *dir) settings.runDir = dir;
        const char* resume = std::getenv("MAYORHERO_PLAYTHROUGH_RESUME");
        settings.resume = resume && std::string(resume) == "1";
        const char* goal = std::getenv("MAYORHERO_PLAYTHROUGH_GOAL");
        settings.toFirstBoss = goal && std::string(goal) == "boss1";
        return settings;
    }
    std::filesystem::path DriverFile() const { return runDir / "driver.json"; }
};

// While it lives, the game's warnings and errors go to the output as "log: " lines, and the scene at
// each line as a "scene: " line when it changed: what a script that kills the run reads.
class LogEcho {
public:
    LogEcho() {
        for (const engine::LogLine& line : engine::Log::Lines())
            if (line.level != engine::LogLevel::Info) std::cout << "log: " << line.text << "\n";
        listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            const std::string scene = engine::World::Current() ? playthrough::SceneName() : std::string();
            if (scene != lastScene) std::cout << "scene: " << (lastScene = scene) << "\n";
            if (level != engine::LogLevel::Info) std::cout << "log: " << text << "\n";
            std::cout.flush();
        });
    }
    ~LogEcho() { engine::Log::RemoveListener(listener); }
    LogEcho(const LogEcho&) = delete;
    LogEcho& operator=(const LogEcho&) = delete;

private:
    int listener = 0;
    std::string lastScene;
};

// The whole game; scripts/playthrough runs it (it is left off the normal run for its length).
TEST_F(Playthrough, DISABLED_TheWholeGameToTheTenthBossAndTheEnding) {
    const auto started = std::chrono::steady_clock::now();
    const WholeRunSettings settings = WholeRunSettings::FromEnvironment();
    ASSERT_TRUE(!settings.resume || !settings.runDir.empty()) << "a resumed run needs MAYORHERO_PLAYTHROUGH_DIR";
    std::optional<playthrough::DriverState> state;
    if (!settings.runDir.empty()) {
        KeepSaveDirAt(settings.runDir / "save");
        if (settings.resume) state = playthrough::LoadDriverState(settings.DriverFile());
    }
    // A run killed before its driver wrote anything starts as a new game.
    const bool resuming = state.has_value();
    engine::HarnessOptions options;
    options.seed = settings.seed;
    options.clock = resuming ? state->clock : kTestEpoch;
    options.frameSeconds = kFrameSeconds;
    engine::Harness& h = StartHarness(options);
    RegisterGameScenes();
    playthrough::Player player(h, &std::cout);
    // The script reads the scene a kill hit and the game's warnings from the output.
    std::optional<LogEcho> echo;
    if (!settings.runDir.empty()) echo.emplace();
    playthrough::DriverState record = state.value_or(playthrough::DriverState{});
    const auto keepRecord = [&] {
        if (settings.runDir.empty()) return;
        record.tally = player.tally;
        record.clock = h.fakeClock()->EpochSeconds();
        EXPECT_TRUE(playthrough::SaveDriverState(settings.DriverFile(), record));
    };
    ++record.starts;
    if (resuming) {
        player.tally = state->tally;
        // The clock goes on from the last moment the driver or the save knew, never back.
        const int64_t saved = playthrough::LastSavedMoment();
        const bool hadASave = saved > 0;
        if (saved >= h.fakeClock()->EpochSeconds()) h.fakeClock()->SetEpochSeconds(saved + 1);
        std::cout << fmt::format("start {} over the kept save, day {}\n", record.starts, player.tally.days);
        keepRecord();
        const bool back = playthrough::Resume(player);
        for (const std::string& line : playthrough::DamagedSaveLines(hadASave)) {
            std::cout << "damaged save: " << line << "\n";
            ADD_FAILURE() << "damaged save after a restart: " << line;
        }
        ASSERT_TRUE(back) << player.where;
        const GameManager* gm = GameManager::Instance();
        std::cout << fmt::format("back in {} with the tutorials {}: gold {}, material {}, villain gauge {:.1f}, bosses {}\n",
                                 playthrough::SceneName(), PlayerMarks::GetString("clearTutorial"), gm->nowGold,
                                 gm->nowMaterial, gm->dataJSON["ID"]["VILLAIN_GAUGE"].AsFloat(),
                                 playthrough::Player::BossesBeaten());
    } else {
        keepRecord();
        ASSERT_TRUE(player.PlayTutorials()) << player.where;
    }
    keepRecord();
    // A boss lost to again and again, a city with no battle to offer for long, or neither the city
    // level nor the bosses moving for long, stops the run.
    // The last move and its day are the driver's own record, so a run started again counts on from them.
    const auto standsStill = [&] {
        playthrough::Tally& t = player.tally;
        const int now = playthrough::Player::CityLevel() * 100 + playthrough::Player::BossesBeaten();
        if (now != t.progress) t.progress = now, t.progressDay = t.days;
        return t.days - t.progressDay >= kDaysWithoutProgress;
    };
    const auto stalled = [&] {
        return player.tally.bossLossesInARow >= kBossTries || player.tally.daysWithoutBattle >= kIdleDays ||
               standsStill();
    };
    const auto goal = [&] { return player.tally.ending || (settings.toFirstBoss && player.tally.bossFights >= 1); };
    while (!goal() && !stalled()) {
        if (player.tally.days >= kWholeRunDays) {
            player.where = fmt::format("{} days were not enough", kWholeRunDays);
            break;
        }
        if (!player.PlayDay()) break;
        keepRecord();
    }
    const bool ended = goal();
    if (!ended && player.tally.bossLossesInARow >= kBossTries)
        player.where = fmt::format("boss {} lost {} times in a row", player.tally.bosses + 1, kBossTries);
    else if (!ended && player.tally.daysWithoutBattle >= kIdleDays)
        player.where = fmt::format("no road to fight on for {} days", kIdleDays);
    else if (!ended && standsStill())
        player.where = fmt::format("neither the city level nor the bosses moved for {} days", kDaysWithoutProgress);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int level = playthrough::Player::CityLevel();
    std::cout << fmt::format("game days {}, battles {} ({} won, {} lost), buildings begun {}, wall time {:.0f} s\n",
                             player.tally.days, player.tally.battles, player.tally.won, player.tally.lost,
                             player.tally.built, wall);
    const std::string end = player.tally.ending ? "ending reached"
                            : ended            ? "first story boss fought"
                                               : "stopped: " + player.where;
    std::cout << fmt::format("bosses {}/10, city level {}, {}\n", player.tally.bosses, level, end);
    EXPECT_TRUE(ended) << player.where;
}

}  // namespace
