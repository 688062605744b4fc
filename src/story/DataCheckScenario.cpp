// The data check of the scenario scripts, read with the reader's own grammar and the command set's
// own table, so the check and the game cannot disagree about a line.
#include "story/DataCheckScenario.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/json/Json.h"
#include "engine/resource/Resources.h"
#include "story/GeneralDialogueReader.h"
#include "story/ImageController.h"
#include "story/ScenarioScript.h"
#include "story/StoryPictures.h"

namespace {

// Checks the scenario scripts without playing them and appends a message for each problem to the
// caller's list. CheckScenarioScripts gathers the playable sound names once, then loads each
// script by name and hands its text to CheckScenarioText. That function walks the lines in order,
// following whether the reader would be paused and whether the last line read leaves the scene. A
// problem does not stop the check, so one run can report several.
constexpr int kStoryBossCount = 10;

// The folder a command's first argument names a picture in, if it names one.
const std::string_view* PictureFolder(const std::string& command) {
    // A null result means the command names no picture, and the caller skips the picture check.
    if (command == "SetSCG") return &StoryPictures::kCharacterFolder;
    if (command == "ChangeBg" || command == "SetBg" || command == "Image") return &StoryPictures::kBackgroundFolder;
    if (command == "ShowPopImage") return &StoryPictures::kPopImageFolder;
    return nullptr;
}

}  // namespace

std::vector<std::string> StoryScriptNames() {
    std::vector<std::string> names;
    // Gives 4 tutorial scripts and 3 for each of 10 bosses, 34 in all. The names have to match
    // those DialogueController::ChooseScript builds, or a script would go unchecked.
    for (int i = 0; i < 4; ++i) names.push_back(fmt::format("tutorial_{}", i));
    for (int boss = 1; boss <= kStoryBossCount; ++boss)
        for (const char* part : {"battle", "afterBattle", "ilsang"}) names.push_back(fmt::format("boss{}_{}", boss, part));
    return names;
}

ScenarioSounds ShippedScenarioSounds() {
    ScenarioSounds sounds;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; both sets then stay empty and each sound a script plays is reported.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::DataDir() / "sound", error)) {
        if (entry.path().extension() != ".json") continue;
        const std::optional<engine::Json> table = engine::Resources::LoadJson("sound/" + entry.path().filename().string());
        if (!table || !table->IsObject()) continue;
        const std::string group = (*table)["group"].AsString();
        // A table of another group gives null and is skipped.
        std::set<std::string>* names = group == "bgm" ? &sounds.music : group == "sfx" ? &sounds.effects : nullptr;
        if (names && (*table)["clips"].IsObject())
            for (const std::string& clip : (*table)["clips"].Keys()) names->insert(clip);
    }
    return sounds;
}

void CheckScenarioText(const std::string& scriptName, const std::string& text, const ScenarioSounds& sounds,
                       std::vector<std::string>& problems) {
    const std::vector<std::string> lines = SplitScenarioLines(text);
    auto problem = [&](size_t line, const std::string& what) {
        problems.push_back(fmt::format("Scenario/{} {}번째 줄: {}", scriptName, line + 1, what));
    };
    bool paused = false;  // a command that does not release the reader ran since the last one that does
    bool left = false;    // a command that leaves the scene was the last thing read
    size_t lastLine = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        const ScenarioLine line = ParseScenarioLine(lines[i]);
        if (line.kind == ScenarioLineKind::Comment || line.kind == ScenarioLineKind::Blank) continue;
        // Comments and blanks never get here, so they may follow the leaving command. As the loop
        // starts at 1, a lastLine of 0 means nothing was read.
        lastLine = i;
        left = false;
        if (line.kind == ScenarioLineKind::Spoken || line.kind == ScenarioLineKind::Pause) {
            // The flag stays set after the report, so each further spoken line is reported too
            // until a command releases the reader.
            if (paused) problem(i, "앞의 명령이 읽기를 멈춘 채라 이 대사가 나오지 않음 (풀어 주는 명령이 필요)");
            // Looks for a second colon, as in "A: b: c". With no colon at all, npos + 1 wraps to 0
            // and the second search finds nothing either.
            if (line.kind == ScenarioLineKind::Spoken && !line.narration &&
                lines[i].find(':', lines[i].find(':') + 1) != std::string::npos)
                problem(i, "대사에 \":\" 가 둘 이상 있어 뒷부분이 보이지 않음");
            continue;
        }
        const ImageController::CommandEntry* entry = ImageController::FindCommand(line.command);
        if (!entry) {
            problem(i, fmt::format("없는 명령 \"{}\"", line.command));
            continue;
        }
        std::vector<std::string> arguments = line.arguments;
        // An action line counts as having no arguments, so a command that needs some is reported
        // when used that way.
        if (line.kind == ScenarioLineKind::Action) arguments.clear();
        if (line.kind == ScenarioLineKind::Command) {
            if (!line.hasParentheses) problem(i, fmt::format("명령 \"{}\" 에 괄호가 없음", line.command));
            // With a target, an empty first argument counts as an empty list, which fits an arity
            // of 0.
            if (!line.target.empty() && !arguments.empty() && arguments.front().empty()) arguments.clear();
        }
        // Leaving here on a wrong count protects the reads of arguments[0] below, which rely on
        // the table giving those commands at least one argument.
        if (static_cast<int>(arguments.size()) != entry->arity) {
            problem(i, fmt::format("명령 \"{}\" 의 인자 수가 {}개 (필요 {}개)", line.command, arguments.size(),
                                   entry->arity));
            continue;
        }
        if (const std::string_view* folder = PictureFolder(line.command);
            folder && !StoryPictures::Has(std::string(*folder) + arguments[0]))
            problem(i, fmt::format("그림 \"{}{}\" 이 없음", *folder, arguments[0]));
        if (line.command == "PlayBGM" && !sounds.music.count(arguments[0]))
            problem(i, fmt::format("배경음 \"{}\" 이 data/sound 에 없음", arguments[0]));
        if (line.command == "PlaySFX" && !sounds.effects.count(arguments[0]))
            problem(i, fmt::format("효과음 \"{}\" 이 data/sound 에 없음", arguments[0]));
        // Playing a tutorial script to its end and skipping it must lead to the same scene.
        if (line.command == "EndDialogue" && scriptName.rfind("tutorial_", 0) == 0 &&
            arguments[0] != GeneralDialogueReader::SkipSceneKey(scriptName))
            problem(i, fmt::format("튜토리얼의 다음 장면 키가 \"{}\" (건너뛰기와 같은 \"{}\" 이어야 함)", arguments[0],
                                   GeneralDialogueReader::SkipSceneKey(scriptName)));
        // Action lines run without the reader's pause; command lines pause it until a command releases.
        if (line.kind == ScenarioLineKind::Command) paused = !entry->releases;
        else if (entry->releases) paused = false;
        left = entry->leavesScene;
    }
    if (lastLine == 0) problems.push_back(fmt::format("Scenario/{}: 읽을 줄이 없음", scriptName));
    else if (!left) problem(lastLine, "스크립트가 장면을 떠나는 명령(EndDialogue, Load, ShowEndingTitle)으로 끝나지 않음");
}

void CheckScenarioScripts(std::vector<std::string>& problems) {
    const ScenarioSounds sounds = ShippedScenarioSounds();
    for (const std::string& name : StoryScriptNames()) {
        const std::optional<std::string> text = engine::Resources::LoadText("Scenario/" + name);
        if (!text) {
            problems.push_back(fmt::format("Scenario/{}: 스크립트 파일이 없음", name));
            continue;
        }
        CheckScenarioText(name, *text, sounds, problems);
    }
}
