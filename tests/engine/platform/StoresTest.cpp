// The preference store and the cloud store: kinds of values, atomic saves, corrupt files, start-up and changes.
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <optional>

#include "PlatformTestSupport.h"
#include "engine/platform/CloudStore.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"

namespace fs = std::filesystem;
using engine::CloudChange;
using engine::CloudStore;
using engine::Json;
using engine::Log;
using engine::PreferenceStore;

TEST_F(PlatformTest, AtomicWriteReplacesWholeFilesWithTheAskedMode) {
    const fs::path file = dir / "deep" / "folder" / "secret";
    ASSERT_TRUE(engine::WriteFileAtomic(file, "first", 0600));
    ASSERT_TRUE(engine::WriteFileAtomic(file, "second", 0600));
    EXPECT_EQ(ReadFile(file), "second");
    EXPECT_FALSE(fs::exists(engine::AtomicTempPath(file)));
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A folder in the way of the file: refused with a line, nothing half-written.
    fs::create_directories(dir / "blocked");
    EXPECT_FALSE(engine::WriteFileAtomic(dir / "blocked", "x"));
    EXPECT_TRUE(fs::is_directory(dir / "blocked"));
    EXPECT_FALSE(Log::Lines().empty());
}

// Writing what a file already holds, in its mode, leaves the very file in place (no wait for the
// disk); a change of content, of length or of mode replaces it.
TEST_F(PlatformTest, AtomicWriteOfTheSameContentLeavesTheFileAlone) {
    const fs::path file = dir / "store.json";
    const auto inode = [&] {
        struct stat info {};
        EXPECT_EQ(stat(file.c_str(), &info), 0);
        return info.st_ino;
    };
    ASSERT_TRUE(engine::WriteFileAtomic(file, "{\"a\":1}"));
    struct Case {
        const char* content;
        unsigned mode;
        bool replaced;
    };
    for (const Case& c : std::vector<Case>{{"{\"a\":1}", 0644, false},
                                           {"{\"a\":2}", 0644, true},
                                           {"{\"a\":2}", 0644, false},
                                           {"{\"a\":22}", 0644, true},
                                           {"{\"a\":22}", 0600, true},
                                           {"{\"a\":22}", 0600, false}}) {
        const auto before = inode();
        ASSERT_TRUE(engine::WriteFileAtomic(file, c.content, c.mode));
        EXPECT_EQ(inode() != before, c.replaced) << c.content << " " << c.mode;
        EXPECT_EQ(ReadFile(file), c.content);
    }
}

TEST_F(PlatformTest, InterruptedPreferenceSaveKeepsTheOldFileWhole) {
    const fs::path file = dir / "prefs.json";
    {
        PreferenceStore prefs(file);
        prefs.SetString("localData", "old save");
        prefs.SetInt("graphic", 4);
        ASSERT_TRUE(prefs.Save());
        prefs.SetString("localData", std::string(100000, 'n'));  // a large new save
        engine::SimulateCrashBeforeNextRename(true);
        EXPECT_FALSE(prefs.Save());
        EXPECT_TRUE(prefs.IsDirty());  // still pending: a later save may succeed
    }
    EXPECT_TRUE(fs::exists(engine::AtomicTempPath(file)));  // what the crash left behind
    EXPECT_EQ(ReadFile(file), R"({"localData":"old save","graphic":4})");

    Log::Clear();
    PreferenceStore reopened(file);
    EXPECT_EQ(reopened.GetString("localData"), "old save");
    EXPECT_EQ(reopened.GetInt("graphic"), 4);
    EXPECT_FALSE(fs::exists(engine::AtomicTempPath(file)));  // the leftover is discarded
}

TEST_F(PlatformTest, PreferencesKeepTheirKinds) {
    const fs::path file = dir / "prefs.json";
    {
        PreferenceStore prefs(file);
        prefs.SetInt("graphic", 4);
        prefs.SetFloat("BGMVolume", 0.3f);
        prefs.SetString("UserId_release", "사용자-1");
        EXPECT_EQ(prefs.GetInt("missing", 7), 7);
        EXPECT_EQ(prefs.GetString("missing"), "");
        EXPECT_FALSE(prefs.HasKey("missing"));  // reading did not create it
        ASSERT_TRUE(prefs.Save());
    }
    PreferenceStore prefs(file);
    EXPECT_EQ(prefs.GetInt("graphic"), 4);
    EXPECT_EQ(prefs.GetFloat("BGMVolume"), 0.3f);
    EXPECT_EQ(prefs.GetString("UserId_release"), "사용자-1");
    // The wrong kind reads as the default; a float read takes an integer.
    EXPECT_EQ(prefs.GetInt("UserId_release", -1), -1);
    EXPECT_EQ(prefs.GetInt("BGMVolume", -1), -1);
    EXPECT_EQ(prefs.GetString("graphic", "d"), "d");
    EXPECT_EQ(prefs.GetFloat("graphic"), 4.0f);

    prefs.DeleteKey("graphic");
    EXPECT_FALSE(prefs.HasKey("graphic"));
    EXPECT_TRUE(prefs.HasKey("BGMVolume"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("BGMVolume"));
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(ReadFile(file), "{}");
}

TEST_F(PlatformTest, CorruptPreferencesAreKeptAsideAndTheStoreStartsEmpty) {
    const fs::path file = dir / "prefs.json";
    for (const std::string& broken : std::vector<std::string>{R"({"localData":"abc)", "[1,2]", "\xff\xfe"}) {
        WriteFile(file, broken);
        Log::Clear();
        PreferenceStore prefs(file);
        EXPECT_FALSE(prefs.HasKey("localData"));
        EXPECT_TRUE(Log::Contains("prefs.json"));
        EXPECT_FALSE(fs::exists(file));
    }
    // Each broken file is kept under its own number, content untouched.
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-1"), R"({"localData":"abc)");
    EXPECT_EQ(ReadFile(dir / "prefs.json.corrupt-2"), "[1,2]");
    EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt-3"));
    EXPECT_EQ(engine::Log::Lines().back().level, engine::LogLevel::Error);
}

TEST_F(PlatformTest, CloudStoreValuesSurviveSynchronize) {
    const fs::path file = dir / "cloud" / "cloud.json";
    {
        CloudStore cloud(file);
        bool reported = false;
        cloud.Initialize([&](bool ok) { reported = ok; });
        EXPECT_TRUE(reported);
        EXPECT_TRUE(cloud.IsInitialized());
        cloud.SetString("SAVE_DB", R"({"MapData":{}})");
        cloud.SetBool("HAS_SAVE_DB", true);
        cloud.SetLong("SAVE_COUNT", int64_t{1} << 40);
        cloud.SetString("clearTutorial", "tutorial_complete");
        EXPECT_TRUE(cloud.IsDirty());
        ASSERT_TRUE(cloud.Synchronize());
        EXPECT_FALSE(cloud.IsDirty());
    }
    CloudStore cloud(file);
    EXPECT_EQ(cloud.GetString("SAVE_DB"), R"({"MapData":{}})");
    EXPECT_TRUE(cloud.GetBool("HAS_SAVE_DB"));
    EXPECT_EQ(cloud.GetLong("SAVE_COUNT"), int64_t{1} << 40);
    EXPECT_EQ(cloud.GetString("missing", "none"), "none");
    EXPECT_FALSE(cloud.GetBool("SAVE_DB"));  // wrong kind reads as the default
    EXPECT_EQ(cloud.Keys(), (std::vector<std::string>{"SAVE_DB", "HAS_SAVE_DB", "SAVE_COUNT", "clearTutorial"}));

    cloud.Delete("SAVE_DB");
    EXPECT_FALSE(cloud.Has("SAVE_DB"));
    cloud.DeleteAll();
    EXPECT_TRUE(cloud.Keys().empty());
    ASSERT_TRUE(cloud.Synchronize());
    EXPECT_EQ(ReadFile(file), "{}");
}

TEST_F(PlatformTest, FailedCloudStartLeavesTheStoreUnavailableUntilARetry) {
    const fs::path file = dir / "cloud.json";
    WriteFile(file, R"({"HAS_SAVE_DB":true})");
    CloudStore cloud(file);
    std::vector<bool> heard;
    int id = cloud.AddInitializedListener([&](bool ok) { heard.push_back(ok); });

    cloud.SetFailNextInitialize(true);
    bool reported = true;
    cloud.Initialize([&](bool ok) { reported = ok; });
    EXPECT_FALSE(reported);
    EXPECT_FALSE(cloud.IsInitialized());
    EXPECT_FALSE(cloud.GetBool("HAS_SAVE_DB"));
    cloud.SetString("SAVE_DB", "lost?");
    EXPECT_FALSE(cloud.IsDirty());
    EXPECT_FALSE(cloud.Synchronize());

    cloud.Initialize();  // the retry succeeds: the switch was for one start only
    EXPECT_TRUE(cloud.IsInitialized());
    EXPECT_TRUE(cloud.GetBool("HAS_SAVE_DB"));
    EXPECT_FALSE(cloud.Has("SAVE_DB"));
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));

    cloud.RemoveListener(id);
    cloud.Initialize();
    EXPECT_EQ(heard.size(), 2u);

    CloudStore alwaysFailing(file, true);
    alwaysFailing.Initialize();
    alwaysFailing.Initialize();
    EXPECT_FALSE(alwaysFailing.IsInitialized());
}

TEST_F(PlatformTest, OutsideCloudChangesAreMergedAndReported) {
    const fs::path file = dir / "shared" / "cloud.json";
    CloudStore here(file);
    here.Initialize();
    here.SetString("SAVE_DB", "from here");
    here.SetString("policy", "kept");
    ASSERT_TRUE(here.Synchronize());

    std::vector<CloudChange> changes;
    here.AddChangeListener([&](const CloudChange& c) { changes.push_back(c); });

    // Another device (another store on the synced folder) writes; this one has a pending change of its own.
    CloudStore there(file);
    there.Initialize();
    there.SetString("SAVE_DB", "from there");
    there.Delete("policy");
    there.SetBool("HAS_SAVE_DB", true);
    ASSERT_TRUE(there.Synchronize());
    here.SetString("clearTutorial", "tutorial_battle");

    ASSERT_TRUE(here.Synchronize());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].reason, engine::CloudChangeReason::ServerChange);
    EXPECT_EQ(changes[0].keys, (std::vector<std::string>{"SAVE_DB", "HAS_SAVE_DB", "policy"}));
    EXPECT_EQ(here.GetString("SAVE_DB"), "from there");
    EXPECT_FALSE(here.Has("policy"));
    EXPECT_EQ(here.GetString("clearTutorial"), "tutorial_battle");

    auto written = Json::Parse(ReadFile(file));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ((*written)["clearTutorial"].AsString(), "tutorial_battle");
    EXPECT_EQ((*written)["SAVE_DB"].AsString(), "from there");

    here.Reload();  // nothing new: no event
    EXPECT_EQ(changes.size(), 1u);

    // A damaged file is kept aside and rewritten from what the game holds.
    WriteFile(file, "{broken");
    ASSERT_TRUE(here.Synchronize());
    EXPECT_EQ(Json::Parse(ReadFile(file)).value()["SAVE_DB"].AsString(), "from there");
    EXPECT_TRUE(fs::exists(file.string() + ".corrupt-1"));
}

TEST_F(PlatformTest, FilesDirIsCreatedOnDemand) {
    Fresh();
    EXPECT_EQ(engine::Paths::SaveDir(), dir);
    EXPECT_FALSE(fs::exists(dir / "files"));
    EXPECT_EQ(engine::Paths::FilesDir(), dir / "files");
    EXPECT_TRUE(fs::is_directory(dir / "files"));
}

TEST_F(PlatformTest, KeysSetHereWinOverOutsideChangesUntilTheyAreWritten) {
    const fs::path file = dir / "shared" / "cloud.json";
    CloudStore here(file);
    here.Initialize();
    here.SetString("SAVE_DB", "old");
    ASSERT_TRUE(here.Synchronize());

    CloudStore there(file);
    there.Initialize();
    here.SetString("SAVE_DB", "this save");  // pending here
    there.SetString("SAVE_DB", "another device");
    there.SetBool("HAS_SAVE_DB", true);
    ASSERT_TRUE(there.Synchronize());

    here.Reload();  // the outside change of a key set here does not replace it
    EXPECT_EQ(here.GetString("SAVE_DB"), "this save");
    EXPECT_TRUE(here.GetBool("HAS_SAVE_DB"));  // other keys arrive as before
    ASSERT_TRUE(here.Synchronize());
    EXPECT_FALSE(here.IsDirty());
    EXPECT_EQ(Json::Parse(ReadFile(file)).value()["SAVE_DB"].AsString(), "this save");

    // Once written, the next outside change is taken again.
    there.Reload();
    there.SetString("SAVE_DB", "later elsewhere");
    ASSERT_TRUE(there.Synchronize());
    here.Reload();
    EXPECT_EQ(here.GetString("SAVE_DB"), "later elsewhere");
}

TEST_F(PlatformTest, DamagedStoresSayHowInOneShortLine) {
    const std::string longCipher(150000, 'Q');
    WriteFile(dir / "prefs.json", "{\"localData\":\"" + longCipher);
    WriteFile(dir / "cloud" / "cloud.json", "{\"SAVE_DB\":\"" + longCipher);
    engine::Platform& p = Fresh();
    EXPECT_NE(p.prefs.LoadProblem().find("150014바이트"), std::string::npos) << p.prefs.LoadProblem();
    EXPECT_FALSE(p.cloud.LoadProblem().empty());
    ASSERT_FALSE(Log::Lines().empty());
    for (const engine::LogLine& line : Log::Lines()) EXPECT_LT(line.text.size(), 400u) << line.text.substr(0, 200);
}

TEST_F(PlatformTest, PreferenceFileIsTheCompactJsonOfItsValues) {
    engine::Platform& p = Fresh();
    const std::string longPlain(5000, 'A');
    p.prefs.SetString("localData", longPlain);
    p.prefs.SetString("quoted", "따옴표\"와\\역슬래시\n탭\t");
    p.prefs.SetString("", "");
    p.prefs.SetInt("graphic", 4);
    p.prefs.SetFloat("BGMVolume", 0.25f);
    ASSERT_TRUE(p.prefs.Save());
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    expected["localData"] = longPlain;
    expected["quoted"] = "따옴표\"와\\역슬래시\n탭\t";
    expected[""] = "";
    expected["graphic"] = 4;
    expected["BGMVolume"] = 0.25f;
    EXPECT_EQ(ReadFile(dir / "prefs.json"), expected.dump());
}

// Background saves of the preferences land in the order they were asked for, also behind a slow disk; each
// outcome is told on this thread when it is collected, in order; a save on this thread comes after them all,
// and the end of the store finishes the one under way.
TEST_F(PlatformTest, BackgroundPreferenceSavesLandInTheOrderTheyWereAskedFor) {
    using Steps = std::function<void(PreferenceStore&, std::vector<std::string>& told)>;
    const auto background = [](PreferenceStore& prefs, std::vector<std::string>& told, const std::string& value) {
        prefs.SetString("localData", value);
        prefs.SaveInBackground([&told, value](bool written) { told.push_back(value + (written ? "" : " failed")); });
    };
    struct Case {
        const char* name;
        Steps steps;
        std::vector<std::string> told;
        const char* onDisk;
    };
    for (const Case& c : std::vector<Case>{
             {"two in quick succession",
              [&](PreferenceStore& prefs, std::vector<std::string>& told) {
                  background(prefs, told, "first");
                  background(prefs, told, "second");
                  EXPECT_FALSE(prefs.IsDirty());
                  prefs.FinishBackgroundSaves();
                  EXPECT_FALSE(prefs.BackgroundSaveRunning());
              },
              {"first", "second"},
              R"({"localData":"second"})"},
             {"a save on this thread after one under way",
              [&](PreferenceStore& prefs, std::vector<std::string>& told) {
                  background(prefs, told, "first");
                  prefs.SetString("localData", "last");
                  EXPECT_TRUE(prefs.Save());
                  EXPECT_FALSE(prefs.IsDirty());
              },
              {"first"},
              R"({"localData":"last"})"},
             {"a change after it waits for the next save",
              [&](PreferenceStore& prefs, std::vector<std::string>& told) {
                  background(prefs, told, "first");
                  prefs.SetInt("graphic", 1);
                  prefs.FinishBackgroundSaves();
                  EXPECT_TRUE(prefs.IsDirty());
              },
              {"first"},
              R"({"localData":"first"})"},
             {"the store's end finishes the save under way",
              [&](PreferenceStore& prefs, std::vector<std::string>& told) { background(prefs, told, "first"); },
              {"first"},
              R"({"localData":"first"})"}}) {
        const fs::path file = dir / "prefs.json";
        fs::remove(file);
        engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(30));
        std::vector<std::string> told;
        {
            PreferenceStore prefs(file);
            c.steps(prefs, told);
        }
        engine::BackgroundFileWriter::DelayWritesForTests(std::chrono::milliseconds(0));
        EXPECT_EQ(told, c.told) << c.name;
        EXPECT_EQ(ReadFile(file), c.onDisk) << c.name;
        EXPECT_FALSE(fs::exists(engine::AtomicTempPath(file))) << c.name;
    }
}

// A background save that does not reach the file leaves the old file whole, is told and logged on this
// thread, and leaves the store dirty, so the next save writes the preferences again.
TEST_F(PlatformTest, AFailedBackgroundSaveIsToldAndLeftForTheNextSave) {
    const fs::path file = dir / "prefs.json";
    PreferenceStore prefs(file);
    prefs.SetString("localData", "old save");
    ASSERT_TRUE(prefs.Save());
    prefs.SetString("localData", "new save");
    engine::SimulateCrashBeforeNextRename(true);
    std::optional<bool> told;
    prefs.SaveInBackground([&told](bool written) { told = written; });
    prefs.FinishBackgroundSaves();
    EXPECT_EQ(told, std::optional<bool>(false));
    EXPECT_TRUE(Log::Contains("환경 설정을 저장하지 못했습니다"));
    EXPECT_TRUE(Log::Contains("이름 바꾸기 전에 중단"));
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(ReadFile(file), R"({"localData":"old save"})");

    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(ReadFile(file), R"({"localData":"new save"})");
}

// A preference text that is not valid UTF-8 is written with the replacement character: the save goes on,
// on this thread or the writer's.
TEST_F(PlatformTest, APreferenceOfInvalidTextDoesNotStopItsSave) {
    const fs::path file = dir / "prefs.json";
    for (bool background : {false, true}) {
        PreferenceStore prefs(file);
        prefs.SetString("UserId_release", background ? "b\xff" : "a\xff");
        if (background) {
            std::optional<bool> told;
            prefs.SaveInBackground([&told](bool written) { told = written; });
            prefs.FinishBackgroundSaves();
            EXPECT_EQ(told, std::optional<bool>(true));
        } else {
            EXPECT_TRUE(prefs.Save());
        }
        PreferenceStore reopened(file);
        EXPECT_EQ(reopened.GetString("UserId_release"), background ? "b\xEF\xBF\xBD" : "a\xEF\xBF\xBD");
    }
}
