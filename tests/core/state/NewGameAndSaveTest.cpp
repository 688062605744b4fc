// A new game, its first save, a save and a reload in a new run, the copy choice at start, penalties.
#include <cstdio>
#include <fstream>

#include "city/economy/CityEconomy.h"
#include "core/save/DataEncryptDecrypInitial.h"
#include "core/save/PlayerMarks.h"
#include "support/GameTestWorld.h"

namespace {
// Counts list entries whose KEY and COUNT both match, so it counts stacks and does not add up
// items: a result of 2 for a count of 5 means two separate entries of five each.
int CountItems(const engine::Json& list, const std::string& key, int count) {
    int n = 0;
    for (size_t i = 0; i < list.Count(); ++i)
        if (list[i]["KEY"].AsString() == key && list[i]["COUNT"].AsInt() == count) ++n;
    return n;
}
}  // namespace

using SaveGame = GameTestWorld;

// An empty save text makes StartGame begin a new game. The figures are read from the live trees
// first and then from the decoded local copy, which shows that the items were given before the
// start's own save was written.
TEST_F(SaveGame, NewGameHasTheFirstFiguresAndItemsAndIsSavedLocallyOnce) {
    GameManager* gm = StartGame("");
    EXPECT_EQ(gm->nowGold, 10000);
    EXPECT_EQ(gm->nowMaterial, 5000);
    EXPECT_EQ(gm->nowCrystal, 200);
    EXPECT_EQ(gm->nowResearchPoint, 5000);
    EXPECT_EQ(gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString(), "w:s1_0:p1_0:r1_0");
    engine::Json restore = gm->inventoryJSON["CONSUMABLE"]["restore"];
    EXPECT_EQ(CountItems(restore, "restoreHPLarge", 5), 2);
    EXPECT_EQ(gm->inventoryJSON["SKILL"]["normal"].Count(), 1u);
    EXPECT_EQ(gm->inventoryJSON["SKILL"]["ex"].Count(), 1u);
    EXPECT_TRUE(engine::Platform::Get().cloud.GetBool("initSkill"));
    EXPECT_EQ(gm->mapDataJSON.Count(), 30u);

    // The local copy holds the first items already, with the first save count.
    auto local = engine::Json::Parse(LocalCopy());
    ASSERT_TRUE(local);
    // A count of exactly 1 shows that starting saved once; each further save would raise it by
    // one.
    EXPECT_EQ((*local)["CharacterData"]["ID"]["SAVE_COUNT"].AsInt(), 1);
    EXPECT_EQ(CountItems((*local)["InventoryData"]["CONSUMABLE"]["restore"], "restoreHPLarge", 5), 2);
    EXPECT_EQ((*local)["CharacterData"]["ID"]["USER_ID"].AsString(), "player");
    std::vector<std::string> keys = local->Keys();
    // Comparing vectors also compares order, so the document must hold the parts in the order of
    // SaveParts(), with none missing and none added.
    EXPECT_EQ(keys, SaveDataController::SaveParts());
}

// Changes two live trees, saves, loads in a second run and compares part by part, so a field lost
// on either the writing or the reading side shows up here.
TEST_F(SaveGame, SaveThenLoadInANewRunGivesEqualTrees) {
    GameManager* gm = StartGame("");
    // The amount goes straight into the tree and not through nowGold. The loaded nowGold of 4321
    // below therefore has to come from the saved CASH.
    gm->dataJSON["ID"]["CASH"] = 4321;
    gm->mapDataJSON["3"]["7"]["tileType"] = "r2_0";
    SaveDataController::Instance()->ServerSave(true);
    // The expected tree must be independent of the first run, because NewRun() follows and its
    // EXIT_TIME is edited further down.
    engine::Json saved = SaveDataController::BuildSaveDocument().Clone();

    NewRun();
    // The order matters: the synchronizer has to exist before Instance()->Load() is called, and
    // Load() has to run before loadedData is handed to StartGame.
    MakeSynchronizer();
    CloudDataSynchronizer::Instance()->Load();
    GameManager* loaded = StartGame(MainManager::Instance()->loadedData);
    // The whole map is compared; cell 14/23 is only printed as a sample when the comparison fails.
    EXPECT_EQ(loaded->mapDataJSON, saved["MapData"])
        << loaded->mapDataJSON["14"]["23"].Dump() << " vs " << saved["MapData"]["14"]["23"].Dump();
    EXPECT_EQ(loaded->inventoryJSON, saved["InventoryData"]);
    EXPECT_EQ(loaded->buildQueue, saved["BuildQueue"]);
    EXPECT_EQ(loaded->invadedBuilding, saved["InvadedBuilding"]);
    EXPECT_EQ(loaded->challengeJSON, saved["Challenge"]);
    // The run ended without its quit save, so the time away counts from the save's own time.
    EXPECT_GT(saved["CharacterData"]["ID"]["SAVE_TIME"].AsLong(), saved["CharacterData"]["ID"]["EXIT_TIME"].AsLong());
    // The loaded tree carries the save time as its EXIT_TIME, so the expected tree gets the same
    // change. Without it the comparison of CharacterData would fail on this one field.
    saved["CharacterData"]["ID"]["EXIT_TIME"] = saved["CharacterData"]["ID"]["SAVE_TIME"].AsLong();
    EXPECT_EQ(loaded->dataJSON, saved["CharacterData"]);
    EXPECT_EQ(loaded->nowGold, 4321);
    // Only the first items of a new game: a loaded game is given nothing again.
    EXPECT_EQ(loaded->inventoryJSON["SKILL"]["normal"].Count(), 1u);
}

// A player who left during the equipment tutorial plays it again from a new game's figures and
// items: the bag is the new game's, with the pieces its upgrade steps merge, not an empty one.
TEST_F(SaveGame, TheEquipmentTutorialResumedStartsFromTheNewGamesItems) {
    GameManager* gm = StartGame("");
    // 123 is a marker: if the saved figures were used on resuming, nowGold would be 123 and not
    // 10000.
    gm->dataJSON["ID"]["CASH"] = 123;
    SaveDataController::Instance()->ServerSave(true);
    // Set after the save and before the new run, so it is the second start that meets the mark.
    PlayerMarks::SetString("clearTutorial", "tutorial_cityManagement");

    NewRun();
    MakeSynchronizer();
    CloudDataSynchronizer::Instance()->Load();
    GameManager* loaded = StartGame(MainManager::Instance()->loadedData);
    EXPECT_EQ(loaded->nowGold, 10000);
    // Two entries of one piece each, not one entry with a count of 2: the upgrade steps need
    // separate pieces to merge.
    EXPECT_EQ(CountItems(loaded->inventoryJSON["EQUIPMENT"]["shoes"], "semiHeroShoes", 1), 2);
    EXPECT_EQ(CountItems(loaded->inventoryJSON["CONSUMABLE"]["restore"], "restoreHPLarge", 5), 2);
    EXPECT_EQ(loaded->inventoryJSON["SKILL"]["normal"].Count(), 1u);
}

// The document holds just CharacterData and BuildQueue. The bag, the map and the invaded buildings
// are absent and must come out of the start in usable form.
TEST_F(SaveGame, MissingPartsGetTheirEmptyFormAndSize3SpecialsInTheQueueAreRepaired) {
    engine::Json doc = engine::Json::Object();
    doc["CharacterData"] = SaveDataController::LoadJSONFromResources("CharacterData");
    // The entry is added first so that index 0 below refers to an existing element.
    doc["BuildQueue"]["BUILDQUEUE"].Add(engine::Json::Object());
    doc["BuildQueue"]["BUILDQUEUE"][0]["KEY"] = "g3_0";
    doc["BuildQueue"]["BUILDQUEUE"][0]["TIME"] = 500;
    GameManager* gm = StartGame(doc.Dump());
    EXPECT_TRUE(gm->inventoryJSON.IsObject());
    EXPECT_TRUE(gm->inventoryJSON["EQUIPMENT"]["glove"].IsArray());
    // An old save without the first skills gets them once.
    EXPECT_EQ(gm->inventoryJSON["TOTAL"].AsInt(), 2);
    EXPECT_TRUE(gm->invadedBuilding["INVADED"].IsArray());
    EXPECT_EQ(gm->mapDataJSON.Count(), 30u);
    // The repair changes both fields: the key g3_0 becomes g2_0, and the 500 in TIME drops to 0.
    EXPECT_EQ(gm->buildQueue["BUILDQUEUE"][0]["KEY"].AsString(), "g2_0");
    EXPECT_EQ(gm->buildQueue["BUILDQUEUE"][0]["TIME"].AsInt(), 0);
}

TEST_F(SaveGame, PenaltyIsAppliedOnceAndCleared) {
    struct Case {
        const char* penalty;
        float hpRatio, villainGauge;
    };
    // "boss" empties both the health ratio and the gauge, while "normal" empties the health ratio
    // and leaves the gauge at 40. An unknown word or an empty text changes neither.
    for (const Case& c : std::vector<Case>{{"boss", 0, 0}, {"normal", 0, 40}, {"other", 1, 40}, {"", 1, 40}}) {
        NewRun(true);
        engine::Json doc = engine::Json::Object();
        doc["CharacterData"] = SaveDataController::LoadJSONFromResources("CharacterData");
        // Starting from 40 lets the test tell a gauge that was reset to 0 from one that was left
        // alone.
        doc["CharacterData"]["ID"]["VILLAIN_GAUGE"] = 40;
        engine::Platform::Get().prefs.SetString("Penalty", c.penalty);
        GameManager* gm = StartGame(doc.Dump());
        EXPECT_FLOAT_EQ(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), c.hpRatio) << c.penalty;
        EXPECT_FLOAT_EQ(gm->dataJSON["ID"]["VILLAIN_GAUGE"].AsFloat(), c.villainGauge) << c.penalty;
        // The default "x" would come back if the key were gone, so this demands a key that is
        // still present and holds an empty text.
        EXPECT_EQ(engine::Platform::Get().prefs.GetString("Penalty", "x"), "") << c.penalty;
    }
}

// The second argument picks the direction: false spends, true adds. 300 - 500 would be -200 and
// becomes 0; adding 250 then gives 250 and not 50, so no debt is carried over.
TEST_F(SaveGame, CalcGoldIsFlooredAtZeroAndMirrored) {
    GameManager* gm = StartGame("");
    gm->nowGold = 300;
    gm->CalcGold(500, false);
    EXPECT_EQ(gm->nowGold, 0);
    EXPECT_EQ(gm->dataJSON["ID"]["CASH"].AsInt(), 0);
    gm->CalcGold(250, true);
    EXPECT_EQ(gm->nowGold, 250);
}

TEST_F(SaveGame, LocalOnlySaveWhileOfflineShowsTheNoticeAndStillWrites) {
    GameManager* gm = StartGame("");
    engine::Platform::Get().network.SetReachable(false);
    // Starting the game has already saved, so the count is checked relative to this value.
    int before = gm->dataJSON["ID"]["SAVE_COUNT"].AsInt();
    SaveDataController::Instance()->ServerSave(true);
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    EXPECT_NE(PopUpController::Instance()->Top()->message.find("네트워크에 연결되어 있지 않습니다."),
              std::string::npos);
    auto local = engine::Json::Parse(LocalCopy());
    ASSERT_TRUE(local);
    EXPECT_EQ((*local)["CharacterData"]["ID"]["SAVE_COUNT"].AsInt(), before + 1);
    // The argument true limits ServerSave to the local copy, so the cloud flag stays unset.
    EXPECT_FALSE(engine::Platform::Get().cloud.GetBool("HAS_SAVE_DB"));
}

TEST_F(SaveGame, FullSaveOnlineWritesTheCloudCopyToo) {
    GameManager* gm = StartGame("");
    SaveDataController::Instance()->ServerSave(false);
    auto& cloud = engine::Platform::Get().cloud;
    EXPECT_TRUE(cloud.GetBool("HAS_SAVE_DB"));
    auto doc = engine::Json::Parse(cloud.GetString("SAVE_DB"));
    ASSERT_TRUE(doc);
    // The cloud copy equals the live tree even after the save, so the new count must be in
    // dataJSON before the document is built. The same count is also stored on its own under
    // SAVE_COUNT.
    EXPECT_EQ((*doc)["CharacterData"], gm->dataJSON);
    EXPECT_EQ(cloud.GetLong("SAVE_COUNT"), gm->dataJSON["ID"]["SAVE_COUNT"].AsLong());
}

TEST_F(SaveGame, NoSaveGuardRefusesAnEmptyCity) {
    StartGame("");
    std::string before = engine::Platform::Get().prefs.GetString("localData");
    // The guard is tried with noSave set and a population of 0 together.
    MainManager::Instance()->noSave = true;
    CityEconomy::Instance()->currentCityPopulation = 0;
    // Clearing the log here ensures that the message found below comes from this save and not from
    // the start.
    engine::Log::Clear();
    SaveDataController::Instance()->ServerSave(true);
    EXPECT_TRUE(engine::Log::Contains("인구가 0으로 설정되어 버그 발생!"));
    EXPECT_EQ(engine::Platform::Get().prefs.GetString("localData"), before);
}

TEST_F(SaveGame, LocalCopyIsStandardAes256EcbReadableByOpenssl) {
    StartGame("");
    std::string stored = engine::Platform::Get().prefs.GetString("localData");
    const std::string& key = engine::Platform::Get().settings.SaveKey();
    std::string hex;
    // openssl takes the key as hex digits, two per byte. Going through unsigned char keeps bytes
    // above 0x7f from being formatted as negative numbers.
    for (unsigned char ch : key) hex += fmt::format("{:02x}", ch);
    std::filesystem::path in = saveDir / "copy.b64";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl opens it.
    std::ofstream(in) << stored;
    std::string command = "openssl enc -d -aes-256-ecb -K " + hex + " -base64 -A -in " + in.string();
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string plain;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) plain.append(buffer, n);
    // The pipe is read to its end before closing. An exit status of 0 shows that openssl ran and
    // accepted the padding, which it checks by default.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(plain, LocalCopy());
    // And the key is never written to the log.
    for (const auto& line : engine::Log::Lines()) EXPECT_EQ(line.text.find(key), std::string::npos);
}
