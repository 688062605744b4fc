// What the completed equipment set gives the hero in a battle.
#pragma once

class UserAction;

// The passive of the set in HeroStats::Instance()->setSkill, at the level of its lowest-rated piece
// (minSetRating). The hits ask it directly; it keeps no state of its own.
class PassiveSkillManager {
public:
    // The hero's hits stagger tanker enemies too while the "powerSuit" set is worn.
    static bool ActivePowerSuitPassive();
    // The "redHero" set: on a hit, by the level's chance (5 % a level), the hero gets back its heal
    // (1, 1, 2, 2, 2 HP), held within its full HP; the HUD's gauge and the "heal" effect show it.
    static void ActiveRedHeroPassive(UserAction& userAction);
    // Extra dodge chance of the "semiHero" set: 0.05 per level of its lowest-rated piece; 0 otherwise.
    static float ActiveSemiHeroPassive();
    // Enemy bullets do not knock the hero down while the "tactical" set is worn.
    static bool ActiveTacticalPassive();
    // Factor on the SP a normal hit gains: 1.2 to 2 by level with the "magicalFrill" set, else 1.
    static float ActiveMagicalFrillPassive();
    // The value of level minSetRating (1 to 5); `noLevel` for any other rating.
    static float ReturnBySkillLevel(float noLevel, float level1, float level2, float level3, float level4,
                                    float level5);
};
