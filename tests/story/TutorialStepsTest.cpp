// The tutorials' step tables: what each row gives the step, where a broken table ends, the delay's
// two exceptions and the chain of tutorials along "clearTutorial".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/save/SaveDataController.h"
#include "story/DataCheckTutorial.h"
#include "story/TutorialSteps.h"

namespace {

// Nine column names, matching the nine cells of a whole row. The parser takes the first row of a
// table as this header, so the first step comes from the second row.
const std::vector<std::string> kHeader{"step", "pos", "scale", "arrow", "corner", "text", "mask", "wait", "delay"};

// Runs CSV text through the save loader, so these tests see cells as the loader leaves them. A
// failed parse is recorded with its reason, and the empty table returned instead keeps the caller
// from reading an empty optional.
CsvTable Table(const char* text) {
    std::string problem;
    std::optional<CsvTable> table = SaveDataController::ParseCsvTable(text, "tutorialTest", &problem);
    EXPECT_TRUE(table) << problem;
    return table.value_or(CsvTable{});
}

TEST(TutorialSteps, EachColumnOfARowReadsIntoItsStep) {
    // The rows cover a full mask with empty cells, a hole with an arrow and a delay, and a last
    // line ending in CRLF, whose final cell would reach the parser as "0\r" if nothing stripped
    // it.
    const CsvTable rows = Table(
        "step,pos,scale,arrow,corner,text,mask,wait,delay\n"
        "1,,,none,leftUp,안녕하세요@시장님!,true,,\n"
        "2,-3.25_1.50,2.00_1.10,up,rightDown,건설 버튼을 눌러요,,,2\n"
        "3,0.00_0.00,1.00_1.00,none,middle,기다려요,white,wait,0\r\n");
    const std::vector<TutorialStep> steps = ParseTutorialSteps(rows, "tutorial_test");
    // An assertion rather than an expectation, because the lines below index up to steps[2]. The
    // index runs one behind the step number.
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].text, "안녕하세요\n시장님!");  // the loader's "@" is a line break
    EXPECT_EQ(steps[0].mask, "true");
    EXPECT_EQ(steps[0].corner, "leftUp");
    // Empty wait and delay cells are valid and read as false and 0.
    EXPECT_FALSE(steps[0].wait);
    EXPECT_EQ(steps[0].delay, 0);
    // The hole stays as the cell's text in the step; ParseTutorialPair turns such text into
    // numbers.
    EXPECT_EQ(steps[1].holeCentre, "-3.25_1.50");
    EXPECT_EQ(steps[1].holeScale, "2.00_1.10");
    EXPECT_EQ(steps[1].arrow, "up");
    EXPECT_EQ(steps[1].mask, "");
    EXPECT_EQ(steps[1].delay, 2);
    EXPECT_EQ(steps[2].corner, "middle");  // an unknown corner is kept; the engine leaves the guide where it is
    EXPECT_EQ(steps[2].mask, "white");
    EXPECT_TRUE(steps[2].wait);
    EXPECT_EQ(steps[2].delay, 0);  // the carriage return of the last cell is not part of the number
}

TEST(TutorialSteps, HoleCentreAndScaleAreTwoDecimalsJoinedByAnUnderscore) {
    struct Case { const char* cell; bool ok; float x, y; };
    // Whole numbers pass too, as "0_0" shows. A missing half, a second underscore, letters or a
    // space before the underscore reject the entire cell. The zeros in rejected cases are never
    // compared.
    for (const Case& c : std::vector<Case>{{"1.50_-2.25", true, 1.5f, -2.25f},
                                           {"0_0", true, 0.0f, 0.0f},
                                           {"-8.00_3.40", true, -8.0f, 3.4f},
                                           {"1.5", false, 0, 0},
                                           {"1.5_", false, 0, 0},
                                           {"_2", false, 0, 0},
                                           {"1.5_2_3", false, 0, 0},
                                           {"a_b", false, 0, 0},
                                           {"1.5 _2", false, 0, 0},
                                           {"", false, 0, 0}}) {
        const auto pair = ParseTutorialPair(c.cell);
        ASSERT_EQ(pair.has_value(), c.ok) << c.cell;
        if (pair) {
            EXPECT_FLOAT_EQ(pair->x, c.x) << c.cell;
            EXPECT_FLOAT_EQ(pair->y, c.y) << c.cell;
        }
    }
}

// A broken row ends the tutorial before it, with the steps ahead of it kept and the reason logged.
TEST(TutorialSteps, ABrokenRowEndsTheTableBeforeIt) {
    struct Case { std::vector<std::string> row; const char* problem; };
    // Empty position and scale are accepted here because the mask is "true". The third case below
    // has the same empty cells with an empty mask, and is refused for lacking a hole position.
    const std::vector<std::string> good{"1", "", "", "none", "leftUp", "좋아요", "true", "", ""};
    // The delay must be a whole number, not negative, that fits its type: "1.5", "-1" and
    // "99999999999" all fail.
    for (const Case& c : std::vector<Case>{
             {{"2", "", "", "none"}, "칸이 4개뿐임"},
             {{"2", "", "", "sideways", "leftUp", "t", "true", "", ""}, "알 수 없는 화살표"},
             {{"2", "", "", "up", "leftUp", "t", "", "", ""}, "구멍 위치가 없음"},
             {{"2", "1,5_2", "1_1", "none", "leftUp", "t", "", "", ""}, "구멍 위치"},
             {{"2", "1_2", "big", "up", "leftUp", "t", "", "", ""}, "구멍 크기"},
             {{"2", "", "", "none", "leftUp", "t", "true", "", "1.5"}, "지연"},
             {{"2", "", "", "none", "leftUp", "t", "true", "", "-1"}, "지연"},
             {{"2", "", "", "none", "leftUp", "t", "true", "", "99999999999"}, "지연"}}) {
        // A good row follows the broken one on purpose. A parser that merely skipped the bad row
        // would return two steps; exactly one shows that reading stops there.
        const CsvTable rows{kHeader, good, c.row, good};
        std::vector<std::string> problems;
        const std::vector<TutorialStep> steps = ParseTutorialSteps(rows, "tutorial_test", &problems);
        EXPECT_EQ(steps.size(), 1u) << c.problem;
        ASSERT_EQ(problems.size(), 1u) << c.problem;
        // The message has to name both the table and the failing step, here step 2, besides the
        // reason checked next.
        EXPECT_NE(problems[0].find("tutorial_test 2단계"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    // A missing or broken table has no steps at all.
    EXPECT_TRUE(ParseTutorialSteps(CsvTable{}, "tutorial_test").empty());
    EXPECT_TRUE(ParseTutorialSteps(CsvTable{kHeader}, "tutorial_test").empty());
}

TEST(TutorialSteps, DelayIsTheRowsExceptTwoSteps) {
    TutorialStep row;
    row.delay = 2;
    TutorialStep none;
    // The row is held by reference, so row and none must outlive the case list.
    struct Case { const char* name; int step; const TutorialStep& row; int delay; };
    // The exception replaces the row's delay rather than adding to it: equipment step 36 gives 6
    // whether the row says 0 or 2. Steps 35 and 11, and step 36 of another tutorial, show that
    // both name and step must match.
    for (const Case& c : std::vector<Case>{{"tutorial_equipment", 36, none, 6},
                                           {"tutorial_equipment", 36, row, 6},
                                           {"tutorial_equipment", 35, row, 2},
                                           {"tutorial_gameTarget", 12, none, 3},
                                           {"tutorial_gameTarget", 11, none, 0},
                                           {"tutorial_cityManagement", 36, none, 0},
                                           {"tutorial_battle", 12, row, 2}}) {
        EXPECT_EQ(TutorialStepDelay(c.name, c.step, c.row), c.delay) << c.name << " " << c.step;
    }
}

TEST(TutorialSteps, TheChainFollowsTheLastTutorialCleared) {
    struct Case { const char* cleared; const char* next; int rank; };
    // An empty next name covers both a finished chain and an unknown key; only the rank tells them
    // apart, 5 or 6 against -1.
    for (const Case& c : std::vector<Case>{{"", "tutorial_cityManagement", 0},
                                           {"tutorial_cityManagement", "tutorial_equipment", 1},
                                           {"tutorial_equipment", "tutorial_battle", 2},
                                           {"tutorial_battle", "tutorial_gameTarget", 3},
                                           {"tutorial_gameTarget", "tutorial_moratorium", 4},
                                           {"tutorial_moratorium", "", 5},
                                           {"tutorial_complete", "", 6},
                                           {"tutorial_unknown", "", -1}}) {
        EXPECT_EQ(NextTutorialName(c.cleared), c.next) << c.cleared;
        EXPECT_EQ(TutorialChainRank(c.cleared), c.rank) << c.cleared;
    }
    EXPECT_TRUE(IsBattleTutorial("tutorial_battle"));
    EXPECT_TRUE(IsBattleTutorial("tutorial_moratorium"));
    EXPECT_FALSE(IsBattleTutorial("tutorial_equipment"));
}

}  // namespace

// The data check of the shipped tables: short tables, commas in a text and a wait that can never end.
TEST(TutorialSteps, TheDataCheckNamesEachFaultOfATable) {
    // Rows count from 1, so passing 0 for commaRow or waitRow leaves that fault out. The comma is
    // unquoted and splits the text, giving that row ten cells instead of nine.
    auto table = [](int rows, int commaRow, int waitRow) {
        std::string text = "step,pos,scale,arrow,corner,text,mask,wait,delay\n";
        for (int n = 1; n <= rows; ++n)
            text += std::to_string(n) + ",,,none,leftUp," + (n == commaRow ? "글,쉼표" : "글") + ",true," +
                    (n == waitRow ? "wait" : "") + ",\n";
        return text;
    };
    struct Case {
        const char* what;
        TutorialTableNeed need;
        std::string text;
        const char* problem;  // null: no problem
    };
    // The number in each need is the last step the game uses, so six rows for a need of 4 pass and
    // three do not. The comma sits in step 2 but is reported at row 3, since the header counts as
    // row 1. A wait is a fault at step 27 of this tutorial, yet not at step 26.
    const std::vector<Case> cases{
        {"full", {"tutorial_moratorium", 4}, table(4, 0, 0), nullptr},
        {"longer than bound", {"tutorial_moratorium", 4}, table(6, 0, 0), nullptr},
        {"short", {"tutorial_moratorium", 4}, table(3, 0, 0), "3단계까지 읽힘, 게임은 4단계까지 씀"},
        {"comma", {"tutorial_moratorium", 4}, table(4, 2, 0), "3행에 쉼표가 1개 더 있음"},
        {"wait on a map step", {"tutorial_cityManagement", 64}, table(64, 0, 27), "27단계에 대기 표시"},
        {"wait elsewhere", {"tutorial_cityManagement", 64}, table(64, 0, 26), nullptr},
        {"broken row", {"tutorial_moratorium", 4}, "step,pos,scale,arrow,corner,text,mask,wait,delay\n1,1.5,,up,,글,,,\n",
         "게임은 4단계까지 씀"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        CheckTutorialTableText(c.need, c.text, problems);
        // A sound table must produce no messages at all, not just lack a particular one.
        if (!c.problem) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems.front());
            continue;
        }
        bool found = false;
        // One matching message is enough, so a faulty table may report other problems as well.
        for (const std::string& p : problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": " << (problems.empty() ? "(none)" : problems.front());
    }
}
