// What the hero's hits do to an enemy beyond its HP: the enemies' unit implements it, so the hero's
// hit source reaches the hit box pause, the skills' bind and poison, the absorbing boss's healing and
// the hit stun without knowing the enemies' classes.
#pragma once

class EnemyHitReceiver {
public:
    virtual ~EnemyHitReceiver() = default;
    // The hit box off for a moment after a hit.
    virtual void DisableHitbox() = 0;
    virtual void SetBind() = 0;
    virtual void SetPoison() = 0;
    virtual void RecoverHealthValue(float value) = 0;
    // The hit stun starts over (isHittingTime = 0)...
    virtual void ResetHittingTime() = 0;
    // ...and lasts `seconds` (needHittingDelay).
    virtual void SetNeedHittingDelay(float seconds) = 0;
};
