// The data check of the scenario scripts: the shipped scripts pass, and each kind of fault in a
// script is named with its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/DataCheckScenario.h"

namespace {

// The joined list is only the failure message, so a failing run prints each problem at once. The
// count of 34 is pinned: adding or dropping a script name means changing it here.
TEST(ScenarioData, EveryScriptTheSceneCanChoosePasses) {
    std::vector<std::string> problems;
    CheckScenarioScripts(problems);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    EXPECT_EQ(StoryScriptNames().size(), 34u);
}

TEST(ScenarioData, EachFaultOfAScriptIsNamedWithItsLine) {
    const ScenarioSounds sounds = ShippedScenarioSounds();
    // Without this, an empty music table would still let the noSuchTrack case below pass.
    ASSERT_TRUE(sounds.music.count("bossMeet"));
    struct Case {
        const char* script;
        const char* problem;
    };
    const Case cases[] = {
        {"Dance(1)\nEndDialogue()", "2번째 줄: 없는 명령 \"Dance\""},
        {"Delay(1, 2)\nEndDialogue()", "명령 \"Delay\" 의 인자 수가 2개 (필요 1개)"},
        {"hero.SetSCG(nobody)\nFadeIn()\nEndDialogue()", "그림 \"Image/Character/nobody\" 이 없음"},
        {"PlayBGM(noSuchTrack)\nEndDialogue()", "배경음 \"noSuchTrack\""},
        {"PlaySFX(noSuchEffect)\nEndDialogue()", "효과음 \"noSuchEffect\""},
        {"\"레아:안녕\"\n// 끝", "2번째 줄: 스크립트가 장면을 떠나는 명령"},
        {"SetBg(cityDay)\n\"레아:안녕\"\nEndDialogue()", "3번째 줄: 앞의 명령이 읽기를 멈춘 채"},
        {"\"레아:하나:둘\"\nEndDialogue()", "\":\" 가 둘 이상"},
        {"StartDialogue\nEndDialogue()", "괄호가 없음"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> problems;
        CheckScenarioText("sample", std::string("// 머리줄\n") + c.script, sounds, problems);
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        // A fragment is enough here, so a case may raise further problems.
        EXPECT_NE(all.find(c.problem), std::string::npos) << all;
    }
    // Here exactly one problem is allowed, and the assert also guards the index below.
    std::vector<std::string> problems;
    CheckScenarioText("tutorial_0", "// 머리줄\nEndDialogue(moratorium)", sounds, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cityTutorial"), std::string::npos);
}

}  // namespace
