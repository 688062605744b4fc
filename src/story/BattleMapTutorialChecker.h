// The battle tutorial's checks of moving, dashing and guarding. The engine tells it each step of
// "tutorial_battle" and clears its press time when a checked step is done; the checks themselves
// are laid on top of it.
#pragma once

#include "engine/scene/Component.h"

class TutorialScript;

class BattleMapTutorialChecker : public engine::Component {
public:
    engine::Ref<TutorialScript> tutorialScript;
    float pressTime = 0.0f;  // how long the checked control has been held
    int lastStep = 0;        // the step last laid out

    // Switches the battle's colliders and buttons for `step`.
    void SetColliderAndButtonEnable(int step) { lastStep = step; }
};
