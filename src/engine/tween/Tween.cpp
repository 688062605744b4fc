// Tween handles, sequences and the ready-made value tweens.
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace detail {

// Handles here keep no state beyond a pointer to a shared core: the setters write into that core
// and do nothing on an empty handle. A new core is filled in first and then handed to the current
// TweenSystem by RegisterTween; without a system it is marked inactive, so the returned handle can
// still be used but nothing runs. A Sequence places other cores on a timeline whose growing
// duration marks where the next appended item goes. A shake draws its random points once at its
// start and then moves along them.
void RegisterTween(const std::shared_ptr<TweenCore>& core) {
    if (TweenSystem* system = TweenSystem::Current()) {
        system->Add(core);
        return;
    }
    Log::Error("월드가 없어 트윈을 실행할 수 없습니다");
    core->active = false;
}

// Looks at the slot instead of resolving the object. The result is stored as a flag, which keeps
// tweens without a target out of the searches by target.
bool HasTarget(const Ref<Object>& target) { return target.RawSlot() != UINT32_MAX; }

namespace {

// A shake around the start value: random points, joined by straight lines, ending on the start.
class ShakeTween : public TweenCore {
public:
    std::function<glm::vec3()> getter;
    std::function<void(const glm::vec3&)> setter;
    glm::vec3 strength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;

protected:
    void Startup() override {
        origin = getter();
        // At least 2, so that there is a random point between the two zero ends. With a vibrato of
        // 10 over 0.5 seconds the count is 5, which gives six offsets: zero, four random points,
        // zero.
        int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
        offsets.assign(1, glm::vec3(0.0f));
        Random& random = Random::Cosmetic();
        float angle = random.Range(0.0f, 360.0f);
        float spread = std::clamp(randomness, 0.0f, 180.0f);
        for (int i = 1; i < count; ++i) {
            // Shrinks evenly toward the end: with a count of 5 the points get 0.8, 0.6, 0.4 and
            // 0.2 of the strength.
            float fade = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
            float radians = angle * std::numbers::pi_v<float> / 180.0f;
            glm::vec3 direction(std::cos(radians), std::sin(radians), random.Range(-1.0f, 1.0f));
            // Multiplied per component, so an axis with zero strength stays still.
            offsets.push_back(strength * direction * fade);
            // The half turn throws the next point to the far side of the start. A spread of 90
            // makes the turn 90 to 270 degrees, and a spread of 0 keeps x and y swinging along one
            // line.
            angle += 180.0f + random.Range(-spread, spread);
        }
        offsets.push_back(glm::vec3(0.0f));
    }
    void Evaluate(int loopIndex, double local, bool final) override {
        float f = final ? 1.0f : EaseValue(ease, ForwardProgress(loopIndex, local));
        // Both ends write the origin itself, so no rounding error is left behind in the value.
        if (f <= 0.0f || f >= 1.0f || offsets.size() < 2) {
            setter(origin);
            return;
        }
        float scaled = f * static_cast<float>(offsets.size() - 1);
        // Keeps `index + 1` inside the list. With six offsets and f = 0.5, `scaled` is 2.5, so the
        // value lies halfway between offsets 2 and 3.
        size_t index = std::min(static_cast<size_t>(scaled), offsets.size() - 2);
        float within = scaled - static_cast<float>(index);
        setter(origin + offsets[index] + (offsets[index + 1] - offsets[index]) * within);
    }

private:
    glm::vec3 origin{0.0f};
    std::vector<glm::vec3> offsets;
};

}  // namespace
}  // namespace detail

// --- Tween ---

Tween& Tween::SetEase(Ease ease) {
    if (core) core->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // The comparison also turns NaN into 0.
    if (core) core->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (core) {
        // Any negative count means endless, and 0 counts as one pass.
        core->loops = count < 0 ? -1 : std::max(count, 1);
        // A tween inside a sequence needs a finite length, so endless becomes a single pass.
        if (core->nested && core->loops < 0) core->loops = 1;
        core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
    if (core) core->clock = unscaled ? TweenClock::Unscaled : TweenClock::Scaled;
    return *this;
}
// Shares one clock field with SetUpdate, so the later call wins: SetUpdate(false) after SetFixed()
// puts the tween back on scaled time.
Tween& Tween::SetFixed(bool fixed) {
    if (core) core->clock = fixed ? TweenClock::Fixed : TweenClock::Scaled;
    return *this;
}
Tween& Tween::SetTarget(Ref<Object> target) {
    if (core) {
        core->target = target;
        // Worked out again with each new target, so an empty ref unties the tween.
        core->hasTarget = detail::HasTarget(target);
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core) core->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core) core->onUpdate = std::move(callback);
    return *this;
}
void Tween::Kill(bool complete) {
    if (core) core->Kill(complete);
}
void Tween::Pause() {
    if (core) core->paused = true;
}
void Tween::Play() {
    if (core) core->paused = false;
}

WaitAwaiter Tween::WaitForCompletion() const {
    // Captures the core and not the handle, so the wait outlives the handle. An empty handle
    // counts as finished, while a paused tween keeps the routine waiting.
    std::shared_ptr<detail::TweenCore> watched = core;
    return WaitUntil([watched] { return !watched || !watched->IsActive(); });
}

// --- Sequence ---

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> sequenceCore) : Tween(std::move(sequenceCore)) {}

Sequence Sequence::Create() {
    auto sequenceCore = std::make_shared<detail::SequenceCore>();
    sequenceCore->ease = Ease::Linear;  // a timeline runs evenly; its tweens ease themselves
    detail::RegisterTween(sequenceCore);
    return Sequence(sequenceCore);
}

// The unchecked cast relies on the constructor, which accepts nothing but a SequenceCore.
detail::SequenceCore* Sequence::Seq() const { return static_cast<detail::SequenceCore*>(core.get()); }

Sequence& Sequence::Append(const Tween& tween) {
    if (auto* s = Seq()) {
        // Read before Add, which extends the duration. After appending 1 and 2 second tweens, Join
        // places a third at 1; if that one lasts 3 seconds, the next Append goes at 4.
        double at = s->duration;
        s->lastAppendStart = at;
        s->Add(at, tween.Core());
    }
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    if (auto* s = Seq()) s->Add(s->lastAppendStart, tween.Core());
    return *this;
}
Sequence& Sequence::Insert(float time, const Tween& tween) {
    if (auto* s = Seq()) s->Add(std::max(time, 0.0f), tween.Core());
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Seq(); s && seconds > 0.0f) {
        if (s->locked) Log::Warning("이미 시작된 시퀀스에는 간격을 더할 수 없습니다");
        else s->duration += seconds;
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Leaves lastAppendStart alone, so a Join after the callback still starts with the last
    // appended tween.
    if (auto* s = Seq()) s->AddCallback(s->duration, std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (auto* s = Seq()) s->AddCallback(std::max(time, 0.0f), std::move(callback));
    return *this;
}

// --- Ready-made value tweens ---

Tween TweenFloat(Ref<Object> target, std::function<float()> getter, std::function<void(const float&)> setter,
                 float endValue, float duration) {
    return TweenTo<float>(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween DOFade(Ref<Object> target, std::function<float()> getAlpha, std::function<void(const float&)> setAlpha,
             float endAlpha, float duration) {
    // Alpha is passed on as given, without clamping.
    return TweenTo<float>(target, std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Tween DOColor(Ref<Object> target, std::function<glm::vec4()> getColor, std::function<void(const glm::vec4&)> setColor,
              const glm::vec4& endColor, float duration) {
    return TweenTo<glm::vec4>(target, std::move(getColor), std::move(setColor), endColor, duration);
}

Tween DOShake(Ref<Object> target, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
              float duration, const glm::vec3& strength, int vibrato, float randomness, bool fadeOut) {
    auto core = std::make_shared<detail::ShakeTween>();
    if (!getter || !setter) {
        // Returned without being registered, so the missing functions are never called.
        core->active = false;
        return Tween(core);
    }
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->duration = duration > 0.0f ? duration : 0.0f;
    core->strength = strength;
    core->vibrato = std::max(vibrato, 0);
    core->randomness = randomness;
    core->fadeOut = fadeOut;
    // Keeps the shakes evenly spaced in time; the default ease would bunch them toward the start.
    core->ease = Ease::Linear;
    core->target = target;
    core->hasTarget = detail::HasTarget(target);
    detail::RegisterTween(core);
    return Tween(core);
}

}  // namespace engine
