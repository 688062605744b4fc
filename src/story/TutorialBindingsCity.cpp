// The city-management tutorial's bindings: which real button the hole acts as at each step.
#include "story/TutorialMethodControl.h"

engine::Routine TutorialMethodControl::BindCityManagement(int step, int turn) {
    co_await engine::NextFrame();
    (void)step;
    Finish(turn);
}
