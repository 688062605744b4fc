// The scenario reader: reads a script line by line, types its spoken lines two characters a frame,
// waits for taps, hands its command lines to the command set, and leaves for the next scene.
#include "story/GeneralDialogueReader.h"

#include <algorithm>

#include <fmt/format.h>

#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/save/PlayerMarks.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resource/Resources.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Selectable.h"
#include "story/ImageController.h"
#include "story/ScenarioScript.h"

namespace {

// Progress counts frames, not seconds, so the typing speed follows the frame rate. ElapsedTime
// starts at 1 and gains 2 a frame: a line of 20 characters reaches 21 after 10 frames and is cut
// to 20.
constexpr float kTypewriterStep = 2.0f;  // characters a frame
constexpr float kTintSeconds = 0.1f;
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr const char* kSkipQuestion = "시나리오를 스킵하시겠습니까?";

}  // namespace

void GeneralDialogueReader::Awake() { ClaimFirst(this); }

void GeneralDialogueReader::OnDestroy() { ReleaseInstance(this); }

void GeneralDialogueReader::StartDialogue(const std::string& scriptName) {
    const std::optional<std::string> text = engine::Resources::LoadText("Scenario/" + scriptName);
    // Without its text no line plays; the skip button still leaves the scene.
    if (!text) engine::Log::Error("스크립트 파일 로드 실패: " + scriptName);
    StartDialogueText(scriptName, text.value_or(""));
}

// Resets the typewriter and endRead before the first read, as ReadLine stops at once while endRead
// is true. A normal start reads from index 1 and passes over lines[0]; a debug start keeps the
// lineNum already set.
void GeneralDialogueReader::StartDialogueText(const std::string& scriptName, const std::string& text) {
    m_Builder.clear();
    if (!isDebug) lineNum = 1;
    ElapsedTime = 1.0f;
    m_EndIndex = 0;
    endRead = false;
    if (isDebug && imageController) imageController->Run("DebugSetting", {});
    if (dialogueSet) dialogueSet->SetActive(true);
    readPause = false;
    fileName = scriptName;
    lines.clear();
    if (text.empty()) return;
    lines = SplitScenarioLines(text);
    ReadNextLine();
}

void GeneralDialogueReader::ReadNextLine() { StartRoutine(ReadLine()); }

// Handles one line per run. A spoken line or a pause leaves lineNum where it is, and Update moves
// on at a tap; an action or a command advances lineNum and starts the next run, which waits in the
// nowAction loop until EndAction releases it.
engine::Routine GeneralDialogueReader::ReadLine() {
    while (nowAction) co_await engine::NextFrame();
    if (endRead) co_return;
    const int count = static_cast<int>(lines.size());
    // Comment lines and empty lines are passed over without a tap.
    while (lineNum < count) {
        const ScenarioLineKind kind = ParseScenarioLine(lines[static_cast<size_t>(lineNum)]).kind;
        if (kind != ScenarioLineKind::Comment && kind != ScenarioLineKind::Blank) break;
        ++lineNum;
    }
    if (lineNum >= count) {
        EndWithoutLeavingCommand();
        co_return;
    }
    const ScenarioLine line = ParseScenarioLine(lines[static_cast<size_t>(lineNum)]);
    switch (line.kind) {
        case ScenarioLineKind::Spoken:
            m_Builder.clear();
            // Narration clears the name but does not call SetSCG, so the tints and
            // oldTalkCharacter stay as the last speaker left them.
            if (line.narration) {
                if (nameBoxText) nameBoxText->SetText("");
            } else {
                SetSCG(line.speaker);
                if (nameBoxText) nameBoxText->SetText(line.speaker);
            }
            m_Builder = line.text;
            break;
        case ScenarioLineKind::Action: {
            const bool ran = imageController && imageController->Action(line.command, line.target);
            if (!ran) engine::Log::Error(fmt::format("{}   {}: 실행하지 못한 줄을 건너뜀", fileName, lineNum));
            if (ran && imageController) co_await engine::Wait(imageController->actionTime);
            ++lineNum;
            ReadNextLine();
            break;
        }
        case ScenarioLineKind::Pause:
            break;
        case ScenarioLineKind::Command:
            m_Builder.clear();
            RunCommandLine(line);
            break;
        case ScenarioLineKind::Comment:
        case ScenarioLineKind::Blank:
            break;
    }
}

void GeneralDialogueReader::RunCommandLine(const ScenarioLine& line) {
    std::vector<std::string> arguments = line.arguments;
    if (!line.hasParentheses) engine::Log::Error(fmt::format("{}   {}", fileName, lineNum));
    bool ran = false;
    if (imageController) {
        if (line.target.empty()) {
            ran = imageController->Run(line.command, arguments);
        } else {
            // A target call whose first argument is empty passes no arguments, so Show, which
            // takes 0, gets through the count check in Call. Without a target the empty string
            // stays and counts as the one argument that FadeIn, for example, requires.
            if (!arguments.empty() && arguments.front().empty()) arguments.clear();
            ran = imageController->Run(line.target, line.command, arguments);
        }
    }
    if (endRead) return;  // the command left the scene at once
    if (ran) {
        // Set after the command has run, so it stands until a later EndAction clears it. Lines are
        // still read meanwhile if nowAction is false, but their text is not typed.
        readPause = true;
    } else {
        // An unknown command, or one with the wrong number of arguments, is skipped: the reader
        // does not pause for it, so the script goes on as if the line were not there.
        engine::Log::Error(fmt::format("{}   {}: 실행하지 못한 줄을 건너뜀", fileName, lineNum));
    }
    ++lineNum;
    ReadNextLine();
}

// endRead is set before EndDialogue runs, so a second call, from ReadLine or from a tap, returns
// at once. The empty key lets NextSceneFor pick the scene from the game's state.
void GeneralDialogueReader::EndWithoutLeavingCommand() {
    if (endRead) return;
    endRead = true;
    lineNum = std::max(1, static_cast<int>(lines.size()));
    engine::Log::Error(fmt::format("{}: 장면을 떠나는 명령 없이 스크립트가 끝남, 대화를 마침", fileName));
    if (imageController) imageController->Run("EndDialogue", {""});
    else CallScene("");
}

void GeneralDialogueReader::Update() {
    if (readPause) return;
    // Lengths are in code points, not bytes, so a Hangul syllable of three UTF-8 bytes counts as
    // one and is not cut in half.
    const size_t length = Utf8Length(m_Builder);
    if (!m_Builder.empty()) {
        if (textBoxText) textBoxText->SetText(Utf8Prefix(m_Builder, static_cast<size_t>(m_EndIndex)));
        if (m_EndIndex >= 1 && nameBoxText) nameBoxText->gameObject->SetActive(true);
    }
    ElapsedTime += kTypewriterStep;
    m_EndIndex = std::min(static_cast<int>(ElapsedTime), static_cast<int>(length));
    if (!engine::Input::Get().PointerUp() || nowAction) return;
    // With no lines loaded, a normal start has lineNum 1 and 0 >= 0 holds, so the first tap ends
    // the dialogue.
    if (lineNum - 1 >= static_cast<int>(lines.size())) {
        EndWithoutLeavingCommand();
        return;
    }
    // A tap on a half-typed line fills it in; a tap once m_EndIndex has reached the length moves
    // on. An empty m_Builder has length 0 and counts as fully typed.
    if (m_EndIndex == static_cast<int>(length) && !endRead) {
        ElapsedTime = 1.0f;
        m_EndIndex = 1;
        ++lineNum;
        ReadNextLine();
    } else {
        ElapsedTime = static_cast<float>(length);
        m_EndIndex = static_cast<int>(length);
    }
}

void GeneralDialogueReader::TintPortrait(engine::Image* portrait, bool speaking) {
    // The grey has alpha 1 and the tween writes all four channels, so tinting a hidden portrait
    // would make it appear.
    if (!portrait || portrait->Alpha() <= 0.0f) return;
    engine::Ref<engine::Image> ref(portrait);
    engine::DOColor(
        engine::Ref<engine::Object>(portrait), [ref] { return ref ? ref->color : engine::Colors::white; },
        [ref](const glm::vec4& c) {
            if (ref) ref->color = c;
        },
        speaking ? engine::Colors::white : kGrey, kTintSeconds);
}

void GeneralDialogueReader::SetSCG(const std::string& speaker) {
    // Tweens start only when the speaker changes. The two mayor names light neither portrait, the
    // two user names light userScg, and any other name lights enemyScg.
    if (speaker != oldTalkCharacter) {
        const bool userSpeaks = speaker == "레아" || speaker == "??";
        const bool mayorSpeaks = speaker == "나" || speaker == "?";
        TintPortrait(userScg.Get(), userSpeaks);
        TintPortrait(enemyScg.Get(), !userSpeaks && !mayorSpeaks);
    }
    oldTalkCharacter = speaker;
}

std::string GeneralDialogueReader::SkipSceneKey(const std::string& scriptName) {
    if (scriptName == "tutorial_0") return "cityTutorial";
    if (scriptName == "tutorial_1") return "EquipmentTutorial";
    if (scriptName == "tutorial_2") return "moratorium";
    if (scriptName == "tutorial_3") return "end";
    return "";
}

void GeneralDialogueReader::TouchSkipBtn() {
    // The callback holds a Ref and tests it, as the question may be answered after the reader is
    // gone. With no pop-up controller the skip happens unasked.
    engine::Ref<GeneralDialogueReader> self(this);
    auto skip = [self] {
        if (self) self->SkipBtn();
    };
    if (PopUpController* popups = PopUpController::Instance()) popups->ShowPopUp(kSkipQuestion, skip, [] {});
    else skip();
}

void GeneralDialogueReader::SkipBtn() {
    if (SkipCallback) SkipCallback();
    const std::string key = SkipSceneKey(fileName);
    if (fileName == "tutorial_3") {
        // The last tutorial scene skipped: the chain is complete before the scene changes.
        if (MainManager* main = MainManager::Instance()) main->isTutorial = false;
        PlayerMarks::SetString("clearTutorial", "tutorial_complete");
    }
    CallScene(key);
}

// The button's interactable flag is also the once-only latch: the first call finds it true, starts
// the routine and clears it. btnSkip must therefore be set, or no scene change starts.
void GeneralDialogueReader::CallScene(const std::string& nextSceneKey) {
    if (btnSkip && btnSkip->interactable) StartRoutine(CallSceneRoutine(nextSceneKey));
    if (btnSkip) btnSkip->interactable = false;
}

// The tutorial keys come first; others, such as "end" or "", fall to the game's state. A missing
// GameManager is taken as isIlsangStory and a missing battle manager as after the battle, so
// either absence leads to LocalMap.
GeneralDialogueReader::NextScene GeneralDialogueReader::NextSceneFor(const std::string& key) {
    if (key == "cityTutorial" || key == "EquipmentTutorial") return {"LocalMap", "도 시 운 영", "CITY MANAGEMENT"};
    if (key == "moratorium") return {"MainBattle", "", "CITY MANAGEMENT"};
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->isIlsangStory) return {"LocalMap", "도 시 운 영", "CITY MANAGEMENT"};
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle || battle->isAfterBattle) return {"LocalMap", "전 투 종 료", "BATTLE END"};
    return {"MainBattle", "임 무 시 작", "MISSION START"};
}

// Takes the key by value because the routine outlives the caller's string. The "moratorium" battle
// is set up after the 3 second fade and before the load of MainBattle is asked for.
engine::Routine GeneralDialogueReader::CallSceneRoutine(std::string nextSceneKey) {
    engine::DOFade(bgBlackObj.Get(), 1.0f, kCallSceneFadeSeconds);
    co_await engine::Wait(kCallSceneFadeSeconds);
    if (nextSceneKey == "moratorium") {
        // The tutorial boss battle: one wave holding one "doctorBoss".
        if (MainBattleManager* battle = MainBattleManager::Instance()) battle->isMoratoriumTutorial = true;
        if (GameEventManager* events = GameEventManager::Instance()) {
            events->SetEnemy(true, "doctorBoss", 1);
            events->SetWave();
        }
    }
    const NextScene next = NextSceneFor(nextSceneKey);
    if (LoadingPageScript* loading = LoadingPageScript::Instance()) loading->StartLoading(next.scene, next.korean, next.english);
    else engine::World::Get().LoadScene(next.scene);
}
