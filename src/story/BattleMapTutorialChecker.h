// The battle tutorial's companion in the battle scene: it switches the battle's controls on step by
// step, tells the tutorial when a practice step is done (moving, dashing, guarding, the skill, the
// first wave beaten) from the hero's current state and the enemies left, and ends the first boss
// tutorial with a slow-motion flash.
#pragma once

#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Camera;
class Image;
}  // namespace engine
class JoystickScript;
class TutorialScript;
class UserAction;

class BattleMapTutorialChecker : public engine::Component {
public:
    static constexpr float kHoldSeconds = 3.0f;  // moving and guarding are held this long
    static constexpr int kDashesAsked = 3;       // dashes that clear the dash step
    static constexpr float kFinishTimeScale = 0.01f;
    static constexpr float kFinishFieldOfView = 13.0f;
    static constexpr float kFinishFlashSeconds = 0.04f;  // game time, at the slow time scale
    static constexpr float kFinishZoomSeconds = 0.05f;
    static constexpr float kFinishWaitSeconds = 3.0f;

    // The scene's parts.
    engine::Ref<TutorialScript> tutorialScript;
    engine::Ref<UserAction> userAction;
    engine::Ref<JoystickScript> joystickScript;
    engine::Ref<engine::Button> btnAttack, btnDash, btnDefense, btnSkill;
    engine::Ref<engine::Image> btnAttackImage, btnDashImage, btnDefenseImage, btnSkillImage;
    engine::Ref<engine::Image> whiteSpr;  // full screen, for the finish's flash
    engine::Ref<engine::Camera> mainCamera;

    float pressTime = 0.0f;  // how long the hero has been in the state the step asks for
    int targetCount = 0;     // dashes counted, or enemies left
    bool checkClear = false;  // the first boss tutorial's end has run
    std::string currentState, oldState;  // the hero state's class name this frame and the last
    int lastStep = 0;                    // the step the controls were last set for

    void Update() override;

    // Switches the battle's controls for `step` of the battle tutorial.
    void SetColliderAndButtonEnable(int step);
    // The enemies left (MainBattleManager.netTotalEnemy): the first wave's step, and the first boss
    // tutorial's end from its step 4 on.
    void CheckEnemies(int enemiesLeft);
    // The hero's state this frame by its class name, after `deltaTime` seconds in it.
    void CheckHeroState(std::string_view state, float deltaTime);

private:
    void SetJoystick(bool on);
    static void SetControl(engine::Button* button, engine::Image* image, bool on);
    engine::Routine FinishMoratoriumRoutine();
};
