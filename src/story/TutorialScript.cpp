// The tutorial engine of the current scene: whether it runs, and the step it is at.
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
