// Delayed calls for battle code (the hero's states, hit handling), all cancellable at once.
#include "core/events/RoutineManager.h"

#include <exception>

#include "engine/core/Log.h"

namespace {
// An action that fails ends only its own pending call.
void RunGuarded(const RoutineManager::Action& action) {
    // An empty action is skipped, since calling an empty std::function would throw.
    if (!action) return;
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Errorf("지연 호출 실행 중 오류: {}", e.what());
    }
}

engine::Routine DelayRoutine(RoutineManager::Action method, float time) {
    co_await engine::Wait(time);
    RunGuarded(method);
}

// The parameters are taken by value and live in the coroutine's frame, so the reference to
// `waiting` below stays valid across suspensions. A predicate that turns false when its unit dies
// ends the wait, and the owner check then cancels the call.
engine::Routine WaitRoutine(RoutineManager::Action method, float time, engine::Ref<engine::Component> owner,
                            std::function<bool()> waiting) {
    co_await engine::WaitUntil([&waiting] { return !waiting(); });
    if (!owner) co_return;  // the unit is gone: nothing to wake up
    co_await engine::Wait(time);
    RunGuarded(method);
}

engine::Routine SequenceRoutine(std::vector<std::pair<RoutineManager::Action, float>> steps) {
    // Delays add up: steps of 1 s and 0.5 s run at about 1 s and 1.5 s. A step that throws a
    // standard exception is logged and the later ones still run.
    for (auto& [action, delay] : steps) {
        co_await engine::Wait(delay);
        RunGuarded(action);
    }
}
}  // namespace

void RoutineManager::Awake() {
    if (Instance() && Instance() != this) {
        // A second manager removes its whole game object, leaving the first one and its pending
        // calls untouched.
        engine::Destroy(gameObject);
        return;
    }
    SetInstance(this);
}

void RoutineManager::OnDestroy() { ReleaseInstance(this); }

void RoutineManager::DelayCall(Action method, float time) { StartRoutine(DelayRoutine(std::move(method), time)); }

void RoutineManager::DelayCallWhile(Action method, float time, engine::Ref<engine::Component> owner,
                                    std::function<bool()> waiting) {
    StartRoutine(WaitRoutine(std::move(method), time, owner, std::move(waiting)));
}

void RoutineManager::DelayCallSequence(std::vector<std::pair<Action, float>> steps) {
    StartRoutine(SequenceRoutine(std::move(steps)));
}

void RoutineManager::StopAllRoutineInManager() { StopAllRoutines(); }
