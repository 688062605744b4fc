// The data check over the shipped data, and the faults it must catch in tables made to be wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/tables/DataCheck.h"
#include "core/tables/DataCheckEnemies.h"
#include "core/tables/DataCheckResearch.h"
#include "core/tables/DataCheckVipMarket.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"
#include "support/TempDirTest.h"

namespace {

// Runs the data checks over the shipped tables, which must give no problems, and over copies with
// one deliberate fault, which must give a problem line containing an expected piece of text. Most
// tests here share one pattern: load or copy sound tables, let a case's function change a cell or
// a row, run the check, then search the collected lines. Cells are addressed by position, with row
// 0 as the header, so moving a column in a shipped table means changing the indexes here too. The
// joined problem lines serve as the failure message.
std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& line : problems) text += line + "\n";
    return text;
}

// A substring of one line is enough, so a case still passes when its fault sets off further
// problems. An empty list gives false.
bool AnyContains(const std::vector<std::string>& problems, const std::string& needle) {
    for (const std::string& line : problems)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

// The initialisers read the files anew for each object, so a case can damage its tables without
// touching the next case's.
struct ShippedItemTables {
    CsvTable itemList = SaveDataController::LoadCsvData("dataCSV/itemList");
    CsvTable itemStatCode = SaveDataController::LoadCsvData("dataCSV/itemStatCode");
    CsvTable skillData = SaveDataController::LoadCsvData("dataCSV/skillData");
};

// Row index of the item `key` in the item table.
size_t RowOf(const CsvTable& rows, const std::string& key, int column) {
    // Starts at 1 to pass over the header. The index counts from the start of the table, so it
    // also serves as an offset for erase. The key column differs by table: 1 for items, skills and
    // enemy stats, 0 for stat codes.
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i][column] == key) return i;
    // ADD_FAILURE marks the test failed but doesn't stop it, so the caller goes on with row 0 and
    // changes the header.
    ADD_FAILURE() << key << " is not in the table";
    return 0;
}

}  // namespace

TEST(DataCheck, ShippedDataHasNoProblems) {
    std::vector<std::string> problems;
    // Both the return value and the list are checked, so a failure that is reported through just
    // one of them is still noticed.
    EXPECT_TRUE(RunDataCheck(problems)) << Joined(problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(DataCheck, CatchesBrokenItemTablesNamingFileAndLine) {
    struct Case {
        const char* name;
        std::function<void(ShippedItemTables&)> breakIt;
        std::string expected;  // part of one problem line
    };
    const std::vector<Case> cases = {
        {"unknown stat key", [](ShippedItemTables& t) { t.itemList[RowOf(t.itemList, "goggle", 1)][10] = "luck"; },
         "goggle 의 능력치 luck"},
        {"unknown item type", [](ShippedItemTables& t) { t.itemList[RowOf(t.itemList, "muffler", 1)][3] = "scarf"; },
         "\"scarf\" 는 없는 아이템 종류"},
        {"class that does not match the type",
         [](ShippedItemTables& t) { t.itemList[RowOf(t.itemList, "lottery", 1)][4] = "CONSUMABLE"; },
         "lottery 의 분류 CONSUMABLE"},
        {"price that is not a whole number",
         [](ShippedItemTables& t) { t.itemList[RowOf(t.itemList, "cape", 1)][6] = "12.5"; },
         "\"12.5\" 은(는) 0 이상의 정수가 아닙니다"},
        {"duplicate item key", [](ShippedItemTables& t) { t.itemList[RowOf(t.itemList, "goggle", 1)][1] = "muffler"; },
         "muffler 가 두 번"},
        {"missing set piece",
         [](ShippedItemTables& t) { t.itemList.erase(t.itemList.begin() + RowOf(t.itemList, "tacticalGlove", 1)); },
         "세트 tactical 에 종류 glove 의 tacticalGlove 가 없습니다"},
        {"clothing key without its suffix",
         [](ShippedItemTables& t) { t.itemList[RowOf(t.itemList, "redHeroShoes", 1)][1] = "redHeroBoots"; },
         "redHeroBoots 은(는) 종류 shoes"},
        {"item the game grants by key is missing",
         [](ShippedItemTables& t) { t.itemList.erase(t.itemList.begin() + RowOf(t.itemList, "restoreHPLarge", 1)); },
         "아이템 restoreHPLarge 가 없습니다"},
        {"skill item without its skill",
         [](ShippedItemTables& t) { t.skillData.erase(t.skillData.begin() + RowOf(t.skillData, "bind", 1)); },
         "스킬 bind 가 dataCSV/skillData.csv 에 없습니다"},
        {"set without its passive skill",
         [](ShippedItemTables& t) { t.skillData[RowOf(t.skillData, "powerSuit", 1)][2] = "active"; },
         "세트 powerSuit 의 세트 효과"},
        {"skill level that is not a number",
         [](ShippedItemTables& t) { t.skillData[RowOf(t.skillData, "poison", 1)][8] = "많이"; }, "poison 의 LEVEL_3"},
        {"skill columns moved", [](ShippedItemTables& t) { t.skillData[0][5] = "TEXT"; },
         "dataCSV/skillData.csv 1번째 줄: 6번째 칸이 DESC"},
        {"stat range upside down",
         [](ShippedItemTables& t) { t.itemStatCode[RowOf(t.itemStatCode, "POWRatio", 0)][2] = "99"; },
         "POWRatio 의 1등급 최솟값 99"},
        {"stat code that is not a whole number",
         [](ShippedItemTables& t) { t.itemStatCode[RowOf(t.itemStatCode, "DEF", 0)][5] = "x"; },
         "DEF 의 rank2max 값 \"x\""},
        {"a booster among the rows an extra stat is drawn from",
         [](ShippedItemTables& t) { std::swap(t.itemStatCode[3], t.itemStatCode[20]); },
         "atkBooster 은(는) 장비에 붙는 능력치가 아니어서"},
        {"equipment that carries a booster's stat",
         [](ShippedItemTables& t) { t.itemList[RowOf(t.itemList, "cape", 1)][11] = "atkBooster"; },
         "cape 의 능력치 atkBooster 는 장비에 붙는 능력치가 아닙니다"},
        {"rank column in the unread last place",
         [](ShippedItemTables& t) {
             // Taking the last cell off the header and each row makes rank5max the last column,
             // and the check wants it before the last one. Cutting the rows alone would leave the
             // header's columns as they were.
             for (auto& row : t.itemStatCode) row.pop_back();
         },
         "마지막 칸 앞에 rank5max 칸이 없습니다"},
        {"healing shares",
         [](ShippedItemTables& t) { t.itemStatCode[RowOf(t.itemStatCode, "restoreHp", 0)][6] = "90"; },
         "restoreHp 의 3등급 최솟값이 100"},
    };
    for (const Case& c : cases) {
        // Built inside the loop so that each case starts from sound tables; otherwise an earlier
        // fault could supply the expected text.
        ShippedItemTables tables;
        c.breakIt(tables);
        std::vector<std::string> problems;
        CheckItemTables(tables.itemList, tables.itemStatCode, tables.skillData, problems);
        EXPECT_TRUE(AnyContains(problems, c.expected)) << c.name << "\n" << Joined(problems);
    }
    // Problems of a row name its file and line.
    ShippedItemTables tables;
    const size_t row = RowOf(tables.itemList, "goggle", 1);
    tables.itemList[row][10] = "luck";
    std::vector<std::string> problems;
    CheckItemTables(tables.itemList, tables.itemStatCode, tables.skillData, problems);
    EXPECT_TRUE(AnyContains(problems, "dataCSV/itemList.csv " + std::to_string(row + 1) + "번째 줄"))
        << Joined(problems);
}

// The enemy, stage and story tables of the battle: each fault names its file and line.
TEST(DataCheck, CatchesBrokenEnemyTables) {
    // Like the item tables, these are read from the files for each object, so one case's change
    // never reaches another.
    struct Tables {
        CsvTable stat = SaveDataController::LoadCsvData("EnemyGroupData/enemyStatData");
        CsvTable stage = SaveDataController::LoadCsvData("EnemyGroupData/enemyStageData");
        CsvTable story = SaveDataController::LoadCsvData("EnemyGroupData/storyEventList");
    };
    struct Case {
        const char* name;
        std::function<void(Tables&)> breakIt;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a ranged attacker typed melee", [](Tables& t) { t.stat[RowOf(t.stat, "slow", 1)][2] = "melee"; },
         "slow 의 공격에는 종류 range 가 필요한데 melee"},
        {"the flame enemy spelt another way", [](Tables& t) { t.stat[RowOf(t.stat, "fire", 1)][1] = "Fire"; },
         "적 fire 가 없습니다"},
        {"an unknown unit type", [](Tables& t) { t.stat[RowOf(t.stat, "drone", 1)][2] = "flyer"; },
         "drone 의 종류 'flyer'"},
        {"a unit key twice", [](Tables& t) { t.stat[RowOf(t.stat, "turret", 1)][1] = "drone"; }, "drone 가 두 번"},
        {"power that is not a whole number", [](Tables& t) { t.stat[RowOf(t.stat, "laser", 1)][3] = "18.5"; },
         "laser 의 4번째 칸 \"18.5\""},
        {"speed that is not a number", [](Tables& t) { t.stat[RowOf(t.stat, "laser", 1)][6] = "fast"; },
         "laser 의 7번째 칸 \"fast\""},
        {"a stage table cut short", [](Tables& t) { t.stage.resize(26); }, "데이터 줄이 25개"},
        {"a villain the stat table lacks", [](Tables& t) { t.stage[11][0] = "nobody"; },
         "EnemyGroupData/enemyStageData.csv 12번째 줄: 빌런 key 'nobody'"},
        {"a story boss the stat table lacks", [](Tables& t) { t.story[3][3] = "shadow"; },
         "EnemyGroupData/storyEventList.csv 4번째 줄: 보스 key 'shadow'"},
        {"a story boss that is no boss", [](Tables& t) { t.story[2][3] = "laser"; }, "laser 의 종류가 boss 가 아닙니다"},
        {"challenge keys that differ", [](Tables& t) { t.story[1][4] = "boss_x"; }, "도전 key 'boss_x'"},
    };
    for (const Case& c : cases) {
        Tables tables;
        c.breakIt(tables);
        std::vector<std::string> problems;
        CheckEnemyTables(tables.stat, tables.stage, tables.story, problems);
        EXPECT_TRUE(AnyContains(problems, c.expected)) << c.name << "\n" << Joined(problems);
    }
    // The untouched tables must pass, which shows that the problems above come from the changes
    // made and not from the shipped data.
    Tables shipped;
    std::vector<std::string> problems;
    CheckEnemyTables(shipped.stat, shipped.stage, shipped.story, problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The research record holds ten levels read by position, and the build-time research picks its
// factor from a table of six levels: the research table is held to both.
TEST(DataCheck, CatchesAResearchTableTheRecordCannotRead) {
    using Rows = std::vector<std::vector<std::string>>;
    struct Case {
        const char* name;
        std::function<void(Rows&)> breakIt;
        std::string expected;  // part of one problem line
    };
    // The shipped table has a header and ten research lines, so removing or repeating the last
    // gives nine or eleven. Row 2 is the build-time research and cell 3 the maximum level; its
    // factor table has six entries, for levels 0 to 5, so a maximum of 6 is one past the end.
    const std::vector<Case> cases = {
        {"nine lines", [](Rows& t) { t.pop_back(); }, "연구 줄이 9개입니다"},
        {"eleven lines", [](Rows& t) { t.push_back(t.back()); }, "연구 줄이 11개입니다"},
        {"build-time line past its factor table", [](Rows& t) { t[2][3] = "6"; },
         "dataCSV/researchList.csv 3번째 줄: 최대 레벨 6 은(는) 이 레벨로 읽는 건설 시간 계수 표"},
        {"maximum that is not a number", [](Rows& t) { t[6][3] = "다섯"; }, "최대 레벨 \"다섯\""},
        {"a level price missing", [](Rows& t) { t[1][8] = ""; }, "2번째 줄: 9번째 칸의 가격"},
        {"no name", [](Rows& t) { t[4][1] = ""; }, "5번째 줄: 연구 이름이 비어 있습니다"},
        {"columns cut short",
         [](Rows& t) {
             for (auto& row : t) row.resize(5);
         },
         "1번째 줄: 칸이 5개라"},
    };
    // Loaded once and kept const; the cases below change their own copies, unlike the tests that
    // reload the files.
    const Rows shipped = SaveDataController::LoadCsvData("dataCSV/researchList");
    std::vector<std::string> problems;
    CheckResearchRows(shipped, problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // A build-time line that stops at level 5 fits its table.
    Rows fits = shipped;
    // The highest level that still has a factor: 5 must pass where the case above has 6 refused,
    // which pins the limit from both sides.
    fits[2][3] = "5";
    problems.clear();
    CheckResearchRows(fits, problems);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    for (const Case& c : cases) {
        Rows rows = shipped;
        c.breakIt(rows);
        // The list is shared by the whole test, so a line left from the previous case could
        // otherwise satisfy this one.
        problems.clear();
        CheckResearchRows(rows, problems);
        EXPECT_TRUE(AnyContains(problems, c.expected)) << c.name << "\n" << Joined(problems);
    }
}

using DataCheckOfFixtures = QuietLogTest;

TEST_F(DataCheckOfFixtures, EveryTableFileIsReadAsATable) {
    // The data folder is a global setting, so the whole check now reads the fixture folder instead
    // of the shipped data.
    engine::Resources::SetDataDir(std::filesystem::path(MAYORHERO_TEST_DATA_DIR) / "core" / "tables");
    std::vector<std::string> problems;
    CheckAllDataFiles(problems);
    // Put back before the expectations, as later tests in the same process load shipped tables
    // through this setting. A check that can leave the test must not be placed above this line.
    engine::Resources::SetDataDir(MAYORHERO_SOURCE_DATA_DIR);
    EXPECT_TRUE(AnyContains(problems, "brokenThirdLine.csv 의 3번째 줄")) << Joined(problems);
    EXPECT_TRUE(AnyContains(problems, "noFinalLineFeed.csv: 마지막 줄바꿈")) << Joined(problems);
    // The exact count also shows that the other fixture files in the folder raise no problem.
    // Adding another faulty table there changes this number.
    EXPECT_EQ(problems.size(), 2u) << Joined(problems);
}

// The VIP offer table's faults, each named with its line: wrong cell counts, keys the market does
// not know, prices that are no whole number above 0, an offer twice, a granted item the item
// table lost.
TEST(DataCheck, CatchesBrokenVipOfferRows) {
    // The offers are checked against the item table too, so the sound shipped items are passed in
    // to keep each row's own fault the only one.
    const CsvTable shippedItems = SaveDataController::LoadCsvData("dataCSV/itemList");
    const CsvTable header{{"KEY", "NAME", "DESC", "PRICE"}};
    struct Case {
        std::vector<std::string> row;
        std::string expected;  // part of the problem line, "" for a sound row
    };
    // Each faulty row differs from a sound one in a single respect, so one problem is expected per
    // row. The prices try the lower limit with 0, then a negative number, a fraction and a word.
    for (const Case& c : std::vector<Case>{
             {{"moneyPack", "시정 운영 자금", "설명", "500"}, ""},
             {{"moneyPack", "시정 운영 자금", "500"}, "칸이 3개입니다"},
             {{"moneyPack", "시정 운영 자금", "설명", "500", "x"}, "칸이 5개입니다"},
             {{"goldenCity", "황금 도시", "설명", "500"}, "\"goldenCity\" 은(는) VIP 상점이 모르는 상품"},
             {{"lotteryPack", "", "설명", "40"}, "이름이 비어 있습니다"},
             {{"lotteryPack", "복권 묶음", "설명", "0"}, "가격 \"0\" 은(는) 1 이상의 정수가 아닙니다"},
             {{"lotteryPack", "복권 묶음", "설명", "-40"}, "가격 \"-40\""},
             {{"lotteryPack", "복권 묶음", "설명", "40.5"}, "가격 \"40.5\""},
             {{"lotteryPack", "복권 묶음", "설명", "사십"}, "가격 \"사십\""}}) {
        CsvTable rows = header;
        rows.push_back(c.row);
        std::vector<std::string> problems;
        CheckVipMarketRows(rows, shippedItems, problems);
        if (c.expected.empty()) {
            EXPECT_TRUE(problems.empty()) << Joined(problems);
            // A sound row has no problem line, so reading problems[0] below would go past the end
            // of an empty list.
            continue;
        }
        // Stricter than a text search: a second, follow-on problem fails the test as well. ASSERT
        // leaves the test here, which keeps the reads of problems[0] within the list.
        ASSERT_EQ(problems.size(), 1u) << c.expected << "\n" << Joined(problems);
        EXPECT_NE(problems[0].find("dataCSV/vipMarketData.csv 2번째 줄"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    }

    CsvTable twice = header;
    twice.push_back({"lotteryPack", "복권 묶음", "설명", "40"});
    twice.push_back({"lotteryPack", "복권 묶음", "설명", "40"});
    std::vector<std::string> problems;
    CheckVipMarketRows(twice, shippedItems, problems);
    EXPECT_TRUE(AnyContains(problems, "3번째 줄: 상품 lotteryPack 이(가) 두 번 나옵니다")) << Joined(problems);

    CsvTable items = shippedItems;
    // Renaming the key makes the item impossible to find while the table keeps its length and the
    // rest of its rows.
    items[RowOf(items, "specialEquipBox", 1)][1] = "rareEquipBox";
    problems.clear();
    // A header without rows must be reported as a table without offers, not pass because there was
    // nothing to check.
    CheckVipMarketRows(header, items, problems);
    EXPECT_TRUE(AnyContains(problems, "상품이 하나도 없습니다")) << Joined(problems);
    CsvTable one = header;
    one.push_back({"lotteryPack", "복권 묶음", "설명", "40"});
    problems.clear();
    // The offer itself is sound here, so the problem comes from the item table alone, and the
    // message names that file instead of the offer table.
    CheckVipMarketRows(one, items, problems);
    EXPECT_TRUE(AnyContains(problems, "아이템 specialEquipBox 이(가) dataCSV/itemList.csv 에 없습니다")) << Joined(problems);
}
