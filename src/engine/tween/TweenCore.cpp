// The running state behind a tween handle: timing, loops, callbacks, and sequences.
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine::detail {
namespace {
// Runs tweens from two entries: Advance adds a time step, and PlaceAt sets an absolute time for a
// tween inside a sequence. Both wait out the delay, call Startup once and go on to EvaluateAt,
// which picks the pass, has Evaluate write the value and then runs the callbacks. The state flags
// let setters and callbacks end the tween from inside its own step. A sequence is itself such a
// tween, whose Evaluate places its items, so sequences can be nested.
constexpr double kTimeEpsilon = 1e-6;     // float frame steps summed in double may fall a hair short
constexpr int kMaxPassesPerStep = 10000;  // a very short looping sequence in a long frame
}  // namespace

TweenCore::TweenCore() : createdFrame(Time::frameCount), createdFixedTime(Time::fixedTime) {}

void TweenCore::Advance(double dt) {
    if (!active || paused) return;
    if (TargetGone()) {
        active = false;
        return;
    }
    if (!started) {
        delayElapsed += dt;
        if (delayElapsed + kTimeEpsilon < delay) return;
        // Time past the delay goes into the first pass: with a delay of 0.5 and steps of 0.3, the
        // second step starts the tween 0.1 seconds in.
        dt = std::max(0.0, delayElapsed - delay);
        started = true;
        // Runs after the delay, so the start value is the one found at that moment.
        Startup();
    }
    position += dt;
    EvaluateAt(position);
}

void TweenCore::PlaceAt(double at) {
    if (!active) return;
    if (TargetGone()) {
        active = false;
        return;
    }
    if (at + kTimeEpsilon < delay) return;
    if (!started) {
        started = true;
        Startup();
    }
    // Set from the timeline and not summed, so rounding errors do not build up over the steps.
    position = std::max(0.0, at - delay);
    EvaluateAt(position);
}

// The index matters for Yoyo, where odd passes run backward: two loops end on pass 1, back at the
// start value.
int TweenCore::FinalLoop() const {
    if (loops >= 1) return loops - 1;
    if (duration <= 0.0f) return 0;
    return static_cast<int>(std::floor(position / duration));
}

float TweenCore::ForwardProgress(int loopIndex, double local) const {
    float f = duration > 0.0f ? static_cast<float>(local / duration) : 1.0f;
    f = std::clamp(f, 0.0f, 1.0f);
    bool backward = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    return backward ? 1.0f - f : f;
}

void TweenCore::EvaluateAt(double pos) {
    double pass = duration;
    // A pass of no length ends at once, even when endless, which also keeps the division below
    // away from zero.
    bool ends = pass <= 0.0 || (loops >= 0 && pos + kTimeEpsilon >= pass * std::max(loops, 1));
    // While this is set, a completing Kill from a setter is put off until Evaluate has returned.
    evaluating = true;
    if (ends) {
        Evaluate(FinalLoop(), pass, true);
    } else {
        int loop = static_cast<int>(std::floor(pos / pass));
        Evaluate(loop, pos - loop * pass, false);
    }
    evaluating = false;
    if (pendingKill != 0) {
        bool complete = pendingKill == 2;
        pendingKill = 0;
        if (complete && active) CompleteNow();
        else active = false;
        return;
    }
    if (!active) return;
    if (onUpdate) onUpdate();
    // Tested again because onUpdate may have killed the tween. The flags change before onComplete
    // runs, so a Kill from that callback does nothing.
    if (ends && active) {
        completed = true;
        active = false;
        if (onComplete) onComplete();
    }
}

void TweenCore::CompleteNow() {
    if (!active) return;
    if (TargetGone()) {
        active = false;
        return;
    }
    // A tween completed during its delay still needs its start state before the end can be
    // evaluated.
    if (!started) {
        started = true;
        Startup();
    }
    // Makes a further completing Kill from inside Evaluate return instead of starting over.
    completing = true;
    evaluating = true;
    Evaluate(FinalLoop(), duration, true);
    evaluating = false;
    completing = false;
    pendingKill = 0;
    if (!active) return;
    completed = true;
    active = false;
    if (onComplete) onComplete();
}

// A plain kill takes effect at once, even in the middle of a step, and runs no callback.
void TweenCore::Kill(bool complete) {
    if (!active) return;
    if (!complete) {
        active = false;
        return;
    }
    if (completing) return;  // already running to its end
    if (evaluating) {
        pendingKill = 2;
        return;
    }
    CompleteNow();
}

int TweenCore::KillTarget(const Object* object, bool complete) {
    if (!active || !hasTarget || target.Get() != object) return 0;
    Kill(complete);
    return 1;
}

bool TweenCore::UsesTarget(const Object* object) const { return IsActive() && hasTarget && target.Get() == object; }

double TweenCore::FullDuration() const {
    // With a delay of 0.5, a duration of 1 and 3 loops this gives 3.5.
    return static_cast<double>(delay) + static_cast<double>(duration) * std::max(loops, 1);
}

void TweenCore::Rewind() {
    // Revives a completed tween but not a killed one. `started` stays set, so a replay in the next
    // pass uses the first start value again.
    if (completed) {
        completed = false;
        active = true;
    }
    position = 0.0;
}

// --- Sequences ---

void SequenceCore::Add(double at, std::shared_ptr<TweenCore> tween) {
    if (!tween || tween.get() == this) return;
    if (locked) {
        // Played on its own it would run at the wrong time: it is stopped instead.
        Log::Warning("이미 시작된 시퀀스에는 트윈을 더할 수 없어 그 트윈은 실행하지 않습니다");
        if (!tween->nested) tween->Kill(false);
        return;
    }
    if (tween->nested) {
        Log::Warning("이미 다른 시퀀스에 들어 있는 트윈입니다");
        return;
    }
    if (tween->HasBegun() || !tween->active) {
        Log::Warning("이미 재생 중이거나 끝난 트윈은 시퀀스에 넣을 수 없습니다");
        return;
    }
    tween->nested = true;
    if (tween->loops < 0) tween->loops = 1;  // a timeline cannot hold an endless pass
    // Measured once, so delay, loops and duration have to be set before the tween is added.
    double length = tween->FullDuration();
    items.push_back({at, std::move(tween), {}, items.size(), false});
    duration = std::max(duration, static_cast<float>(at + length));
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    if (locked) {
        Log::Warning("이미 시작된 시퀀스에는 콜백을 더할 수 없습니다");
        return;
    }
    if (!callback) return;
    items.push_back({at, nullptr, std::move(callback), items.size(), false});
    duration = std::max(duration, static_cast<float>(at));
}

void SequenceCore::Startup() {
    // Closes the timeline before sorting, since a later addition would break the order RunTo
    // depends on.
    locked = true;
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
}

void SequenceCore::Evaluate(int loopIndex, double local, bool final) {
    // Passes skipped by a long step are played out one by one, so their callbacks still run. Going
    // from pass 0 to pass 2 runs two full passes, rewinding after each, and then part of the
    // third.
    for (int guard = 0; currentLoop < loopIndex && active && guard < kMaxPassesPerStep; ++guard) {
        RunTo(duration);
        if (!active) return;
        ++currentLoop;
        RewindItems();
    }
    currentLoop = loopIndex;
    RunTo(final ? duration : local);
    if (final && active)
        for (auto& item : items)
            if (item.tween && item.tween->active) item.tween->Kill(true);  // lands any float shortfall
}

void SequenceCore::RunTo(double local) {
    for (size_t i = 0; i < items.size(); ++i) {
        // A callback or setter may have ended the sequence, and the items after it must not run
        // then.
        if (!active || pendingKill != 0) return;
        Item& item = items[i];
        if (local + kTimeEpsilon < item.at) break;  // sorted by start: nothing later has begun
        if (item.done) continue;
        if (item.callback) {
            // Marked before the call, so that the callback cannot be run twice if it leads back
            // here.
            item.done = true;
            auto callback = item.callback;  // the callback may touch this sequence
            callback();
            continue;
        }
        item.tween->PlaceAt(local - item.at);
        if (!item.tween->active) item.done = true;
    }
}

void SequenceCore::Rewind() {
    TweenCore::Rewind();
    currentLoop = 0;
    // Reaches the items of nested sequences too, as each item's Rewind is virtual in effect
    // through its own core.
    RewindItems();
}

void SequenceCore::RewindItems() {
    for (auto& item : items) {
        item.done = false;
        if (item.tween) item.tween->Rewind();
    }
}

void SequenceCore::Kill(bool complete) {
    if (!active) return;
    TweenCore::Kill(complete);
    // Still active when the kill was put off during a step; the items are then left for that step
    // to finish.
    if (!active)
        for (auto& item : items)
            if (item.tween) item.tween->Kill(false);
}

int SequenceCore::KillTarget(const Object* object, bool complete) {
    if (!active) return 0;
    if (hasTarget && target.Get() == object) {
        Kill(complete);
        return 1;
    }
    // Without a match on the sequence itself, just the matching items end, and the rest of the
    // timeline plays on at the same length.
    int killed = 0;
    for (auto& item : items)
        if (item.tween) killed += item.tween->KillTarget(object, complete);
    return killed;
}

bool SequenceCore::UsesTarget(const Object* object) const {
    if (!IsActive()) return false;
    if (hasTarget && target.Get() == object) return true;
    for (const auto& item : items)
        if (item.tween && item.tween->UsesTarget(object)) return true;
    return false;
}

}  // namespace engine::detail
