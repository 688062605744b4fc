// What the completed equipment set gives the hero in a battle.
#pragma once

class UserAction;

class PassiveSkillManager {
public:
    // The hero's hits stagger tanker enemies too while the "powerSuit" set is worn.
    static bool ActivePowerSuitPassive();
    // The "redHero" set: on a hit, by the level's chance, the hero gets back a little HP.
    static void ActiveRedHeroPassive(UserAction& userAction);
    // Extra dodge chance of the "semiHero" set: 0.05 per level of its lowest-rated piece; 0 otherwise.
    static float ActiveSemiHeroPassive();
    // Enemy bullets do not knock the hero down while the "tactical" set is worn.
    static bool ActiveTacticalPassive();
    // Factor on the SP a normal hit gains: 1.2 to 2 by level with the "magicalFrill" set, else 1.
    static float ActiveMagicalFrillPassive();
};
