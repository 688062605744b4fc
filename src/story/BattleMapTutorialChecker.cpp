// The battle tutorial's controls by step, its checks of the hero and the enemies, and the end of the
// first boss tutorial.
#include "story/BattleMapTutorialChecker.h"

#include "battle/JoystickScript.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/CharacterState.h"
#include "combat/units/UserAction.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/SoundController.h"
#include "core/shell/LoadingPageScript.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Selectable.h"
#include "story/TutorialScript.h"

// Drives the practice part of the battle tutorial and the finish of the first boss tutorial. Each
// frame the number of enemies left and the hero's state name are turned into the tutorial's
// isClear, or into the start of the finishing routine. The tutorial's name and current step decide
// which check applies, so at most one practice condition is looked at in a frame. The checks share
// targetCount, which holds enemies or dashes depending on the step. Controls are switched
// separately, when SetColliderAndButtonEnable is called with a step.
void BattleMapTutorialChecker::Update() {
    if (const MainBattleManager* battle = MainBattleManager::Instance()) CheckEnemies(battle->netTotalEnemy);
    const UserAction* user = userAction.Get();
    const CharacterState* state = user ? user->characterState : nullptr;
    // Without a hero or a state the name is empty, which matches none of the practice states, so
    // no time or dash is counted.
    CheckHeroState(state ? state->Name() : std::string_view{}, engine::Time::deltaTime);
}

void BattleMapTutorialChecker::CheckEnemies(int enemiesLeft) {
    TutorialScript* tutorial = tutorialScript.Get();
    if (!tutorial) return;
    if (tutorial->tutorialName == "tutorial_battle" && tutorial->currentStep == 16) {
        targetCount = enemiesLeft;
        // Rewritten every frame while step 16 lasts, so the step is clear only while no enemy is
        // left.
        tutorial->isClear = enemiesLeft <= 0;
        if (tutorial->isClear) targetCount = 0;
    } else if (tutorial->tutorialName == "tutorial_moratorium" && tutorial->currentStep >= 4) {
        targetCount = enemiesLeft;
        // Zero enemies is seen again on every later frame. The checkClear latch lets the clear
        // mark, the analytics event and the routine happen once; without it each frame would start
        // another finish.
        if (enemiesLeft > 0 || checkClear) return;
        checkClear = true;
        AnalyticsManager::SendSingle("Tutorial_Clear_Moratorium");
        TutorialScript::MarkCleared("tutorial_moratorium");
        targetCount = 0;
        StartRoutine(FinishMoratoriumRoutine());
    }
}

void BattleMapTutorialChecker::CheckHeroState(std::string_view state, float deltaTime) {
    // The shift comes before the early return, so both names stay current during other tutorials
    // and the dash step compares two consecutive frames.
    oldState = currentState;
    currentState = std::string(state);
    TutorialScript* tutorial = tutorialScript.Get();
    // Only the battle tutorial practises: the first boss tutorial's steps have no such checks, and a
    // stale result must not clear its fight.
    if (!tutorial || tutorial->tutorialName != "tutorial_battle") return;
    switch (tutorial->currentStep) {
    case 3:
        if (currentState == "CharacterMove") pressTime += deltaTime;
        tutorial->isClear = pressTime > kHoldSeconds;
        break;
    case 6:
        // Counts entries into the dash, not frames spent in it: Move, Dash, Dash, Move, Dash gives
        // 2.
        if (currentState == "CharacterDash" && oldState != "CharacterDash") ++targetCount;
        tutorial->isClear = targetCount >= kDashesAsked;
        if (tutorial->isClear) targetCount = 0;
        break;
    case 9:
        if (currentState == "CharacterDefense") pressTime += deltaTime;
        tutorial->isClear = pressTime >= kHoldSeconds;
        break;
    case 21:
        // Only ever sets true, so a single frame in the skill state is enough and leaving that
        // state does not undo it.
        if (currentState == "CharacterSkill") tutorial->isClear = true;
        break;
    default:
        break;
    }
}

void BattleMapTutorialChecker::SetControl(engine::Button* button, engine::Image* image, bool on) {
    // The button and its image are switched together and either may be null. With raycastTarget
    // off the image takes no touches at all, rather than catching them for a dead button.
    if (button) button->interactable = on;
    if (image) image->raycastTarget = on;
}

void BattleMapTutorialChecker::SetJoystick(bool on) {
    JoystickScript* stick = joystickScript.Get();
    if (!stick) return;
    stick->SetEnabled(on);
    if (!on) {
        // A finger on the stick as it goes off lets go of it: the hero stops.
        stick->touchJoystick = false;
        stick->inputVector = glm::vec3(0.0f);
    }
    if (engine::GameObject* pad = stick->leftJoystick.Get()) {
        if (auto* image = pad->GetComponent<engine::Image>()) image->raycastTarget = on;
        if (engine::GameObject* area = pad->Parent())
            if (auto* image = area->GetComponent<engine::Image>()) image->raycastTarget = on;
    }
}

void BattleMapTutorialChecker::SetColliderAndButtonEnable(int step) {
    lastStep = step;
    // Steps build on each other: step 1 turns everything off and each later case turns one control
    // on, so all are on after 21. A step without a case leaves the controls as they were.
    switch (step) {
    case 1:
        SetJoystick(false);
        SetControl(btnAttack.Get(), btnAttackImage.Get(), false);
        SetControl(btnDash.Get(), btnDashImage.Get(), false);
        SetControl(btnDefense.Get(), btnDefenseImage.Get(), false);
        SetControl(btnSkill.Get(), btnSkillImage.Get(), false);
        break;
    case 3: SetJoystick(true); break;
    case 6: SetControl(btnDash.Get(), btnDashImage.Get(), true); break;
    case 9: SetControl(btnDefense.Get(), btnDefenseImage.Get(), true); break;
    case 16: SetControl(btnAttack.Get(), btnAttackImage.Get(), true); break;
    case 21:
        SetControl(btnSkill.Get(), btnSkillImage.Get(), true);
        // The skill the step asks for needs one level of the SP gauge, which a short first wave may not
        // have filled: the step gives the hero that level, so the step can always be done.
        if (UserAction* user = userAction.Get(); user && user->totalchargingTime < user->needChargingTime) {
            user->totalchargingTime = user->needChargingTime;
            user->SetChargingTimeToChargingLevel();
        }
        break;
    default: break;
    }
}

// The boss falls in slow motion under a white flash and the camera closes in; then the story goes on.
engine::Routine BattleMapTutorialChecker::FinishMoratoriumRoutine() {
    // Everything timed in game time now runs a hundred times slower, until the routine puts the
    // scale back to 1 after the flash.
    engine::Time::timeScale = kFinishTimeScale;
    SoundController* sound = SoundController::Instance();
    if (sound) {
        sound->StopBGM();
        sound->SetEcho(true);
        if (!sound->lastSFXName.empty()) sound->PlaySFX(sound->lastSFXName);
    }
    if (engine::Image* white = whiteSpr.Get()) {
        white->gameObject->SetActive(true);
        engine::DOFade(white, 1.0f, kFinishFlashSeconds);
    }
    if (engine::Camera* camera = mainCamera.Get()) {
        // The tween lambdas run on later frames, so they hold a Ref and test it each time instead
        // of keeping a raw camera pointer.
        const engine::Ref<engine::Camera> ref(camera);
        engine::TweenFloat(
            engine::Ref<engine::Object>(camera), [ref] { return ref ? ref->fieldOfView : 0.0f; },
            [ref](const float& fov) {
                if (engine::Camera* c = ref.Get()) c->fieldOfView = fov;
            },
            kFinishFieldOfView, kFinishZoomSeconds)
            .SetEase(engine::Ease::OutQuint);
    }
    // Game time: 0.04 seconds at a scale of 0.01 lasts about 4 real seconds.
    co_await engine::Wait(kFinishFlashSeconds);
    engine::Time::timeScale = 1.0f;
    // The scale is back to 1 by now, so this wait is 3 real seconds.
    co_await engine::Wait(kFinishWaitSeconds);
    // Instance is asked again because the pointer taken before the waits may no longer be valid.
    if (SoundController* after = SoundController::Instance()) after->SetEcho(false);
    if (LoadingPageScript* loading = LoadingPageScript::Instance())
        loading->StartLoading("DialogueScene", LoadingPageScript::kBlackOnly, "NOW MOVING");
    else {
        // The story must go on even without a loading page, so the scene is then loaded directly.
        engine::Log::Warning("로딩 페이지 없음: 대화 씬을 바로 불러옴");
        engine::World::Get().LoadScene("DialogueScene");
    }
}
