// The scenario reader of the dialogue scene: reads a script line by line, types its spoken lines two
// characters a frame, hands its command lines to the command set, and leaves for the next scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ImageController;

class GeneralDialogueReader : public engine::Component, public engine::Singleton<GeneralDialogueReader> {
public:
    engine::Ref<engine::GameObject> dialogueSet;  // portraits and text box, shown when a dialogue starts
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Image> bgBlackObj;  // full-screen black
    engine::Ref<engine::Image> textBoxObj;  // the text box
    engine::Ref<engine::Text> nameBoxText;
    engine::Ref<engine::Text> textBoxText;
    engine::Ref<engine::Image> userScg;   // the user-side portrait
    engine::Ref<engine::Image> enemyScg;  // the enemy-side portrait
    engine::Ref<ImageController> imageController;

    std::string fileName;       // the script being read
    int lineNum = 1;            // index of the current line
    std::string m_Builder;      // text of the current spoken line
    float ElapsedTime = 1.0f;   // typewriter progress
    int m_EndIndex = 0;         // characters (code points) shown
    std::string oldTalkCharacter;
    bool nowAction = false;  // a command's action runs: reading and taps wait
    bool readPause = true;   // the typewriter and taps are off
    bool endRead = false;    // the end of the script was passed
    bool isDebug = false;    // debug start: keep the scene's lineNum and run DebugSetting
    std::function<void()> SkipCallback;  // run by SkipBtn; nothing sets it

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Starts reading the script "Scenario/" + `scriptName` from line 1.
    void StartDialogue(const std::string& scriptName);
    // Starts reading a script's text under its name (StartDialogue once the text is loaded).
    void StartDialogueText(const std::string& scriptName, const std::string& text);
    // Ends the scene towards the next-scene key; only the first call has an effect.
    void CallScene(const std::string& nextSceneKey);
    // The skip button: asks "시나리오를 스킵하시겠습니까?" and on yes leaves by the script's key.
    void TouchSkipBtn();
    void SkipBtn();
    // Re-tints the portraits for the speaker of a spoken line.
    void SetSCG(const std::string& speaker);

    // The lines of the loaded script (empty when it failed to load).
    const std::vector<std::string>& Lines() const { return lines; }
    // The next-scene key the skip leaves by for `scriptName`.
    static std::string SkipSceneKey(const std::string& scriptName);
    // The scene and captions the scene change after a dialogue goes to, for a next-scene key.
    struct NextScene {
        std::string scene;
        std::string korean;
        std::string english;
    };
    static NextScene NextSceneFor(const std::string& nextSceneKey);

    static constexpr float kCallSceneFadeSeconds = 3.0f;

private:
    void ReadNextLine();
    engine::Routine ReadLine();
    engine::Routine CallSceneRoutine(std::string nextSceneKey);
    void RunCommandLine(const struct ScenarioLine& line);
    void EndWithoutLeavingCommand();
    void TintPortrait(engine::Image* portrait, bool speaking);

    std::vector<std::string> lines;
};
