// The story's hot paths: a frame of the dialogue scene while a long line types out (the reader's
// frame step, the typewriter's UTF-8 prefix and the UI), and reading every shipped script's lines.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "BenchGameWorld.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "story/DataCheckScenario.h"
#include "story/DialogueController.h"
#include "story/DialogueScene.h"
#include "story/GeneralDialogueReader.h"
#include "story/ScenarioScript.h"

namespace {

// One frame of the dialogue scene with a long spoken line typing (started again once it is whole).
void BM_DialogueTypingFrame(benchmark::State& state) {
    BenchGameWorld game("mayorhero-bench-story");
    RegisterStoryScenes();
    game.world->LoadSceneNow("DialogueScene");
    game.world->Find("DialogueController")->GetComponent<DialogueController>()->SetEnabled(false);
    game.world->RunFrames(1);
    GeneralDialogueReader* reader = GeneralDialogueReader::Instance();
    std::string line = "\"레아:";
    for (int i = 0; i < 6; ++i) line += "시장님, 도시 외곽에 빌런이 나타났어요! ";
    line += "\"";
    const std::string script = "// 벤치마크\n" + line + "\nEndDialogue()\n";
    reader->StartDialogueText("bench", script);
    for (auto _ : state) {
        if (reader->m_EndIndex >= static_cast<int>(Utf8Length(reader->m_Builder))) reader->StartDialogueText("bench", script);
        game.world->RunFrames(1);
    }
}
BENCHMARK(BM_DialogueTypingFrame)->Unit(benchmark::kMicrosecond);

// Every line of the 34 scripts the scene can choose, split and read by the grammar.
void BM_ReadEveryShippedScript(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    std::string all;
    for (const std::string& name : StoryScriptNames())
        if (const std::optional<std::string> text = engine::Resources::LoadText("Scenario/" + name)) all += *text;
    for (auto _ : state) {
        size_t commands = 0;
        for (const std::string& line : SplitScenarioLines(all))
            commands += ParseScenarioLine(line).kind == ScenarioLineKind::Command ? 1 : 0;
        benchmark::DoNotOptimize(commands);
    }
}
BENCHMARK(BM_ReadEveryShippedScript)->Unit(benchmark::kMicrosecond);

}  // namespace
