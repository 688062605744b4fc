// The tutorial engine of the current scene: whether it runs, and the step it is at.
#include "story/TutorialScript.h"

#include "core/events/EventManager.h"
#include "core/state/MainManager.h"
#include "core/state/TutorialHook.h"

TutorialScript* TutorialScript::instance = nullptr;

void TutorialScript::Awake() {
    if (instance) return;
    instance = this;
    // The tutorial buttons of the pages below (TutorialHook) reach the tutorial through the bus.
    EventManager::Instance().Listen(
        TutorialHook::kNextStepEvent, this,
        [this](const std::string&, engine::Object*, const EventParam&) { SetOKNextTrue(); });
}

void TutorialScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TutorialScript::SetOKNextTrue() {
    if (MainManager::instance && MainManager::instance->isTutorial) ++step;
}
