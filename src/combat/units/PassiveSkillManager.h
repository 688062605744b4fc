// What the completed equipment set gives the hero in a battle.
#pragma once

class PassiveSkillManager {
public:
    // Extra dodge chance of the "semiHero" set: 0.05 per level of its lowest-rated piece; 0 otherwise.
    static float ActiveSemiHeroPassive();
    // Enemy bullets do not knock the hero down while the "tactical" set is worn.
    static bool ActiveTacticalPassive();
};
