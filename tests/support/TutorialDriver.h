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
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "story/TutorialScript.h"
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

// Waits until the current step shows: its delay over and the overlay up (a step may keep the overlay
// hidden a while after its delay). False when no tutorial shows by then.
inline bool WaitForTutorialStepShown(engine::Harness& harness, float seconds = 15.0f) {
    harness.RunUntil(
        [] {
            const TutorialScript* tutorial = RunningTutorial();
            return !tutorial || (!tutorial->nowDelay && tutorial->tutorialCanvasObj &&
                                 tutorial->tutorialCanvasObj->ActiveInHierarchy());
        },
        seconds);
    const TutorialScript* tutorial = RunningTutorial();
    return tutorial && !tutorial->nowDelay && tutorial->tutorialCanvasObj &&
           tutorial->tutorialCanvasObj->ActiveInHierarchy();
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
    int lastStep = 0, sameStepTaps = 0;
    bool ended = false;  // the last row was passed (not a table that ran out)
    const auto endedNow = [] {
        const TutorialScript* t = TutorialScript::Instance();
        return t && t->isEnd && t->currentStep == static_cast<int>(t->tutorialData.size()) + 1;
    };
    while (TutorialScript* tutorial = RunningTutorial()) {
        if (tutorial->tutorialName != "tutorial_cityManagement") return false;
        harness.RunUntil([] { return !RunningTutorial() || !RunningTutorial()->nowDelay; }, 15.0f);
        if (!(tutorial = RunningTutorial())) break;
        sameStepTaps = tutorial->currentStep == lastStep ? sameStepTaps + 1 : 0;
        if (sameStepTaps > 3) return false;
        lastStep = tutorial->currentStep;
        beforeTap(*tutorial);
        TapTheTutorialStep(harness);
        ended = ended || endedNow();
    }
    return ended || endedNow();
}

inline bool PlayCityManagementTutorial(engine::Harness& harness) {
    return PlayCityManagementTutorial(harness, [](const TutorialScript&) {});
}
