// The data check of the enemy figures: the shipped ones pass, a broken one is named.
#include <gtest/gtest.h>

#include "combat/enemies/EnemyFigureCheck.h"
#include "combat/enemies/EnemyTemplates.h"
#include "support/TempDirTest.h"

// Runs the checks of enemy animation data and of the stat table, which report through a vector of
// messages the caller passes in. Good input must leave that vector empty. Input broken on purpose
// must yield a message containing a given fragment, so the wording around the fragment may change
// without breaking a test.
class EnemyFigureCheckTest : public QuietLogTest {};

TEST_F(EnemyFigureCheckTest, ShippedFiguresCarryEveryName) {
    std::vector<std::string> problems;
    CheckEnemyFigures(problems);
    std::string joined;
    for (const auto& p : problems) joined += p + "\n";
    EXPECT_TRUE(problems.empty()) << joined;
}

TEST_F(EnemyFigureCheckTest, BrokenFiguresAreNamed) {
    struct Case { const char* ai; const char* json; const char* problem; };
    // Each figure lacks something different: the first has no attack1 at all, the second adds it
    // with its event so that only attack0 is left without one, and the third carries an event name
    // that RangeAI does not know.
    for (auto c : std::vector<Case>{
             {"MeleeAI", R"({"animations": {"idle": {"duration": 1}, "run": {"duration": 1}, "hit": {"duration": 1},
                 "finish": {"duration": 1}, "hitBlink": {"duration": 0.1}, "attack0": {"duration": 0.5}}})",
              "\"attack1\"이(가) 없습니다"},
             {"MeleeAI", R"({"animations": {"idle": {"duration": 1}, "run": {"duration": 1}, "hit": {"duration": 1},
                 "finish": {"duration": 1}, "hitBlink": {"duration": 0.1}, "attack1": {"duration": 0.5,
                 "events": [{"name": "attack", "time": 0.2}]}, "attack0": {"duration": 0.5}}})",
              "\"attack0\"에 \"attack\" 이벤트가 없습니다"},
             {"RangeAI", R"({"animations": {"idle": {"duration": 1}, "run": {"duration": 1}, "hit": {"duration": 1},
                 "finish": {"duration": 1}, "hitBlink": {"duration": 0.1}, "attack0": {"duration": 0.5,
                 "events": [{"name": "attack", "time": 0.2}, {"name": "shootTwice", "time": 0.3}]}}})",
              "shootTwice이(가) RangeAI에 없습니다"},
             {"TankerRushAI", R"({"animations": {"idle": {"duration": 1}}})", "\"dash\"이(가) 없습니다"}}) {
        auto figure = engine::SkeletonData::Parse(c.json, "test");
        ASSERT_NE(figure, nullptr);
        std::vector<std::string> problems;
        CheckEnemyFigure("experimental", c.ai, *figure, problems);
        // One figure can give several messages, so the expected one may stand anywhere in the
        // list.
        bool found = false;
        for (const auto& p : problems) found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << c.problem;
        // The path comes from the key passed to the check, not from the name "test" given to the
        // parser.
        EXPECT_NE(problems.front().find("data/anim/experimental.json"), std::string::npos);
    }
}

// The stat table's type of each ordinary enemy must be the one its attack AI needs.
TEST_F(EnemyFigureCheckTest, StatTableTypesMeetTheAttackAIs) {
    CsvTable table{{"NUM", "KEY", "TYPE"}};
    int n = 1;
    // Keys and types come from the templates themselves, so this table agrees with them by
    // construction.
    for (const EnemyTemplateInfo& info : OrdinaryEnemies()) table.push_back({std::to_string(n++), info.key, info.type});
    std::vector<std::string> problems;
    CheckEnemyStatTypes(table, problems);
    EXPECT_TRUE(problems.empty());
    struct Case { std::string key, type, problem; };
    for (const auto& c : std::vector<Case>{{"tankerRush", "melee", "\"tankerRush\"의 종류 \"melee\""},
                                           {"fire", "melee", "FireAI"},
                                           {"experimental", "range", "MeleeAI"}}) {
        // A fresh copy per case keeps a single row wrong, which is why exactly one problem is
        // expected.
        CsvTable broken = table;
        for (auto& row : broken)
            if (row[1] == c.key) row[2] = c.type;
        problems.clear();
        CheckEnemyStatTypes(broken, problems);
        ASSERT_EQ(problems.size(), 1u) << c.key;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
    // Drops the last row, so the message expected below holds only while tankerRush is the last of
    // OrdinaryEnemies().
    CsvTable missing(table.begin(), table.end() - 1);
    problems.clear();
    CheckEnemyStatTypes(missing, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("\"tankerRush\"의 줄이 없습니다"), std::string::npos);
}
