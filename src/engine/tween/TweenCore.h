// The running state behind a tween handle: timing, loops, callbacks, and the value tweens and sequences built on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a looping tween starts its next pass: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

// Which clock drives a tween: scaled game time, real time, or the fixed step.
enum class TweenClock { Scaled, Unscaled, Fixed };

namespace detail {

class TweenCore {
public:
    TweenCore();
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- Settings (set before the tween starts) ---
    float duration = 0.0f;  // one pass, without the delay
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;  // passes; -1 loops for ever
    LoopType loopType = LoopType::Restart;
    TweenClock clock = TweenClock::Scaled;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // --- State ---
    bool active = true;  // false once completed or killed
    bool completed = false;
    bool paused = false;
    bool started = false;  // the delay is over and the start values are taken
    bool nested = false;   // driven by a sequence, not by the tween system
    int64_t createdFrame = 0;
    double createdFixedTime = 0.0;

    // True when the tween has a target and that target is gone.
    bool TargetGone() const { return hasTarget && !target.Get(); }
    bool IsActive() const { return active && !TargetGone(); }
    // True once time has been counted for it (its delay or its motion).
    bool HasBegun() const { return started || delayElapsed > 0.0; }

    // Moves the tween `dt` seconds on (delay first), applying its value and callbacks.
    void Advance(double dt);
    // Ends the tween; with `complete`, its value lands on the end first and OnComplete runs.
    virtual void Kill(bool complete);
    // Kills this tween (and, for sequences, tweens inside) whose target is `object`; returns how many.
    virtual int KillTarget(const Object* object, bool complete);
    // True when this tween (or one inside it) runs on `object`.
    virtual bool UsesTarget(const Object* object) const;
    // Seconds of the whole tween from its start: delay plus every pass (infinite loops count once).
    double FullDuration() const;
    // Used by sequences: starts the tween now (taking start values) and applies it at `position`
    // seconds past its start (delay included).
    void PlaceAt(double position);
    // Used by sequences starting a new pass: the tween plays again from its start.
    virtual void Rewind();

protected:
    // Takes the start values from the target.
    virtual void Startup() {}
    // Shows pass `loopIndex` at `local` seconds into it; `final` on the very end of the tween.
    virtual void Evaluate(int loopIndex, double local, bool final) = 0;
    // Lands on the end of the tween and runs OnComplete.
    void CompleteNow();
    // Forward progress of pass `loopIndex` at `local` seconds (a yoyo pass runs backward).
    float ForwardProgress(int loopIndex, double local) const;

    double position = 0.0;  // seconds played after the delay, across passes
    double delayElapsed = 0.0;
    bool evaluating = false;
    bool completing = false;
    int pendingKill = 0;  // kill asked for during Evaluate: 1 plain, 2 complete

private:
    void EvaluateAt(double pos);
    int FinalLoop() const;
};

// A tween of one value through a getter and a setter.
template <typename T>
class PropertyTween : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endValue{};
    // Optional: the value to interpolate toward, from the start value (the end is still landed on exactly).
    std::function<T(const T& start, const T& end)> adjustEnd;

protected:
    void Startup() override {
        startValue = getter();
        wayEnd = adjustEnd ? adjustEnd(startValue, endValue) : endValue;
    }
    void Evaluate(int loopIndex, double local, bool final) override {
        float f = final ? (loopType == LoopType::Yoyo && FinalLoopIsBackward(loopIndex) ? 0.0f : 1.0f)
                        : ForwardProgress(loopIndex, local);
        if (f >= 1.0f) setter(endValue);
        else if (f <= 0.0f) setter(startValue);
        else setter(startValue + (wayEnd - startValue) * EaseValue(ease, f));
    }

private:
    static bool FinalLoopIsBackward(int loopIndex) { return loopIndex % 2 == 1; }
    T startValue{};
    T wayEnd{};
};

// A timeline of tweens and callbacks placed at times; its passes restart (yoyo is not offered).
class SequenceCore : public TweenCore {
public:
    struct Item {
        double at = 0.0;                   // start on the timeline
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        size_t order = 0;
        bool done = false;  // finished (or fired) in this pass
    };
    std::vector<Item> items;
    double lastAppendStart = 0.0;  // where Join places the next tween
    bool locked = false;           // started: no more items

    void Add(double at, std::shared_ptr<TweenCore> tween);
    void AddCallback(double at, std::function<void()> callback);
    void Kill(bool complete) override;
    int KillTarget(const Object* object, bool complete) override;
    bool UsesTarget(const Object* object) const override;
    void Rewind() override;

protected:
    void Startup() override;
    void Evaluate(int loopIndex, double local, bool final) override;

private:
    void RunTo(double local);
    void RewindItems();
    int currentLoop = 0;
};

}  // namespace detail
}  // namespace engine
