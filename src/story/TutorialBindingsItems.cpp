// The equipment and game-goal tutorials' bindings: which real button the hole acts as at each step.
#include "story/TutorialMethodControl.h"

engine::Routine TutorialMethodControl::BindEquipment(int step, int turn) {
    co_await engine::NextFrame();
    (void)step;
    Finish(turn);
}

engine::Routine TutorialMethodControl::BindGameTarget(int step, int turn) {
    co_await engine::NextFrame();
    (void)step;
    Finish(turn);
}
