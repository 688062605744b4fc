// The command set of the scenario scripts: portraits, fades, backgrounds and pictures, the dialogue
// box, music and sound, shaking, waits, scene changes, the end of a dialogue and the ending title.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Graphic;
class Image;
class Text;
}  // namespace engine

class GeneralDialogueReader;

class ImageController : public engine::Component {
public:
    using Arguments = std::vector<std::string>;
    using Command = void (ImageController::*)(const Arguments&);
    // A command the scripts may call: its name, its number of arguments, and what releases the reader.
    struct CommandEntry {
        std::string_view name;
        int arity;
        Command command;
        bool leavesScene;  // EndDialogue, Load, ShowEndingTitle
        bool releases;     // ends by releasing the reader (EndAction), so a spoken line may follow
    };
    // The closed table of commands, by exact name.
    static const std::vector<CommandEntry>& Commands();
    static const CommandEntry* FindCommand(std::string_view name);

    // Canvas units per world unit: portrait places and shakes are written in world units.
    static constexpr float kPixelsPerUnit = 72.0f;

    engine::Ref<GeneralDialogueReader> generalDialogueReader;
    engine::Ref<engine::GameObject> targetParent;  // its children 0 and 1 are the user and enemy portraits
    engine::Ref<engine::Image> userObject;
    engine::Ref<engine::Image> enemyObject;
    engine::Ref<engine::Image> textBox;
    engine::Ref<engine::Text> textBoxLabel;  // the label under the text box
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> targetObjet;  // what the portrait commands act on
    int targetChildNum = 0;
    float actionTime = 0.0f;        // how long the reader waits after an action line
    float moveEffectTime = 0.25f;   // half a portrait move
    engine::Ref<engine::Image> bgNow;
    engine::Ref<engine::Image> fadeBlack;
    engine::Ref<engine::Image> fadeWhite;
    engine::Ref<engine::Image> white;
    engine::Ref<engine::Image> popImage;
    engine::Ref<engine::GameObject> endingObj;
    engine::Ref<engine::Graphic> endingTitleSpr;
    engine::Ref<engine::Graphic> endingTextSpr;
    engine::Ref<engine::GameObject> btnSkipObj;

    // An action line: the command without arguments on the child chosen by "user" or "enemy".
    bool Action(const std::string& command, const std::string& target);
    // A command line without a target.
    bool Run(const std::string& command, const Arguments& arguments);
    // A command line with a target: "hero" or "left" the user-side portrait, anything else the enemy's.
    bool Run(const std::string& target, const std::string& command, const Arguments& arguments);

    // A portrait's place in world units, and placing it there.
    static glm::vec2 WorldPosition(const engine::GameObject* object);
    static void SetWorldPosition(engine::GameObject* object, glm::vec2 world);

    // The commands (names as the scripts write them).
    void Show(const Arguments&);
    void Hide(const Arguments&);
    void SetBlack(const Arguments&);
    void SetNormal(const Arguments&);
    void SetLeft(const Arguments&);
    void SetCenter(const Arguments&);
    void SetRight(const Arguments&);
    void Left(const Arguments&);
    void Center(const Arguments&);
    void Right(const Arguments&);
    void SetSCG(const Arguments&);
    void SetSCGBlack(const Arguments&);
    void SetSCGColor(const Arguments&);
    void Position(const Arguments&);
    void FadeIn(const Arguments&);
    void FadeOut(const Arguments&);
    void FadeInOut(const Arguments&);
    void FadeInWhite(const Arguments&);
    void FadeOutWhite(const Arguments&);
    void WhiteFadeEffect(const Arguments&);
    void ChangeBg(const Arguments&);
    void SetBg(const Arguments&);
    void Image(const Arguments&);
    void ShowPopImage(const Arguments&);
    void HidePopImage(const Arguments&);
    void ShowDialogueBox(const Arguments&);
    void HideDialogueBox(const Arguments&);
    void HideDialog(const Arguments&);
    void SetNameBlank(const Arguments&);
    void StartDialogue(const Arguments&);
    void Delay(const Arguments&);
    void Restart(const Arguments&);
    void PlayBGM(const Arguments&);
    void StopBGM(const Arguments&);
    void PlaySFX(const Arguments&);
    void Shake(const Arguments&);
    void Load(const Arguments&);
    void EndDialogue(const Arguments&);
    void ShowEndingTitle(const Arguments&);
    void DebugSetting(const Arguments&);
    void LoadSCGImages(const Arguments&);

private:
    bool Call(const std::string& command, const Arguments& arguments);
    void SetNowAction();
    void SetReadPause();
    void EndAction();
    void EndActionDelay(float seconds);
    engine::Routine ReleaseAfter(float seconds);
    engine::Routine MoveTarget(glm::vec2 world);
    engine::Routine ChangeBgRoutine(std::string name);
    engine::Routine ImageRoutine(engine::Ref<engine::Image> sceneImage, std::string name);
    engine::Routine StartDialogueRoutine();
    engine::Routine EndDialogueRoutine(std::string nextSceneKey);
    engine::Routine EndingRoutine();
};
