// What the unit driver asks of a unit's animation driver (the enemies' EnemyRigController, the hero's
// own later): play an attack and say how long it lasts, idle, walk, and the two flags of the loop.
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
};
