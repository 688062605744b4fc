// Routines: the awaitables that say what a routine waits for.
#include "engine/routine/Routine.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

// Records what a routine waits for, so a scheduler can resume it. Each factory fills a
// RoutineWait; awaiting it stores that in the promise and marks the promise as the root's leaf. An
// escaping exception is logged and swallowed, so the routine finishes and a parent awaiting it
// goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Errorf("루틴 실행 중 예외: {}", e.what());
    } catch (...) {
        Log::Error("루틴 실행 중 알 수 없는 예외");
    }
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = std::move(wait);
    p.wait.requestFrame = Time::frameCount;
    p.root->leaf = &p;
}

WaitAwaiter Wait(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    // Fixed when Wait is called, not when it is awaited: at time 10.0, Wait(2.5) wakes at 12.5.
    w.wakeTime = Time::time + seconds;
    return {std::move(w)};
}

WaitAwaiter WaitRealtime(double seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Realtime;
    w.wakeTime = Time::unscaledTime + seconds;
    return {std::move(w)};
}

WaitAwaiter WaitUntil(std::function<bool()> condition) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.until = std::move(condition);
    return {std::move(w)};
}

WaitAwaiter NextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    return {std::move(w)};
}

WaitAwaiter WaitFixed() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Fixed;
    return {std::move(w)};
}

}  // namespace engine
