// Routines: waits in scaled and real time, conditions, nesting, stopping and deterministic order.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/scene/World.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {
// Carries no behaviour of its own. The tests need it because a routine is started from a component
// and ends when that component is disabled or destroyed.
struct Host : Component {};

// Writes markedAt only after the wait, so a caller that presets it to -1 can tell a routine that
// never resumed (still negative) from one that did. The pointer must stay valid for as long as the
// routine may resume.
Routine WaitThenMark(double seconds, double* markedAt) {
    co_await Wait(seconds);
    *markedAt = Time::unscaledTime;
}

// The label is added after the wait, so the vector shows the order of resumption, not the order of
// starting.
Routine Append(std::vector<int>* order, int label, double seconds) {
    co_await Wait(seconds);
    order->push_back(label);
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner start");
    co_await Wait(0.5);
    log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
    log->push_back("outer start");
    co_await Inner(log);
    log->push_back("outer after inner");
    co_await NextFrame();
    log->push_back("outer end");
}
}  // namespace

// At half speed a scaled wait of 1 s takes 2 s of unscaled time. After 1.9 s only 0.95 scaled
// seconds have passed, so scaledAt is still -1; the next 0.2 s carries it over.
TEST(Routines, WaitStretchesWithTimeScaleAndRealtimeDoesNot) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    double scaledAt = -1, realAt = -1;
    Time::timeScale = 0.5f;
    host->StartRoutine(WaitThenMark(1.0, &scaledAt));
    // The pointer is passed as a parameter, not captured: parameters are copied into the
    // coroutine's frame, while captures would live in this temporary lambda, which is gone before
    // the routine resumes.
    host->StartRoutine([](double* at) -> Routine {
        co_await WaitRealtime(1.0);
        *at = Time::unscaledTime;
    }(&realAt));
    world.RunSeconds(1.9f);
    EXPECT_LT(scaledAt, 0.0);
    // Routines resume on frames, so the mark may be up to one frame of 1/60 s late; 1e-6 allows
    // for rounding.
    EXPECT_NEAR(realAt, 1.0, 1.0 / 60 + 1e-6);
    world.RunSeconds(0.2f);
    EXPECT_NEAR(scaledAt, 2.0, 1.0 / 60 + 1e-6);
}

TEST(Routines, WaitUntilResumesOnTheFrameItsConditionHolds) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    bool flag = false;
    int64_t resumedFrame = -1;
    host->StartRoutine([](bool* f, int64_t* at) -> Routine {
        co_await WaitUntil([f] { return *f; });
        *at = Time::frameCount;
    }(&flag, &resumedFrame));
    world.RunFrames(5);
    EXPECT_EQ(resumedFrame, -1);
    flag = true;
    // A single step must be enough once the flag is set, and the frame number noted inside the
    // routine must still be current when Step returns.
    world.Step(1.0f / 60);
    EXPECT_EQ(resumedFrame, Time::frameCount);
}

TEST(Routines, NestedRoutineRunsInsideAndReturns) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartRoutine(Outer(&log));
    // StartRoutine runs the body at once up to its first wait, through the nested routine too, so
    // both lines are there before any frame has run.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    world.RunSeconds(0.45f);
    EXPECT_EQ(log.size(), 2u);
    // Brings the total to 0.55 s: Inner ends at about 0.5 s, Outer goes on, and the frame it then
    // waits for also fits in.
    world.RunSeconds(0.1f);
    EXPECT_EQ(log,
              (std::vector<std::string>{"outer start", "inner start", "inner end", "outer after inner", "outer end"}));
}

TEST(Routines, StoppingDisablingAndDestroyingEndRoutines) {
    World world;
    GameObject* go = GameObject::Create("Host");
    auto* host = go->AddComponent<Host>();
    double a = -1, b = -1, c = -1;
    RoutineHandle handle = host->StartRoutine(WaitThenMark(0.5, &a));
    // The body has already run up to its wait; stopping the handle keeps it from being resumed.
    handle.Stop();
    world.RunSeconds(1.0f);
    EXPECT_LT(a, 0.0);

    host->StartRoutine(WaitThenMark(0.5, &b));
    host->SetEnabled(false);
    world.RunSeconds(1.0f);
    EXPECT_LT(b, 0.0);

    // The host is enabled again so that only the destruction below can end the third routine.
    host->SetEnabled(true);
    host->StartRoutine(WaitThenMark(0.5, &c));
    Destroy(go);
    world.RunSeconds(1.0f);
    EXPECT_LT(c, 0.0);
    // Ended routines must also leave the world's count, not merely stay silent.
    EXPECT_EQ(world.RunningRoutineCount(), 0u);
}

TEST(Routines, ResumptionOrderIsByWakeTimeThenStartOrder) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<int> order;
    host->StartRoutine(Append(&order, 1, 0.30));
    host->StartRoutine(Append(&order, 2, 0.10));
    host->StartRoutine(Append(&order, 3, 0.30));
    host->StartRoutine(Append(&order, 4, 0.11));  // same frame as 2, later wake time
    world.RunSeconds(1.0f);
    // Labels 1 and 3 share a wake time of 0.30, so the one started first goes first; 2 and 4 wake
    // earlier and come before both.
    EXPECT_EQ(order, (std::vector<int>{2, 4, 1, 3}));
}

TEST(Routines, WaitFixedResumesInTheFixedStep) {
    World world;
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    bool inFixed = false;
    host->StartRoutine([](bool* seen) -> Routine {
        co_await WaitFixed();
        *seen = Time::inFixedStep;
    }(&inFixed));
    // With a fixed step of 0.02 s, one frame of 1/60 s may hold no fixed step; two frames add up
    // to 0.033 s.
    world.RunFrames(2);
    EXPECT_TRUE(inFixed);
}

// Stopping one component's routines (by call, by disabling, by destroying it) leaves the routines
// of every other component running, also those started after, and those that already ended.
TEST(Routines, StoppingOneOwnerLeavesTheOthersRunning) {
    World world;
    struct Case {
        const char* name;
        std::function<void(GameObject*, Host*)> stop;
    };
    for (const Case& c : std::vector<Case>{
             {"stop all", [](GameObject*, Host* h) { h->StopAllRoutines(); }},
             {"disable", [](GameObject*, Host* h) { h->SetEnabled(false); }},
             {"deactivate", [](GameObject* o, Host*) { o->SetActive(false); }},
             {"destroy", [](GameObject* o, Host*) { Destroy(o); }},
         }) {
        GameObject* stoppedObject = GameObject::Create("Stopped");
        auto* stopped = stoppedObject->AddComponent<Host>();
        // In the destroy case the raw pointer dangles by the end of the round; the Ref reads null
        // instead.
        Ref<GameObject> stoppedRef(stoppedObject);
        auto* kept = GameObject::Create("Kept")->AddComponent<Host>();
        double stoppedAt = -1, keptAt = -1, ended = -1, keptLater = -1;
        kept->StartRoutine(WaitThenMark(0.0, &ended));  // ends on the next frame
        stopped->StartRoutine(WaitThenMark(0.5, &stoppedAt));
        RoutineHandle keptHandle = kept->StartRoutine(WaitThenMark(0.5, &keptAt));
        // Lets the zero wait finish before the stop, while both 0.5 s waits are still pending.
        world.RunFrames(2);
        c.stop(stoppedObject, stopped);
        kept->StartRoutine(WaitThenMark(0.2, &keptLater));
        EXPECT_TRUE(keptHandle.Running()) << c.name;
        world.RunSeconds(1.0f);
        EXPECT_LT(stoppedAt, 0.0) << c.name;
        EXPECT_GT(keptAt, 0.0) << c.name;
        EXPECT_GT(ended, 0.0) << c.name;
        EXPECT_GT(keptLater, 0.0) << c.name;
        EXPECT_FALSE(keptHandle.Running()) << c.name;
        EXPECT_EQ(world.RunningRoutineCount(), 0u) << c.name;
        Destroy(kept->gameObject);
        // Three of the four cases leave the object alive, so it is destroyed here. The frame after
        // that completes the destruction, as the next round uses the same world and expects its
        // routine count to reach zero again.
        if (GameObject* left = stoppedRef.Get()) Destroy(left);
        world.RunFrames(1);
    }
}
