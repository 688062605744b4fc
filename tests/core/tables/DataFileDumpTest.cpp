// The debug dump of the save parts to the data folder, and its refusal while the city looks broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "city/economy/CityEconomy.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "items/HeroStats.h"
#include "support/TempDirTest.h"

namespace {

// A file that cannot be opened gives an empty text, so a missing dump fails the comparison.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

using DataFileDump = TempDirTest;

TEST_F(DataFileDump, WritesTheFivePartsOnlyForALivingCity) {
    const std::filesystem::path folder = saveDir / "files";
    SaveDataController::SetDataFolder(folder);
    struct Case {
        const char* name;
        int population;
        bool withMap;
        bool written;
        std::vector<const char*> logged;
    };
    // A negative population counts as no people, and the "neither" case expects both messages, so
    // the first failed check must not hide the second.
    for (const Case& c : std::vector<Case>{
             {"living city", 120, true, true, {}},
             {"no people", 0, true, false, {"인구가 0으로 설정되어 버그 발생!"}},
             {"no map", 50, false, false, {"맵이 초기화되는 버그 발생!"}},
             {"neither", -3, false, false, {"인구가 0으로 설정되어 버그 발생!", "맵이 초기화되는 버그 발생!"}},
         }) {
        // Files from an earlier case would make the existence checks pass or fail wrongly.
        std::filesystem::remove_all(folder);
        engine::Log::Clear();
        // HeroStats and CityEconomy are built on the game object, so it is declared first and
        // destroyed last.
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        GameManager::SetInstance(&game);
        CityEconomyHook::instance = &economy;
        economy.currentCityPopulation = c.population;
        if (c.withMap) game.mapDataJSON["0"]["0"]["tileType"] = "e0";
        game.inventoryJSON["TOTAL"] = 4;
        SaveDataController::LocalSave();
        // Both pointers refer to locals of this loop pass and must be cleared before those are
        // destroyed.
        GameManager::SetInstance(nullptr);
        CityEconomyHook::instance = nullptr;

        for (const char* part : {"MapData", "BuildQueue", "CharacterData", "InventoryData", "InvadedBuilding"})
            EXPECT_EQ(std::filesystem::exists(folder / (std::string(part) + ".json")), c.written)
                << c.name << " " << part;
        for (const char* line : c.logged) EXPECT_TRUE(engine::Log::Contains(line)) << c.name << " " << line;
        if (c.written) {
            // The map is written inside a "map" object, while the inventory is written as it
            // stands.
            EXPECT_EQ(ReadFile(folder / "MapData.json"), R"({"map":{"0":{"0":{"tileType":"e0"}}}})");
            EXPECT_EQ(ReadFile(folder / "InventoryData.json"), R"({"TOTAL":4})");
        }
    }

    engine::Log::Clear();
    GameManager game;
    GameManager::SetInstance(&game);
    // A name outside the five parts is answered with a log line.
    SaveDataController::SaveJSONData("Challenge");
    GameManager::SetInstance(nullptr);
    EXPECT_TRUE(engine::Log::Contains("Challenge 은 존재하지 않는 파일!"));

    // The folder is static and would outlive this test, so it is reset to an empty path.
    SaveDataController::SetDataFolder({});
}
