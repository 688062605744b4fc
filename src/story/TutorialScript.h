// The tutorial engine of the current scene: whether it runs, and the step it is at.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class TutorialScript : public engine::Component, public engine::Singleton<TutorialScript> {
public:
    std::string tutorialName;
    int step = 0;  // the step the player is on

    void Awake() override;
    void OnDestroy() override;
    // While a tutorial runs, moves on by one step.
    void SetOKNextTrue();
};
