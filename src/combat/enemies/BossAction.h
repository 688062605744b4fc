// The unit behaviour of the story bosses and the hero's clones: every single engagement is a pattern
// attack. The boss draws an attack key from its pattern table, may narrow the choice by a rule of its
// own, shows the key's warning when its attack AI has one, plays the attack, waits, makes its
// follow-up move and then rests a second before it engages again.
#pragma once

#include <string>

#include "combat/enemies/EnemyAction.h"
#include "combat/units/AIPatternScript.h"
#include "engine/routine/Routine.h"

class BossAI;

// The close-attack draw of the two bosses that prefer their first key up close: from this draw (of
// 0 to 99) on, a target nearer than kBossCloseDistance gets the table's first key.
inline constexpr int kBossCloseDraw = 31;
inline constexpr float kBossCloseDistance = 2.0f;
inline constexpr float kBossLungeSeconds = 1.0f;  // the follow-up lunge and the dash
inline constexpr float kHeroFinishDash = 7.0f;     // the hero's dash after its finishing strike

class BossAction : public EnemyAction {
public:
    bool startDash = false;                    // set by the animation's "dash" event
    engine::RoutineHandle engageRoutineAction;  // the running pattern routine
    bool checkEnd = false;

    engine::Routine EngageSingle() override;
    engine::Routine EngageSinglePattern();

    // The pattern table of a boss by its unit name (and, for the two combo bosses, by the attack
    // type); null for a name that has none.
    static const AttackPatternTable* PatternTableFor(AIPatternScript& patterns, const std::string& unitName,
                                                     const std::string& attackType);
    // The boss's own narrowing of the drawn key; always a key of `table`.
    std::string RestrictAction(const std::string& originAniName, const std::string& bossName,
                               const AttackPatternTable& table, BossAI* enemyAttackAI);
    // 69 % of the time a target nearer than 2 gets the first key, otherwise one of the others.
    std::string CheckMeleeAttack(const AttackPatternTable& table);
    // The key a draw of `r` (0 to 99) and then `position` (1 to count - 1) pick at `distance`.
    static std::string CloseOrOther(const AttackPatternTable& table, int r, float distance, int position);
    void ActionMovePattern(const std::string& aniName);
    engine::Routine WaitDash(float distance);

    // The dash the current pattern waits for, if any.
    bool WaitsForDash() const { return dashWait.Running(); }

private:
    BossAI* AttackAI() const;
    void StartDashWait(float distance);
    engine::RoutineHandle dashWait;
};
