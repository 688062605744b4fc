// The line grammar of the scenario scripts and the UTF-8 counting of the typewriter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/ScenarioScript.h"

namespace {

using Kind = ScenarioLineKind;

struct LineCase {
    const char* line;
    Kind kind;
    const char* speaker;
    const char* text;
    const char* target;
    const char* command;
    std::vector<std::string> arguments;
    bool hasParentheses;
};

TEST(ScenarioLine, EachKindOfLineReadsAsTheScriptsWriteIt) {
    const LineCase cases[] = {
        // Spoken lines: quotes become blanks, "%" a line break, only the part after the first ":" is the text.
        {"\"레아:안녕:하세요\"", Kind::Spoken, "레아", "안녕", "", "", {}, false},
        {"\"  나 :반가워요 \"", Kind::Spoken, "나", "반가워요  ", "", "", {}, false},
        {"\"a%b\"", Kind::Spoken, "", " a\nb ", "", "", {}, false},
        {"\"레아:첫 줄%둘째 줄\"", Kind::Spoken, "레아", "첫 줄\n둘째 줄 ", "", "", {}, false},
        {"\"나:\"", Kind::Spoken, "나", " ", "", "", {}, false},
        {"// 보스 1 전투 전", Kind::Comment, "", "", "", "", {}, false},
        {"", Kind::Blank, "", "", "", "", {}, false},
        {" 아무것도 아님", Kind::Pause, "", "", "", "", {}, false},
        // Action lines: a target chosen by name and a command without arguments.
        {":user.Show", Kind::Action, "", "", "user", "Show", {}, false},
        {":enemy:.Hide.later", Kind::Action, "", "", "enemy", "Hide", {}, false},
        // Command lines.
        {"PlayBGM(\"bossMeet\")", Kind::Command, "", "", "", "PlayBGM", {"bossMeet"}, true},
        {"Position( 1.5 , \"-1\" )", Kind::Command, "", "", "", "Position", {"1.5", "-1"}, true},
        {"hero.SetSCG(lea)", Kind::Command, "", "", "hero", "SetSCG", {"lea"}, true},
        {"enemy.Show()", Kind::Command, "", "", "enemy", "Show", {""}, true},
        {"StartDialogue()", Kind::Command, "", "", "", "StartDialogue", {""}, true},
        {"LoadSCGImages", Kind::Command, "", "", "", "LoadSCGImages", {}, false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        const ScenarioLine line = ParseScenarioLine(c.line);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.speaker, c.speaker);
        if (c.kind == Kind::Spoken) {
            EXPECT_EQ(line.text, c.text);
        }
        EXPECT_EQ(line.target, c.target);
        EXPECT_EQ(line.command, c.command);
        EXPECT_EQ(line.arguments, c.arguments);
        EXPECT_EQ(line.hasParentheses, c.hasParentheses);
    }
    // Narration: no speaker, the whole line is the text.
    const ScenarioLine narration = ParseScenarioLine("\"그날 밤.\"");
    EXPECT_TRUE(narration.narration);
    EXPECT_EQ(narration.text, " 그날 밤. ");
    EXPECT_FALSE(ParseScenarioLine("\"레아:응\"").narration);
}

TEST(ScenarioLine, ScriptsSplitAtEveryKindOfLineBreak) {
    EXPECT_EQ(SplitScenarioLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitScenarioLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(ScenarioLine, TheTypewriterCountsCodePointsAndNeverCutsASyllable) {
    const std::string text = "안녕 a하세요";
    EXPECT_EQ(Utf8Length(text), 7u);
    EXPECT_EQ(Utf8Prefix(text, 0), "");
    EXPECT_EQ(Utf8Prefix(text, 1), "안");
    EXPECT_EQ(Utf8Prefix(text, 4), "안녕 a");
    EXPECT_EQ(Utf8Prefix(text, 99), text);
    // A broken sequence counts its stray bytes one by one and is never read past its end.
    const std::string broken = std::string("가") + "\xEA\xB0" + "\x80\x80";
    EXPECT_EQ(Utf8Length(broken), 3u);
    EXPECT_EQ(Utf8Prefix(broken, 2), std::string("가") + "\xEA\xB0\x80");
}

}  // namespace
