// What the unit driver asks of a unit's animation driver (the enemies' EnemyRigController): play an
// attack and say how long it lasts, idle, walk, the two flags of the loop, and the answers of the
// figure to the hero's hits (counter, blink, stagger, death).
#pragma once

#include <string>

class RigDriver {
public:
    virtual ~RigDriver() = default;
    bool isPlayed = false;  // the looping idle or run (or the death) plays and must not restart
    bool isIdle = false;    // idle is the current animation

    // Plays an attack animation on the body track and returns its length in seconds.
    virtual float AttackAnimation(const std::string& aniName, bool isRepeat) = 0;
    virtual void IdleAnimation() = 0;
    virtual void MoveAnimation() = 0;

    // A guarding unit answers a hit with its counter pose.
    virtual void CounterAnimation() {}
    // The flash of a hit on the colour track.
    virtual void HitBlinkEffect() {}
    // The stagger of a hit: the unit's attack stops and it plays "hit".
    virtual void HitAnimation() {}
    // The unit falls.
    virtual void FinishAnimation() {}
};
