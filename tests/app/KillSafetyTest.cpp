// A scripted player builds and finishes a house, starts a research and takes the tax while the game is
// killed (SIGKILL) at random moments and started again over the same save folder: every start finds a
// readable save that holds everything done up to a few seconds before the kill.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/save/DataEncryptDecrypInitial.h"
#include "engine/json/Json.h"
#include "engine/platform/AtomicFile.h"
#include "support/TempDirTest.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

// The house the player builds: a plot beside the first road of a new city.
constexpr int kPlotColumn = 25;
constexpr int kPlotRow = 13;
// A step the script reports as settled (three game seconds after it was done) must be in the save.
constexpr double kBudgetSeconds = 40.0;  // the whole test stops starting runs after this
constexpr int kMaxRuns = 24;
constexpr int64_t kFirstClock = 1798966800;  // 2027-01-04 09:00

// One run of the executable: the lines it printed, with the moment each arrived, and how it ended.
struct GameRun {
    std::vector<std::string> settled;  // steps done three game seconds before the kill ("settled <step>")
    std::string output;
    bool killed = false;
};

// Starts the game with `args` and kills it with SIGKILL `killAfter` real seconds later (unless it ends first).
GameRun RunAndKill(const std::vector<std::string>& args, double killAfter) {
    GameRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(MAYORHERO_BINARY));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(MAYORHERO_BINARY, argv.data());
        _exit(127);
    }
    close(out[1]);
    const auto start = SteadyClock::now();
    const auto deadline =
        start + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(killAfter));
    std::string pending;
    bool open = true;
    while (open) {
        const auto now = SteadyClock::now();
        if (now >= deadline) {
            kill(pid, SIGKILL);
            run.killed = true;
            break;
        }
        pollfd fd{out[0], POLLIN, 0};
        const int wait =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count());
        if (poll(&fd, 1, std::max(1, std::min(wait, 50))) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            open = false;
            break;
        }
        pending.append(buffer, static_cast<size_t>(n));
        size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            run.output += line + "\n";
            if (line.rfind("settled ", 0) == 0) run.settled.push_back(line.substr(8));
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return run;
}

// The save as a restart would find it: the preference store must be whole, its local copy readable.
struct SaveOnDisk {
    bool prefsWhole = true;
    std::optional<engine::Json> document;
};

SaveOnDisk ReadSave(const fs::path& dir) {
    SaveOnDisk save;
    const std::optional<std::string> prefsText = engine::ReadFileText(dir / "prefs.json");
    if (!prefsText) return save;
    std::optional<engine::Json> prefs = engine::Json::Parse(*prefsText);
    save.prefsWhole = prefs && prefs->IsObject();
    if (!save.prefsWhole || !(*prefs)["localData"].IsString()) return save;
    std::optional<std::string> key = engine::ReadFileText(dir / "savekey");
    if (!key) return save;
    std::optional<std::string> plain = DataEncryptDecrypInitial::Decrypt((*prefs)["localData"].AsString(), *key);
    if (plain) save.document = engine::Json::Parse(*plain);
    return save;
}

engine::Json Record(const engine::Json& document) { return document["CharacterData"]["ID"]; }

bool BuildFinished(const engine::Json& document) {
    const std::string key =
        document["MapData"][std::to_string(kPlotRow)][std::to_string(kPlotColumn)]["tileType"].AsString();
    return key.rfind("r1_0", 0) == 0 && document["BuildQueue"]["BUILDQUEUE"].Count() == 0;
}
bool BuildStarted(const engine::Json& document) {
    return document["BuildQueue"]["BUILDQUEUE"].Count() > 0 || BuildFinished(document);
}
bool ResearchStarted(const engine::Json& document) {
    const engine::Json research = Record(document)["RESEARCH"];
    return !research["NOW_RESEARCH"].IsNull() || research["2"].AsInt() > 0;
}

std::string Script(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

using KillSafety = TempDirTest;

TEST_F(KillSafety, EveryRestartFindsASaveWithAllButTheLastSecondsOfPlay) {
    std::mt19937 random(20270104);
    const fs::path script = saveDir.parent_path() / (saveDir.filename().string() + "-play.txt");
    const auto testStart = SteadyClock::now();
    int64_t lastCount = 0;
    bool hadSave = false;
    int64_t cashBeforeTax = -1;
    std::map<std::string, bool> reached;
    int runs = 0;
    int kills = 0;
    double longestRunSeconds = 0.5;
    std::map<std::string, double> stepSeconds;  // how long a whole run of each step took, once seen
    for (; runs < kMaxRuns && std::chrono::duration<double>(SteadyClock::now() - testStart).count() < kBudgetSeconds;
         ++runs) {
        SaveOnDisk before = ReadSave(saveDir);
        ASSERT_TRUE(before.prefsWhole) << "run " << runs;
        const engine::Json* doc = before.document ? &*before.document : nullptr;
        int64_t clock = kFirstClock;
        if (doc) clock = std::max(Record(*doc)["EXIT_TIME"].AsLong(), Record(*doc)["SAVE_TIME"].AsLong()) + 5;

        // The next thing to do, as the save says it stands.
        std::vector<std::string> lines;
        if (!doc) lines = {"wait 7", "tap AcceptPolicy", "wait 1", "tapxy 800 650", "wait 1", "tap btnNo", "wait 10"};
        else lines = {"wait 7", "tapxy 800 650", "wait 10"};
        std::string step;
        if (!doc || !BuildStarted(*doc)) {
            step = "build-started";
            for (const char* l : {"tap UICanvas/uIBtnGroup/TouchBtnConstPage", "wait 0.5",
                                  "tap UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1", "wait 0.5",
                                  "tap UICanvas/ConstPage/BuildingScroll/BuildingList/r1_0", "wait 0.5", "tap btnOK", "wait 0.5",
                                  "tap (25, -13, 0)", "wait 0.5", "tap UICanvas/boxConstPop/BoxBtnOK", "wait 0.5",
                                  "tap UICanvas/ConstPage/TouchToMain", "wait 0.5"})
                lines.emplace_back(l);
        } else if (!BuildFinished(*doc)) {
            step = "build-finished";
            clock += 600;  // long enough for the house: it completes with the time away
            lines.emplace_back("wait 3");
        } else if (!ResearchStarted(*doc)) {
            step = "research-started";
            for (const char* l : {"tap UICanvas/uIBtnGroup/TouchBtnResearchPage", "wait 0.5",
                                  "tap UICanvas/ResearchPage/TouchBtn1", "wait 0.5", "tap btnOK", "wait 0.5"})
                lines.emplace_back(l);
        } else if (!reached["tax-taken"]) {
            step = "tax-taken";
            if (cashBeforeTax < 0) cashBeforeTax = Record(*doc)["CASH"].AsLong();
            clock += 3700;  // a whole tax period away
            lines.emplace_back("wait 2");
        } else {
            step = "idle";
            lines.emplace_back("wait 2");
        }
        lines.push_back("log milestone " + step);
        lines.emplace_back("wait 3");
        lines.push_back("log settled " + step);
        lines.emplace_back("wait 2");
        {
            std::ofstream out(script);
            out << Script(lines);
        }
        // Headless frames run far faster than real time; the kill falls anywhere in a run as long as the
        // last whole run of the same step (or the longest whole run, before one was seen). The first run
        // is never killed: it measures.
        const auto known = stepSeconds.find(step);
        const double expected = known != stepSeconds.end() ? known->second : longestRunSeconds;
        std::uniform_real_distribution<double> killAt(0.02, 1.1 * expected);
        const auto runStart = SteadyClock::now();
        const GameRun run = RunAndKill({"--headless", "--save-dir", saveDir.string(), "--clock", std::to_string(clock),
                                        "--seed", std::to_string(runs + 1), "--play", script.string()},
                                       runs == 0 ? 600.0 : killAt(random));
        if (!run.killed) {
            const double took = std::chrono::duration<double>(SteadyClock::now() - runStart).count();
            longestRunSeconds = std::max(longestRunSeconds, took);
            stepSeconds[step] = took;
        }

        // What the restart will find.
        SaveOnDisk after = ReadSave(saveDir);
        ASSERT_TRUE(after.prefsWhole) << "run " << runs << "\n" << run.output;
        if (hadSave) {
            ASSERT_TRUE(after.document.has_value()) << "run " << runs << " lost the save\n" << run.output;
        }
        if (!after.document) continue;
        hadSave = true;
        const engine::Json& saved = *after.document;
        for (const char* part :
             {"MapData", "BuildQueue", "CharacterData", "InventoryData", "InvadedBuilding", "Challenge"})
            ASSERT_TRUE(saved.Has(part)) << part;
        const int64_t count = Record(saved)["SAVE_COUNT"].AsLong();
        EXPECT_GE(count, lastCount) << "run " << runs;
        lastCount = count;
        auto holds = [&](const std::string& name) {
            if (name == "build-started") return BuildStarted(saved);
            if (name == "build-finished") return BuildFinished(saved);
            if (name == "research-started") return ResearchStarted(saved);
            if (name == "tax-taken") return Record(saved)["CASH"].AsLong() > cashBeforeTax;
            return true;
        };
        for (const std::string& name : run.settled)
            EXPECT_TRUE(holds(name)) << name << " settled before the kill is missing from the save\n" << run.output;
        for (const char* name : {"build-started", "build-finished", "research-started", "tax-taken"})
            if (holds(name) && (std::string(name) != "tax-taken" || cashBeforeTax >= 0)) reached[name] = true;
        if (run.killed) ++kills;
    }
    std::filesystem::remove(script);
    for (const char* name : {"build-started", "build-finished", "research-started", "tax-taken"})
        EXPECT_TRUE(reached[name]) << name << " was never reached in " << runs << " runs";
    EXPECT_GE(kills, runs / 3) << "too few runs were killed to say much";
}
