// Damaged or missing store files at start-up: the player's city loads wherever a readable copy of it
// remains, the one-time marks survive the loss of either store, and the player is told in a popup when a
// copy could not be read.
#include <filesystem>
#include <fstream>

#include "core/save/PlayerMarks.h"
#include "engine/platform/AtomicFile.h"
#include "support/GameTestWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlayerCash = 4321;

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// The first half of the file, as a crash of a plain write would leave it.
void Truncate(const fs::path& file) {
    std::string text = engine::ReadFileText(file).value_or("");
    WriteText(file, text.substr(0, text.size() / 2));
}

class DamagedStores : public GameTestWorld {
protected:
    // A player's city saved in both copies, with the terms accepted and the tutorial done, then the app quit.
    void SaveAPlayersCity() {
        MakeSynchronizer("player");
        CloudDataSynchronizer::Instance()->Load();
        GameManager* gm = StartGame(MainManager::Instance()->loadedData);
        PlayerMarks::SetBool("policy", true);
        PlayerMarks::SetString("clearTutorial", "tutorial_complete");
        gm->nowGold = kPlayerCash;
        gm->dataJSON["ID"]["CASH"] = kPlayerCash;
        SaveDataController::Instance()->ServerSave(false);
        engine::Platform::Get().Flush();
    }

    // The next start: the copy chosen as the title chooses it; the cash of the city handed over (0: a new game).
    int NextStartCash() {
        NewRun();
        MakeSynchronizer("player");
        CloudDataSynchronizer::Instance()->Load();
        const std::string& text = MainManager::Instance()->loadedData;
        if (text.empty()) return 0;
        return (*engine::Json::Parse(text))["CharacterData"]["ID"]["CASH"].AsInt();
    }

    static std::string TopPopup() {
        const PopUpController::Popup* top = PopUpController::Instance()->Top();
        return top ? top->message : std::string();
    }
};

}  // namespace

TEST_F(DamagedStores, TheCitySurvivesWhereverAReadableCopyRemainsAndThePlayerIsTold) {
    const fs::path cloud = saveDir / "cloud" / "cloud.json";
    const fs::path prefs = saveDir / "prefs.json";
    struct Case {
        const char* name;
        void (*damage)(const fs::path& cloud, const fs::path& prefs, const fs::path& dir);
        const char* told;  // a line of the popup ("" when nothing was unreadable)
    };
    for (const Case& c : std::vector<Case>{
             {"cloud store missing", [](const fs::path& f, const fs::path&, const fs::path&) { fs::remove(f); }, ""},
             {"cloud store empty", [](const fs::path& f, const fs::path&, const fs::path&) { WriteText(f, ""); },
              "cloud.json"},
             {"cloud store truncated", [](const fs::path& f, const fs::path&, const fs::path&) { Truncate(f); },
              "cloud.json"},
             {"cloud store of the wrong type",
              [](const fs::path& f, const fs::path&, const fs::path&) { WriteText(f, "[\"SAVE_DB\"]"); }, "cloud.json"},
             {"preference store missing", [](const fs::path&, const fs::path& p, const fs::path&) { fs::remove(p); },
              ""},
             {"preference store empty", [](const fs::path&, const fs::path& p, const fs::path&) { WriteText(p, ""); },
              "prefs.json"},
             {"preference store truncated", [](const fs::path&, const fs::path& p, const fs::path&) { Truncate(p); },
              "prefs.json"},
             {"preference store of the wrong type",
              [](const fs::path&, const fs::path& p, const fs::path&) { WriteText(p, "\"localData\""); },
              "prefs.json"},
             {"save key missing",
              [](const fs::path&, const fs::path&, const fs::path& dir) { fs::remove(dir / "savekey"); },
              "기기에 저장된 도시 데이터를 읽지 못했습니다."},
             {"settings of the wrong types",
              [](const fs::path&, const fs::path&, const fs::path& dir) {
                  WriteText(dir / "settings.json", R"({"cloudDir": 5, "userName": 7, "online": "yes", "saveKey": [1]})");
              },
              ""},
         }) {
        SCOPED_TRACE(c.name);
        NewRun(true);
        SaveAPlayersCity();
        c.damage(cloud, prefs, saveDir);
        engine::Log::Clear();
        EXPECT_EQ(NextStartCash(), kPlayerCash);
        EXPECT_TRUE(MainManager::Instance()->hasSavedGame);
        // The terms and the tutorial are not asked again.
        EXPECT_TRUE(PlayerMarks::GetBool("policy"));
        EXPECT_EQ(PlayerMarks::GetString("clearTutorial"), "tutorial_complete");
        if (*c.told) {
            EXPECT_NE(TopPopup().find(c.told), std::string::npos) << TopPopup();
            EXPECT_NE(TopPopup().find("남아 있는 저장 데이터로 이어서 플레이합니다."), std::string::npos) << TopPopup();
        } else {
            EXPECT_EQ(TopPopup(), "");
        }
        // No log line quotes a damaged file whole.
        for (const engine::LogLine& line : engine::Log::Lines()) EXPECT_LE(line.text.size(), 600u) << line.text;
        EXPECT_FALSE(fs::exists(saveDir / "5"));
    }
}

TEST_F(DamagedStores, BothCopiesUnreadableStartsANewGameAndKeepsTheTextsAside) {
    SaveAPlayersCity();
    WriteText(saveDir / "cloud" / "cloud.json", "{\"SAVE_DB\": \"{tru");
    fs::remove(saveDir / "savekey");
    EXPECT_EQ(NextStartCash(), 0);
    EXPECT_FALSE(MainManager::Instance()->hasSavedGame);
    EXPECT_NE(TopPopup().find("읽지 못한 데이터는 따로 보관해 두었습니다."), std::string::npos) << TopPopup();
    EXPECT_FALSE(engine::Platform::Get().prefs.GetString("localDataCorrupt").empty());
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(saveDir / "cloud"))
        keptAside |= entry.path().filename().string().rfind("cloud.json.corrupt-", 0) == 0;
    EXPECT_TRUE(keptAside);
}

TEST_F(DamagedStores, FirstSkillsAreGrantedOnceWithTheCloudStoreUnavailable) {
    auto skills = [] { return GameManager::Instance()->inventoryJSON["SKILL"]["normal"].Count(); };
    for (int start = 0; start < 3; ++start) {
        NewRun();
        engine::Platform::Get().cloud.SetFailNextInitialize(true);
        MakeSynchronizer("player");
        CloudDataSynchronizer::Instance()->Load();
        StartGame(MainManager::Instance()->loadedData);
        EXPECT_EQ(skills(), 1u) << "start " << start;
        SaveDataController::Instance()->ServerSave(true);
    }
}
