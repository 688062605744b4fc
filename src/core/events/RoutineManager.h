// Delayed calls for battle code (the hero's states, hit handling), all cancellable at once.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

class AIAction;

class RoutineManager : public engine::Component {
public:
    static RoutineManager* instance;
    using Action = std::function<void()>;

    void Awake() override;
    void OnDestroy() override;

    // Runs `method` once after `time` seconds of game time (a delay of 0 runs it next frame).
    void DelayCall(Action method, float time);
    // Waits until the unit's isBind equals `waitTarget` (tested once a frame), then `time` seconds.
    void DelatCallWithWait(Action method, float time, AIAction* aIAction, bool waitTarget);
    // Runs each action after its own delay, one after another (two to four pairs).
    void DelayCallSequence(std::vector<std::pair<Action, float>> steps);
    // Cancels every pending call and chain; none of their remaining actions run.
    void StopAllRoutineInManager();
};
