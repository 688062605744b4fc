// The executable carries a new player from the splash through the terms page and the title into the
// city, driven by the shipped test script; the new game is then saved and the tutorial marked done.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/save/DataEncryptDecrypInitial.h"
#include "engine/json/Json.h"
#include "engine/platform/Platform.h"
#include "support/SeededTests.h"
#include "support/TempDirTest.h"

namespace {
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

using PlayScript = TempDirTest;

TEST_F(PlayScript, NewPlayerReachesTheCityWithASavedNewGame) {
    const std::filesystem::path dir = saveDir;
    std::string script = std::string(MAYORHERO_TEST_DATA_DIR) + "/play/newPlayerToCity.txt";
    std::string command = std::string("SDL_AUDIODRIVER=dummy ") + MAYORHERO_BINARY + " --headless --save-dir " +
                          dir.string() + " --play " + script + " --clock " + std::to_string(kTestEpoch) + " --seed " +
                          std::to_string(kTestSeed) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << output;

    auto cloud = engine::Json::Parse(ReadAll(dir / "cloud" / "cloud.json"));
    ASSERT_TRUE(cloud && cloud->IsObject()) << output;
    EXPECT_EQ((*cloud)["clearTutorial"].AsString(), "tutorial_complete");
    EXPECT_TRUE((*cloud)["policy"].AsBool());

    // The local copy, read with the key the run kept in the save directory.
    engine::Platform::Reset(dir);
    std::string local = engine::Platform::Get().prefs.GetString("localData");
    ASSERT_FALSE(local.empty()) << output;
    std::optional<std::string> plain = DataEncryptDecrypInitial::TryDecrypt(local);
    ASSERT_TRUE(plain);
    auto document = engine::Json::Parse(*plain);
    ASSERT_TRUE(document && document->IsObject());
    for (const char* part : {"MapData", "BuildQueue", "CharacterData", "InventoryData", "InvadedBuilding", "Challenge"})
        EXPECT_TRUE(document->Has(part)) << part;
    EXPECT_GE((*document)["CharacterData"]["ID"]["SAVE_COUNT"].AsInt(), 1);
}
