// The tutorial's reach into the controls of the scene: which buttons a step binds. The engine calls
// it after each step it moves on by a tap or by SetOKNextTrue; the bindings of each tutorial's steps
// are laid on top of it.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class TutorialMethodControl : public engine::Component {
public:
    std::string lastTutorial;  // the tutorial and step of the last call
    int lastStep = 0;

    // Binds the controls of `step` of `tutorialName`.
    void SetButtonListener(const std::string& tutorialName, int step) {
        lastTutorial = tutorialName;
        lastStep = step;
    }
};
