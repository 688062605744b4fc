// Plays a tutorial as a player who follows it would: at each step, taps only what the step shows
// (anywhere for a whole-screen step, the middle of the hole otherwise) and waits out delays.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "engine/automation/Harness.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "story/BattleMapTutorialChecker.h"
#include "story/TutorialScript.h"
#include "support/BattleBot.h"
#include "support/DialogueScenes.h"

// The running tutorial of the scene, or null when none shows.
inline TutorialScript* RunningTutorial() {
    TutorialScript* tutorial = TutorialScript::Instance();
    if (!tutorial || tutorial->isEnd || !tutorial->gameObject->ActiveInHierarchy()) return nullptr;
    return tutorial;
}

// Whether the step asks for a tap on the whole screen (its mask "true" or "white").
inline bool WholeScreenStep(const TutorialScript& tutorial) {
    return tutorial.fullMask == "true" || tutorial.fullMask == "white";
}

// The hole of the current step on the screen (pixels, origin top left).
inline engine::Rect TutorialHoleRect(const TutorialScript& tutorial) {
    engine::GameObject* hole = tutorial.btnTarget ? tutorial.btnTarget->gameObject : nullptr;
    const engine::RectTransform* rect = hole ? engine::RectTransform::Of(hole) : nullptr;
    return rect ? rect->ScreenRect() : engine::Rect{};
}

// Where the player taps at the current step: the screen's middle for a whole-screen step, the
// middle of the hole otherwise.
inline glm::vec2 TutorialTapPoint(const TutorialScript& tutorial) {
    if (WholeScreenStep(tutorial))
        return {static_cast<float>(engine::Screen::width) * 0.5f, static_cast<float>(engine::Screen::height) * 0.5f};
    return TutorialHoleRect(tutorial).Center();
}

// Waits out the step's delay, then taps what the step shows and lets the tap play out for
// `settleSeconds`. False when no tutorial shows (ended, off, or the scene has none).
inline bool TapTheTutorialStep(engine::Harness& harness, float settleSeconds = 0.4f) {
    TutorialScript* tutorial = RunningTutorial();
    if (!tutorial) return false;
    harness.RunUntil([] { return !RunningTutorial() || !RunningTutorial()->nowDelay; }, 15.0f);
    tutorial = RunningTutorial();
    if (!tutorial) return false;
    const glm::vec2 point = TutorialTapPoint(*tutorial);
    harness.TapXY(point.x, point.y);
    harness.RunSeconds(settleSeconds);
    return true;
}

// A short account of the current step, for a failing test's message.
inline std::string DescribeTutorialStep() {
    const TutorialScript* tutorial = TutorialScript::Instance();
    if (!tutorial) return "튜토리얼 없음";
    const engine::Rect hole = TutorialHoleRect(*tutorial);
    return tutorial->tutorialName + " " + std::to_string(tutorial->currentStep) + "단계, 마스크 '" +
           tutorial->fullMask + "', 구멍 (" + std::to_string(hole.x) + ", " + std::to_string(hole.y) + ", " +
           std::to_string(hole.width) + " x " + std::to_string(hole.height) + ")" +
           (tutorial->isEnd ? ", 끝남" : "") + (tutorial->nowDelay ? ", 대기 중" : "");
}

// --- Playing the city's item tutorials through ---

// Waits until the current step shows: its delay over, the overlay up (a step may keep the overlay
// hidden a while after its delay) and no loading page over the scene. False when no tutorial shows
// by then.
inline bool WaitForTutorialStepShown(engine::Harness& harness, float seconds = 15.0f) {
    const auto shown = [] {
        const TutorialScript* tutorial = RunningTutorial();
        const LoadingPageScript* loading = LoadingPageScript::Instance();
        return tutorial && !tutorial->nowDelay && tutorial->tutorialCanvasObj &&
               tutorial->tutorialCanvasObj->ActiveInHierarchy() && !(loading && loading->IsBusy());
    };
    harness.RunUntil([&] { return !RunningTutorial() || shown(); }, seconds);
    return shown();
}

// Plays the tutorial `name` from its current step to its end with a tap per step on what the step
// shows. Before each tap `look` sees the shown step (its binding made). False, with the step in
// `stuck`, when a step does not move on after its tap.
inline bool PlayTutorialByTaps(engine::Harness& harness, const std::string& name,
                               const std::function<void(TutorialScript&)>& look = {}, std::string* stuck = nullptr) {
    for (int taps = 0; taps < 200; ++taps) {
        TutorialScript* tutorial = RunningTutorial();
        if (!tutorial || tutorial->tutorialName != name) return true;
        if (!WaitForTutorialStepShown(harness)) {
            if (!RunningTutorial()) return true;
            if (stuck) *stuck = "보이지 않는 단계: " + DescribeTutorialStep();
            return false;
        }
        harness.RunFrames(3);  // the step's binding, a frame after the step
        tutorial = RunningTutorial();
        if (!tutorial) return true;
        const int step = tutorial->currentStep;
        if (look) look(*tutorial);
        TapTheTutorialStep(harness);
        const auto movedOn = [&] {
            const TutorialScript* now = RunningTutorial();
            return !now || now->tutorialName != name || now->currentStep != step;
        };
        if (!movedOn() && !harness.RunUntil(movedOn, 2.0f)) {
            if (stuck) *stuck = "탭해도 넘어가지 않는 단계: " + DescribeTutorialStep();
            return false;
        }
    }
    if (stuck) *stuck = "끝나지 않음: " + DescribeTutorialStep();
    return false;
}

// The equipment tutorial (from the city, ends on the pre-battle page) and the game-goal tutorial
// (from the city, ends with the way to the dialogue scene), played by taps.
inline bool PlayEquipmentTutorial(engine::Harness& harness, const std::function<void(TutorialScript&)>& look = {},
                                  std::string* stuck = nullptr) {
    return PlayTutorialByTaps(harness, "tutorial_equipment", look, stuck);
}
inline bool PlayGameTargetTutorial(engine::Harness& harness, const std::function<void(TutorialScript&)>& look = {},
                                   std::string* stuck = nullptr) {
    return PlayTutorialByTaps(harness, "tutorial_gameTarget", look, stuck);
}

// --- The city-management tutorial, played from a new player's yes at the title ---

// Whether the city shows the tutorial `name` (its first step laid out, its delay over).
inline bool CityShowsTutorial(const char* name) {
    const TutorialScript* tutorial = RunningTutorial();
    const LoadingPageScript* loading = LoadingPageScript::Instance();
    return engine::World::Get().ActiveSceneName() == "LocalMap" && tutorial && tutorial->tutorialName == name &&
           !tutorial->nowDelay && !tutorial->fullMask.empty() && !(loading && loading->IsBusy());
}

// A new player at the title (signed in, terms accepted, no save) says yes to the tutorial, skips the
// opening story scene and arrives in the city with the city-management tutorial showing. False when
// any of it does not come.
inline bool StartNewPlayerTutorial(engine::Harness& harness) {
    auto& platform = engine::Platform::Get();
    platform.cloud.Initialize();
    platform.gameService.SignIn();
    platform.cloud.SetBool("policy", true);
    platform.cloud.SetString("clearTutorial", "");
    harness.world().LoadSceneNow("Title");
    harness.RunFrames(3);
    harness.TapXY(800.0f, 650.0f);
    PopUpController* popups = PopUpController::Instance();
    if (!popups || !popups->Top()) return false;
    popups->SelectYes();
    if (!harness.RunUntil([] { return dialogue::Reader() && !dialogue::Reader()->fileName.empty(); }, 15.0f))
        return false;
    if (!dialogue::Skip(harness.world())) return false;
    return harness.RunUntil([] { return CityShowsTutorial("tutorial_cityManagement"); }, 30.0f);
}

// Plays the city-management tutorial to its end by tapping only what each step shows; `beforeTap`
// sees every step as it is shown, before its tap. True when the tutorial ended (the city leaves for
// the story scene); false when a step would not move on.
template <typename BeforeTap>
bool PlayCityManagementTutorial(engine::Harness& harness, BeforeTap&& beforeTap) {
    const bool played = PlayTutorialByTaps(harness, "tutorial_cityManagement",
                                           [&](TutorialScript& tutorial) { beforeTap(tutorial); });
    // The last row was passed (not a table that ran out).
    const TutorialScript* t = TutorialScript::Instance();
    return played && t && t->isEnd && t->currentStep == static_cast<int>(t->tutorialData.size()) + 1;
}

inline bool PlayCityManagementTutorial(engine::Harness& harness) {
    return PlayCityManagementTutorial(harness, [](const TutorialScript&) {});
}

// --- The battle's tutorials, played as a player who does what each step asks ---

namespace battletutorial {

inline constexpr const char* kActionButtons = "UICamera/UI/UICanvas/BattleUI/joystick";

// The screen point of the middle of a HUD control of the battle ("btnAttack", ...).
inline glm::vec2 ControlCentre(const char* name) {
    engine::GameObject* joystick = engine::World::Get().Find(kActionButtons, true);
    engine::GameObject* control = joystick ? joystick->FindChild(name) : nullptr;
    return control ? engine::RectTransform::Of(control)->ScreenRect().Center() : glm::vec2(0.0f);
}

inline bool InBattle() { return engine::World::Get().ActiveSceneName() == "MainBattle"; }

// Holds the finger down at `at`, moved by `drag`, for `seconds`, then lets go.
inline void Hold(engine::Harness& harness, glm::vec2 at, glm::vec2 drag, float seconds) {
    engine::Input& input = engine::Input::Get();
    input.InjectPointerDown(at.x, at.y);
    harness.RunFrames(1);
    input.InjectPointerMove(at.x + drag.x, at.y + drag.y);
    harness.RunSeconds(seconds);
    input.InjectPointerUp(at.x + drag.x, at.y + drag.y);
    harness.RunFrames(2);
}

// Fights with the bot (arrow keys, A, S, W) until `done`, at most `seconds`.
inline bool Fight(engine::Harness& harness, const std::function<bool()>& done, float seconds, bool dodge) {
    BattleBot bot;
    bot.dodgeWarnings = dodge;
    const bool ended = harness.RunUntil(
        [&] {
            bot.Step();
            return done();
        },
        seconds);
    bot.Release();
    return ended;
}

// One step of a battle tutorial: a text is tapped on; a practice step is done as its text asks.
// False when the step could not be played (the test's message says which).
inline bool PlayBattleStep(engine::Harness& harness, TutorialScript& tutorial) {
    const int step = tutorial.currentStep;
    const auto movedOn = [step] { return !RunningTutorial() || RunningTutorial()->currentStep != step; };
    if (!tutorial.PracticeStep()) return TapTheTutorialStep(harness);
    const glm::vec2 hole = TutorialHoleRect(tutorial).Center();
    if (tutorial.tutorialName == "tutorial_battle") {
        engine::Input& input = engine::Input::Get();
        switch (step) {
        case 3:  // hold the stick and walk a while
            Hold(harness, hole, {80.0f, 0.0f}, 3.5f);
            break;
        case 6:  // walk (the arrow keys) and tap the dash button three times
            input.InjectKey(engine::Key::Right, true);
            for (int dash = 0; dash < 3 && !movedOn(); ++dash) {
                harness.RunSeconds(0.3f);
                Hold(harness, hole, {0.0f, 0.0f}, 0.1f);
                harness.RunSeconds(0.6f);
            }
            input.InjectKey(engine::Key::Right, false);
            break;
        case 9:  // hold the guard
            Hold(harness, hole, {0.0f, 0.0f}, 3.5f);
            break;
        case 16: {  // beat the first wave: a tap on the attack button, then the fight
            const glm::vec2 attack = ControlCentre("btnAttack");
            Hold(harness, attack, {0.0f, 0.0f}, 0.1f);
            Fight(harness, movedOn, 240.0f, false);
            break;
        }
        case 21:  // cast the skill
            Hold(harness, hole, {0.0f, 0.0f}, 0.1f);
            break;
        default:
            break;
        }
    } else if (tutorial.tutorialName == "tutorial_moratorium") {
        // The boss: fought, dodging its warnings, until the tutorial's finish takes the player on.
        const glm::vec2 attack = ControlCentre("btnAttack");
        Hold(harness, attack, {0.0f, 0.0f}, 0.1f);
        Fight(harness, [] { return !InBattle() || (TutorialScript::Instance() && TutorialScript::Instance()->bmtc &&
                                                   TutorialScript::Instance()->bmtc->checkClear); },
              300.0f, true);
    }
    harness.RunSeconds(0.3f);
    const bool finishing = tutorial.bmtc && tutorial.bmtc->checkClear;
    return movedOn() || !InBattle() || finishing;
}

// Plays the battle's tutorial from its first step to its end, calling `atEachStep` once per step as it
// shows. False (with the step in `where`) when a step could not be played.
inline bool PlayBattleTutorialSteps(engine::Harness& harness, const std::function<void(TutorialScript&)>& atEachStep,
                                    std::string* where) {
    int shown = 0;
    while (InBattle()) {
        if (!harness.RunUntil([] { return !RunningTutorial() || !RunningTutorial()->nowDelay; }, 15.0f)) break;
        TutorialScript* tutorial = RunningTutorial();
        if (!tutorial) return true;
        // The first boss tutorial's finish has begun: the story takes over.
        if (tutorial->bmtc && tutorial->bmtc->checkClear) return true;
        if (tutorial->currentStep != shown) {
            shown = tutorial->currentStep;
            if (atEachStep) atEachStep(*tutorial);
        }
        if (!PlayBattleStep(harness, *tutorial)) {
            if (where) *where = DescribeTutorialStep();
            return false;
        }
    }
    return true;
}

}  // namespace battletutorial

// The battle tutorial from its first step to its end (the way back to the city has begun).
inline bool PlayBattleTutorial(engine::Harness& harness,
                               const std::function<void(TutorialScript&)>& atEachStep = {},
                               std::string* where = nullptr) {
    return battletutorial::PlayBattleTutorialSteps(harness, atEachStep, where);
}

// The first boss tutorial from its first step until its finish takes the player to the story.
inline bool PlayMoratoriumTutorial(engine::Harness& harness,
                                   const std::function<void(TutorialScript&)>& atEachStep = {},
                                   std::string* where = nullptr) {
    return battletutorial::PlayBattleTutorialSteps(harness, atEachStep, where);
}
