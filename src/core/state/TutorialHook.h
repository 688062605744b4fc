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

}  // namespace TutorialHook
