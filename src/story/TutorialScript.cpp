// The tutorial engine of the current scene: whether it runs, and the step it is at.
#include "story/TutorialScript.h"

#include "core/events/EventManager.h"
#include "core/state/MainManager.h"
#include "core/state/TutorialHook.h"

void TutorialScript::Awake() {
    if (!ClaimFirst(this)) return;
    // The tutorial buttons of the pages below (TutorialHook) reach the tutorial through the bus.
    EventManager::Instance().Listen(
        TutorialHook::kNextStepEvent, this,
        [this](const std::string&, engine::Object*, const EventParam&) { SetOKNextTrue(); });
}

void TutorialScript::OnDestroy() { ReleaseInstance(this); }

void TutorialScript::SetOKNextTrue() {
    if (MainManager::Instance() && MainManager::Instance()->isTutorial) ++step;
}
