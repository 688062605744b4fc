// The tutorial engine of the current scene: picks the tutorial the chain is at, lays each step of its
// table over the scene (the dark veil with its hole, the arrow, the guide's face and text box), and
// moves on by a tap, by a call from the game or when the step's condition holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "combat/units/BattleHudView.h"
#include "engine/core/MethodTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"
#include "story/TutorialSteps.h"

namespace engine {
class Button;
class Camera;
class Image;
class Text;
}  // namespace engine

class BattleMapLoader;
class BattleMapTutorialChecker;
class GetItemScript;
class NextLevelChecker;
class SelectBattleLocation;
class SelectConstructionTile;
class TutorialMethodControl;

class TutorialScript : public engine::Component,
                       public engine::Singleton<TutorialScript>,
                       public TutorialMessageView {
public:
    std::string tutorialName;
    std::vector<TutorialStep> tutorialData;  // step n is tutorialData[n - 1]
    int currentStep = 1;
    bool isDebug = false;      // keep the scene's currentStep (and its tutorialName and tutorialData, when set)
    bool battleScene = false;  // the scene is the battle (the city otherwise)

    bool isClear = false;         // the current step's condition holds
    bool nowActionCheck = false;  // a wait for isClear is pending
    bool pressCheck = false;      // a press began while the step was ready
    bool nowDelay = false;        // a step delay runs
    bool isEnd = false;           // the tutorial has ended
    std::string fullMask;         // the current step's mask
    int laidOutFrame = -1;        // the frame the current step was laid out
    bool holdHidden = false;      // DelayAction keeps the overlay hidden

    // The scene's parts the steps reach.
    engine::Ref<TutorialMethodControl> tutorialMethodControl;
    engine::Ref<BattleMapTutorialChecker> bmtc;
    engine::Ref<SelectConstructionTile> sct;
    engine::Ref<SelectBattleLocation> sbl;
    engine::Ref<BattleMapLoader> bml;
    engine::Ref<NextLevelChecker> nextLevelChecker;
    engine::Ref<GetItemScript> getItemScript;
    engine::Ref<engine::GameObject> constPageObj;
    engine::Ref<engine::GameObject> equipPageObj;
    engine::Ref<engine::GameObject> enemyGroup;
    engine::Ref<engine::Button> btnUpgradeOk;
    std::vector<engine::Ref<engine::Button>> battleStartPageBtns;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<engine::Camera> mainCamera;

    // The overlay, in units of the guide's layout (10 to the screen's height, (0, 0) its centre).
    engine::Ref<engine::GameObject> tutorialCanvasObj;  // the whole overlay
    engine::Ref<engine::GameObject> blackSpr;           // the veil round the hole
    engine::Ref<engine::GameObject> maskGroup;          // the hole
    engine::Ref<engine::GameObject> maskArrowGroup;
    engine::Ref<engine::GameObject> arrowParent;
    engine::Ref<engine::GameObject> arrowObj;
    engine::Ref<engine::GameObject> arrowObjBounce;
    engine::Ref<engine::GameObject> noMaskColliderObj;  // full screen, tagged "tutorialOK"
    engine::Ref<engine::Button> btnTarget;              // the button in the hole
    engine::Ref<engine::GameObject> characterIcon;
    engine::Ref<engine::GameObject> textBox;
    engine::Ref<engine::Text> tutorialText;

    static constexpr float kPixelsPerUnit = 72.0f;  // canvas pixels per unit of the overlay
    static constexpr float kVeilAlpha = 0.6f;
    static constexpr float kScrollBlockDelay = 0.1f;
    static constexpr float kAllowRayDelay = 0.01f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // While a tutorial runs, moves on by one step at once.
    void SetOKNextTrue();
    // The player tapped the hole of a step whose button does not move the tutorial on itself: one step
    // on, and past the last row the tutorial's end.
    void TapHole();
    // Replaces the text of the text box.
    void SetMessage(const std::string& text);
    void SetMessage(const char* text) override { SetMessage(std::string(text ? text : "")); }
    // Whether the step's hole is over the map (the tap goes through it to the city's tile pickers).
    bool MapStep() const;
    // Ends a running step delay at once: the overlay shows and the step is laid out now.
    void ShowDelayedStepNow();
    // Hides the overlay for `seconds` (a step delay that ends meanwhile does not show it), then shows it.
    engine::Routine DelayAction(float seconds);
    // Whether the step is a practice of a battle tutorial (it waits for its condition): the overlay
    // only shows the way, and every touch goes through it to the battle's controls.
    bool PracticeStep() const;

    // The step's row, or null past the table.
    const TutorialStep* Step(int step) const;
    // Writes "clearTutorial" = `cleared` when that is further along the chain than the key now;
    // returns whether it wrote.
    static bool MarkCleared(const std::string& cleared);

    // Builds the object "Tutorial" (the overlay canvas and the engine) for a scene.
    static TutorialScript* Create(bool battleScene);

    // Called by name after their delays.
    static const engine::MethodTable<TutorialScript>& Methods();
    bool CallMethod(std::string_view name) override;
    void BlockConstPageScroll();
    void BlockEquipPageScroll();
    void BlockStorePageScroll();
    void AllowRay();

private:
    void NextStep();
    void EndTutorial();
    void EndPastTable(const char* how);
    void BindButtons();
    int CheckDelay();
    void SetTutorial();
    void ShowTutorial(glm::vec2 centre, glm::vec2 scale, const std::string& arrow, const std::string& corner,
                      const std::string& text);
    void StepSetting();
    void SpecialAction();
    bool StepRestrict(bool permitted);
    void CheckState();
    void CheckAction();
    void DelayAllowRay();
    void LetTouchesThrough(bool through);
    void LayOutVeil();
    void HandlePointer();
    void KeepOverPopups();
    void StartWait();
    void HookPopups(bool on);

    engine::Routine DelaySetTutorialRoutine(float seconds);
    engine::Routine WaitTutorialCheckRoutine();
    engine::Routine ArrowAnimationRoutine();

    int delayTurn = 0;  // the step delay running; one ended early does not lay out again
};
