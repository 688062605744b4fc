// The tween system: drives every running tween from the world's loop and finds tweens by target.
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

// Keeps the list of tweens, moves them on from the world's frame update and fixed step, and kills
// or queries them by target. Both steps share one tick, which advances the tweens on its clock and
// then sweeps out the ended ones. The static calls reach the list through the running world,
// adding the system when it is missing. Between sweeps the list can still hold ended or nested
// tweens, so an entry is not proof of a running tween.
TweenSystem* TweenSystem::Current() {
    World* world = World::Current();
    if (!world) return nullptr;
    if (auto* system = world->GetSubsystem<TweenSystem>()) return system;
    return world->AddSubsystem<TweenSystem>();
}

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (tween) tweens.push_back(std::move(tween));
}

void TweenSystem::Update() { Tick(false); }
void TweenSystem::FixedStep() { Tick(true); }

void TweenSystem::Tick(bool fixedPhase) {
    // Callbacks may make new tweens (appended, they wait for the next step) or kill any tween.
    size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // Holding a copy keeps the tween alive while its callbacks run, since an Add from one of
        // them can reallocate the list.
        std::shared_ptr<detail::TweenCore> tween = tweens[i];
        if (!tween->active || tween->nested) continue;
        bool fixed = tween->clock == TweenClock::Fixed;
        if (fixed != fixedPhase) continue;
        double dt;
        if (fixed) {
            // A tween made at fixed time 0.04 is skipped while the clock reads 0.04 and first
            // moves once it reads more.
            if (tween->createdFixedTime >= Time::fixedTime) continue;
            dt = Time::fixedDeltaTime;
        } else {
            if (tween->createdFrame >= Time::frameCount) continue;
            dt = tween->clock == TweenClock::Unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
        }
        tween->Advance(dt);
    }
    // Removal waits until the loop is over so its indices stay valid, and remove_if keeps the rest
    // in creation order.
    tweens.erase(std::remove_if(tweens.begin(), tweens.end(),
                                [](const auto& t) { return !t->active || t->nested || t->TargetGone(); }),
                 tweens.end());
}

int TweenSystem::Kill(const Object* target, bool complete) {
    TweenSystem* system = Current();
    if (!system || !target) return 0;
    int killed = 0;
    // Completing one tween may start others; go over a copy.
    std::vector<std::shared_ptr<detail::TweenCore>> snapshot = system->tweens;
    // Nested tweens are reached through their sequence's KillTarget, so visiting them here could
    // count them twice.
    for (auto& tween : snapshot)
        if (!tween->nested) killed += tween->KillTarget(target, complete);
    return killed;
}

int TweenSystem::KillAll(bool complete) {
    TweenSystem* system = Current();
    if (!system) return 0;
    int killed = 0;
    std::vector<std::shared_ptr<detail::TweenCore>> snapshot = system->tweens;
    // The active test comes at each tween's turn, so one ended by an earlier tween's callback is
    // not counted.
    for (auto& tween : snapshot)
        if (!tween->nested && tween->active) {
            tween->Kill(complete);
            ++killed;
        }
    return killed;
}

bool TweenSystem::IsTweening(const Object* target) {
    TweenSystem* system = Current();
    if (!system || !target) return false;
    return std::any_of(system->tweens.begin(), system->tweens.end(),
                       [target](const auto& t) { return !t->nested && t->UsesTarget(target); });
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return !t->nested && t->IsActive(); }));
}

}  // namespace engine
