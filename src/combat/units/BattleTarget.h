// What an enemy may walk to and fight: the hero, or a building of the battle map. Units and the
// battle map's buildings carry a component that also derives from this; a plain object without one
// counts as a target that is still standing.
#pragma once

namespace engine {
class GameObject;
}

class BattleTarget {
public:
    virtual ~BattleTarget() = default;
    // Hit points left; at 0 or below the target is down and no longer worth a combo.
    virtual float TargetHealth() const = 0;
};

// Hit points of the target object: its BattleTarget's, or 1 for an object without one (alive).
// A missing object has none left (0).
float TargetHealthOf(const engine::GameObject* target);
