// Delayed calls for battle code (the hero's states, hit handling), all cancellable at once.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class RoutineManager : public engine::Component, public engine::Singleton<RoutineManager> {
public:
    using Action = std::function<void()>;

    void Awake() override;
    void OnDestroy() override;

    // Runs `method` once after `time` seconds of game time (a delay of 0 runs it next frame).
    void DelayCall(Action method, float time);
    // Waits until the unit's isBind equals `waitTarget` (tested once a frame), then `time` seconds;
    // a unit destroyed meanwhile cancels the call. Any unit component with an `isBind` flag serves.
    template <typename Unit>
    void DelatCallWithWait(Action method, float time, Unit* aIAction, bool waitTarget) {
        engine::Ref<Unit> unit(aIAction);
        DelayCallWhile(std::move(method), time, unit, [unit, waitTarget] {
            const Unit* u = unit.Get();
            return u && u->isBind != waitTarget;
        });
    }
    // Runs each action after its own delay, one after another (two to four pairs).
    void DelayCallSequence(std::vector<std::pair<Action, float>> steps);
    // Waits while `waiting` holds (tested once a frame), then `time` seconds, then runs `method`,
    // unless `owner` is gone by the end of the wait.
    void DelayCallWhile(Action method, float time, engine::Ref<engine::Component> owner, std::function<bool()> waiting);
    // Cancels every pending call and chain; none of their remaining actions run.
    void StopAllRoutineInManager();
};
