// Loading of shipped tables and templates, and the first city map built from its table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/save/SaveDataController.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"
#include "support/TempDirTest.h"

namespace {

// Points the resource folder at the table fixtures for one test.
class TableFixtures : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The resource folder is static state shared by the whole test program, which is why
        // TearDown has to set it back.
        engine::Resources::SetDataDir(std::filesystem::path(MAYORHERO_TEST_DATA_DIR) / "core" / "tables");
    }
    void TearDown() override {
        engine::Resources::SetDataDir(MAYORHERO_SOURCE_DATA_DIR);
        // Tests here may point the data folder into the temporary directory, so it is reset before
        // the base class finishes.
        SaveDataController::SetDataFolder({});
        TempDirTest::TearDown();
    }
};

}  // namespace

// The first row sets the width for the rows below it. Text after the last line feed is dropped, so
// "a,b\n1,2" splits into two pieces and keeps only the first as a row.
TEST(TableFormat, SplitsCutsAndDropsTheTextAfterTheLastLineFeed) {
    struct Case {
        const char* text;
        CsvTable rows;
    };
    for (const Case& c : std::vector<Case>{
             {"a,b\n1,2,3\n", {{"a", "b"}, {"1", "2"}}},        // extra cells are cut
             {"a,b\n1,2", {{"a", "b"}}},                        // no final line feed: last row lost
             {"a,b\r\n1,2\r\n", {{"a", "b\r"}, {"1", "2\r"}}},  // carriage returns stay
             {"key,text\nhello,first@second\n", {{"key", "text"}, {"hello", "first\nsecond"}}},
             {"a,,c\n,,\n", {{"a", "", "c"}, {"", "", ""}}},  // empty cells are cells
             {"a,b", {}},                                     // fewer than two lines: no rows
             {"", {}},
         }) {
        std::optional<CsvTable> table = SaveDataController::ParseCsvTable(c.text, "test");
        // A table without rows is still a success; an absent value is kept for broken tables.
        ASSERT_TRUE(table.has_value()) << c.text;
        EXPECT_EQ(*table, c.rows) << c.text;
    }
}

// TryLoadCsvData reports failure as an absent value, while LoadCsvData turns the same failure into
// an empty table. Callers of the latter can tell the two apart only through the log.
TEST_F(TableFixtures, ABrokenTableFailsNamingTheTableAndTheLine) {
    EXPECT_FALSE(SaveDataController::TryLoadCsvData("brokenThirdLine").has_value());
    EXPECT_TRUE(engine::Log::Contains("brokenThirdLine 의 3번째 줄"));
    EXPECT_TRUE(SaveDataController::LoadCsvData("brokenThirdLine").empty());

    engine::Log::Clear();
    EXPECT_TRUE(SaveDataController::LoadCsvData("dataCSV/noSuchTable").empty());
    EXPECT_TRUE(engine::Log::Contains("dataCSV/noSuchTable"));

    // A short line anywhere is named by its own line number.
    std::string problem;
    EXPECT_FALSE(SaveDataController::ParseCsvTable("a,b,c\n1,2,3\n4,5,6\n7,8\n", "dataCSV/x", &problem));
    EXPECT_NE(problem.find("dataCSV/x 의 4번째 줄"), std::string::npos) << problem;
}

TEST_F(TableFixtures, TemplatesAreFreshCopiesAndAMissingOneIsEmpty) {
    engine::Json first = SaveDataController::LoadJSONFromResources("TestTemplate");
    ASSERT_TRUE(first.IsObject());
    EXPECT_EQ(first["NOTE"]["A"].AsInt(), 1);
    // Both edits go into the first copy. If templates were cached and shared, the 99 and the added
    // 5 would show up in the second load.
    first["NOTE"]["A"] = 99;
    first["BUILDQUEUE"].Add(5);
    engine::Json second = SaveDataController::LoadJSONFromResources("TestTemplate");
    EXPECT_EQ(second.Dump(), R"({"BUILDQUEUE":[],"NOTE":{"A":1}})");

    engine::Log::Clear();
    engine::Json missing = SaveDataController::LoadJSONFromResources("NoSuchTemplate");
    // A missing template gives an empty object and not null, and it must not log at error level.
    EXPECT_TRUE(missing.IsObject());
    EXPECT_EQ(missing.Count(), 0u);
    for (const engine::LogLine& line : engine::Log::Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(MapTemplate, EmptyMapHasRowsOfCellsWithNineNullFields) {
    // Two rows of three columns: the keys are the indices written as text, "0" to "1" for rows and
    // "0" to "2" for cells.
    engine::Json root = SaveDataController::CreateMapJSON(2, 3);
    engine::Json map = root["map"];
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(map["1"].Keys(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(map["1"]["2"].Dump(),
              R"({"tileType":null,"tileClass":null,"tileSize":null,"tileVariation":null,"rotation":null,)"
              R"("peace":null,"satis":null,"exp":null,"oldTileKey":null})");
    // Zero rows still give the "map" wrapper, so code that reads root["map"] finds an object.
    EXPECT_EQ(SaveDataController::CreateMapJSON(0, 0).Dump(), R"({"map":{}})");
}

TEST_F(TableFixtures, FirstCityMapTakesKeysAndRotationsAndDropsCarriageReturns) {
    const std::filesystem::path folder = saveDir / "files";
    // Set before the conversion, because MapCSVTOJSON also writes its result to MapData.json in
    // this folder.
    SaveDataController::SetDataFolder(folder);

    const CsvTable rows = SaveDataController::LoadCsvData("LocalMapCSV/initMap");
    // Both table rows become map rows 0 and 1; no header line is skipped here.
    ASSERT_EQ(rows.size(), 2u);
    engine::Json root = SaveDataController::MapCSVTOJSON(rows);
    engine::Json map = root["map"];

    struct Case {
        const char* row;
        const char* column;
        const char* tileType;
        int rotation;  // -1: stays null
    };
    // Column 2 ends each row, which is where ParseCsvTable leaves a carriage return if the file
    // has one. A leftover would spoil the exact tile keys, or the rotation 180 in the last case.
    for (const Case& c : std::vector<Case>{{"0", "0", "e0", -1},
                                           {"0", "1", "w0110", 90},
                                           {"0", "2", "r1_0", -1},
                                           {"1", "0", "e0_3", -1},
                                           {"1", "1", "edestroy", -1},
                                           {"1", "2", "c2_1", 180}}) {
        engine::Json cell = map[c.row][c.column];
        EXPECT_EQ(cell["tileType"].AsString(), c.tileType) << c.row << "," << c.column;
        // A cell without a rotation keeps the null of the empty map, which is not the same as a
        // rotation of 0.
        if (c.rotation < 0) {
            EXPECT_TRUE(cell["rotation"].IsNull()) << c.row << "," << c.column;
        } else {
            EXPECT_EQ(cell["rotation"].AsInt(), c.rotation) << c.row << "," << c.column;
        }
        EXPECT_TRUE(cell["peace"].IsNull());
        EXPECT_TRUE(cell["tileClass"].IsNull());
    }
    EXPECT_TRUE(engine::Log::Contains("맵 초기화"));

    std::ifstream file(folder / "MapData.json");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    // The file must match the returned tree exactly, "map" wrapper included.
    EXPECT_EQ(text.str(), root.Dump());
}

TEST_F(TableFixtures, UnreadableRotationLeavesTheTileUnrotated) {
    // The text before the colon is the tile key and the text after it the rotation. "ninety" is no
    // number and is logged, "r1_0:" has nothing after its colon, and both keep null; "270" is read
    // as 270.
    engine::Json root = SaveDataController::MapCSVTOJSON({{"w1010:ninety", "r1_0:", "c1_0:270"}});
    EXPECT_EQ(root["map"]["0"]["0"]["tileType"].AsString(), "w1010");
    EXPECT_TRUE(root["map"]["0"]["0"]["rotation"].IsNull());
    EXPECT_TRUE(root["map"]["0"]["1"]["rotation"].IsNull());
    EXPECT_EQ(root["map"]["0"]["2"]["rotation"].AsInt(), 270);
    EXPECT_TRUE(engine::Log::Contains("ninety"));
}

TEST(TableCells, WholeNumbers) {
    struct Case {
        const char* cell;
        bool ok;
        int value;
    };
    // Surrounding blanks and a trailing carriage return are accepted, so " -7\r" gives -7. The
    // whole cell must be a number, which rules out "1.5" and "12a", and 99999999999 is refused
    // because it does not fit a 32-bit int.
    for (const Case& c : std::vector<Case>{{"12", true, 12},
                                           {" -7\r", true, -7},
                                           {"+3", true, 3},
                                           {"", false, 0},
                                           {"1.5", false, 0},
                                           {"12a", false, 0},
                                           {"-", false, 0},
                                           {"99999999999", false, 0}}) {
        int value = 0;
        EXPECT_EQ(SaveDataController::ParseTableInt(c.cell, value), c.ok) << c.cell;
        // The value is checked only after a success; what it holds after a refusal is left open.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.cell;
        }
    }
}
