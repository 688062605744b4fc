// The tutorial engine of the current scene; for now what the city half calls of it.
#include "story/TutorialScript.h"

#include "core/state/MainManager.h"

TutorialScript* TutorialScript::instance = nullptr;

void TutorialScript::Awake() {
    if (!instance) instance = this;
}

void TutorialScript::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void TutorialScript::SetOKNextTrue() {
    if (MainManager::instance && MainManager::instance->isTutorial) ++step;
}
