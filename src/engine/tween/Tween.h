// Tween handles: a value moving to a target over time with an ease, loops and callbacks; sequences of them.
#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// A handle to one tween. Setters chain: `DOMove(obj, to, 1).SetEase(Ease::OutQuint).OnComplete(f);`.
// A tween starts by itself on the frame after it is made and runs in scaled game time unless told
// otherwise. A handle stays safe to use after the tween ended (it then reads as inactive).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Plays `count` passes (-1: for ever), each from the start again or back the way it came.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // True: runs in real time, whatever the global time scale.
    Tween& SetUpdate(bool unscaled);
    // Runs in the fixed step (game time) instead of once per frame.
    Tween& SetFixed(bool fixed = true);
    // Ties the tween to an object: it ends silently once the object is destroyed, and Kill by target finds it.
    Tween& SetTarget(Ref<Object> target);
    Tween& OnComplete(std::function<void()> callback);
    // Called after every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);

    // Ends the tween; with `complete` its value lands on the end first and OnComplete runs.
    void Kill(bool complete = false);
    void Pause();
    void Play();

    // Not yet completed nor killed (and its target, if any, still exists).
    bool IsActive() const { return core && core->IsActive(); }
    // Active and not paused.
    bool IsPlaying() const { return IsActive() && !core->paused; }
    bool IsComplete() const { return core && core->completed; }
    // Seconds of one pass, without the delay.
    float Duration() const { return core ? core->duration : 0.0f; }

    // Awaitable in a routine: resumes on the frame after the tween completed or was killed.
    WaitAwaiter WaitForCompletion() const;
    WaitAwaiter operator co_await() const { return WaitForCompletion(); }

    bool Valid() const { return static_cast<bool>(core); }
    const std::shared_ptr<detail::TweenCore>& Core() const { return core; }

protected:
    std::shared_ptr<detail::TweenCore> core;
};

// A timeline of tweens, pauses and callbacks that plays as one tween. Items are added before it
// starts (in the frame it is made); a tween placed in a sequence is driven by it alone.
class Sequence : public Tween {
public:
    // A new empty sequence, registered to start on the next frame.
    static Sequence Create();

    // Places `tween` at the current end of the timeline.
    Sequence& Append(const Tween& tween);
    // Places `tween` where the last appended tween starts, so both run together.
    Sequence& Join(const Tween& tween);
    // Places `tween` at `time` seconds into the timeline.
    Sequence& Insert(float time, const Tween& tween);
    // Extends the timeline by a pause.
    Sequence& AppendInterval(float seconds);
    // Calls `callback` at the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);
    detail::SequenceCore* Seq() const;
};

namespace detail {
// Hands a new tween to the world's tween system (logs when no world runs).
void RegisterTween(const std::shared_ptr<TweenCore>& core);
bool HasTarget(const Ref<Object>& target);
}  // namespace detail

// A tween of any value (float, glm::vec2/3/4) from its current value, read by `getter` when the
// tween starts, to `endValue`, written by `setter`. `target` may be null; when given, the tween
// ends with it.
template <typename T>
Tween TweenTo(Ref<Object> target, std::function<T()> getter, std::function<void(const T&)> setter, const T& endValue,
              float duration) {
    auto core = std::make_shared<detail::PropertyTween<T>>();
    if (!getter || !setter) {
        core->active = false;
        return Tween(core);
    }
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = endValue;
    core->duration = duration > 0.0f ? duration : 0.0f;  // also turns NaN into 0
    core->target = target;
    core->hasTarget = detail::HasTarget(target);
    detail::RegisterTween(core);
    return Tween(core);
}

// Ready-made forms for components that pass their own getter and setter: a canvas group's or an
// image's alpha, a light's intensity, a camera's field of view.
Tween TweenFloat(Ref<Object> target, std::function<float()> getter, std::function<void(const float&)> setter,
                 float endValue, float duration);
Tween DOFade(Ref<Object> target, std::function<float()> getAlpha, std::function<void(const float&)> setAlpha,
             float endAlpha, float duration);
// Colour as (r, g, b, a) in 0..1.
Tween DOColor(Ref<Object> target, std::function<glm::vec4()> getColor, std::function<void(const glm::vec4&)> setColor,
              const glm::vec4& endColor, float duration);
// Shakes a vector value around where it was: `vibrato` shakes per second, each one's direction turned
// from the last by up to `randomness` degrees, smaller toward the end when `fadeOut`; lands back on the
// start value. Cosmetic randomness.
Tween DOShake(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
              float duration, const glm::vec3& strength, int vibrato = 10, float randomness = 90.0f,
              bool fadeOut = true);

}  // namespace engine
