// The tween system: drives every running tween from the world's loop and finds tweens by target.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Scaled and real-time tweens move once a frame after the updates and routines; fixed-step tweens
// move in each fixed step. Tweens move in the order they were made, so of two tweens on one value
// the later one's value stands each frame. A tween never moves in the frame (or fixed step) it was made.
class TweenSystem : public Subsystem {
public:
    // The tween system of the running world (made and added to it when missing); null without a world.
    static TweenSystem* Current();

    void Add(std::shared_ptr<detail::TweenCore> tween);
    void Update() override;
    void FixedStep() override;

    // Kills every tween on `target` (and tweens on it inside sequences); returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    // Running top-level tweens (sequences count once).
    size_t ActiveCount() const;

private:
    void Tick(bool fixedPhase);
    std::vector<std::shared_ptr<detail::TweenCore>> tweens;  // in the order they were made
};

}  // namespace engine
