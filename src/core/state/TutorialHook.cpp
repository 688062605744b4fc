// The tutorial's reach into the controls of every page: a marked button moves the tutorial on.
#include "core/state/TutorialHook.h"

#include "core/events/EventManager.h"
#include "core/state/MainManager.h"
#include "engine/ui/Selectable.h"

void TutorialHook::AddTutorialListener(engine::Component* button) {
    auto* b = dynamic_cast<engine::Button*>(button);
    if (!b || !MainManager::Instance() || !MainManager::Instance()->isTutorial) return;
    b->OnClick().AddListener([] { EventManager::Instance().Broadcast(kNextStepEvent); });
}

void TutorialHook::NextStep() {
    if (!MainManager::Instance() || !MainManager::Instance()->isTutorial) return;
    EventManager::Instance().Broadcast(kNextStepEvent);
}
