// Routines: timed behaviour written top to bottom as C++20 coroutines that wait for seconds,
// frames, fixed steps or conditions.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Start, Seconds, Realtime, Until, NextFrame, Fixed };
    Kind kind = Kind::Start;
    double wakeTime = 0.0;        // scaled (Seconds) or unscaled (Realtime) time to wake at
    int64_t requestFrame = -1;    // never resumes in the frame it started waiting
    std::function<bool()> until;  // condition of Until
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineWait wait;
        promise_type* root = this;  // outermost routine of a chain of nested ones
        promise_type* leaf = this;  // on the root: the innermost routine now waiting
        promise_type* parent = nullptr;
        std::coroutine_handle<> continuation;
        bool finished = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                promise_type& p = h.promise();
                p.finished = true;
                if (p.continuation) {
                    p.root->leaf = p.parent;
                    return p.continuation;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.promise().finished; }
    Handle Release() { return std::exchange(handle, {}); }

    // Awaiting a routine runs it inside the awaiting one and goes on when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.promise().finished; }
        std::coroutine_handle<> await_suspend(Handle parentHandle) noexcept {
            promise_type& parentPromise = parentHandle.promise();
            promise_type& c = child.promise();
            c.root = parentPromise.root;
            c.parent = &parentPromise;
            c.continuation = parentHandle;
            c.wait = {};
            parentPromise.root->leaf = &c;
            return child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle}; }

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// Awaitable that records what the routine waits for; the scheduler resumes it.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (stretched by the global time scale).
WaitAwaiter Wait(double seconds);
// Waits `seconds` of real time, whatever the time scale.
WaitAwaiter WaitRealtime(double seconds);
// Resumes on the first frame after this one at which `condition` holds.
WaitAwaiter WaitUntil(std::function<bool()> condition);
// Resumes on the next frame.
WaitAwaiter NextFrame();
// Resumes after the next fixed step.
WaitAwaiter WaitFixed();

}  // namespace engine
