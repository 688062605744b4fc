// The tutorial's reach into the controls of every page: a marked button moves the tutorial on.
#pragma once

namespace engine {
class Component;
}

namespace TutorialHook {

// Broadcast when a marked button is clicked during the tutorial; the tutorial (story/TutorialScript)
// listens and moves on by one step.
inline constexpr const char* kNextStepEvent = "tutorialNextStep";

// While the tutorial runs, a click of `button` also moves the tutorial on by one step.
void AddTutorialListener(engine::Component* button);

// While the tutorial runs, moves it on by one step (for the pages that finish a step themselves, such
// as the tile picker when its confirmation box shows); otherwise nothing.
void NextStep();

}  // namespace TutorialHook
