// The hero's battle actor: a unit like the enemies (stats, target, effect group, guard and parry
// flags) with its SP gauge, its hit box and the state it is in. This holds what the enemies' hits
// read and change on the hero; the hero's controls and its state machine build on it.
#pragma once

#include <string_view>

#include "combat/units/AIAction.h"
#include "engine/routine/Routine.h"

class RigController;
class UserAction;

// One state of the hero. The hit code only ever knocks the hero down.
class CharacterState {
public:
    virtual ~CharacterState() = default;
    virtual std::string_view Name() const = 0;
    virtual void Enter(UserAction& /*user*/) {}
};

// The hero knocked to the ground by a hit.
CharacterState& CharacterDownState();

inline constexpr float kBindSeconds = 5.0f;
inline constexpr float kBulletShieldSeconds = 0.5f;

class UserAction : public AIAction {
public:
    engine::Ref<engine::GameObject> directionObj;   // the direction arrow
    engine::Ref<engine::GameObject> hitboxCollider;  // child 1: inactive means the hero cannot be hit
    engine::Ref<engine::GameObject> bulletSieldObj;  // the child "bulletShield"
    RigController* rigController = nullptr;          // the hero's animation driver (same object)
    int chargingLevel = 0;        // SP level, 0 to 4
    float totalchargingTime = 0;  // the SP gauge, 0 to 4
    float needChargingTime = 1;   // SP per level
    float defenseTime = 0;        // seconds since the guard began
    bool specialSkill = false;    // an expert buff is running
    int hitCount = 0;             // knock-downs in this battle
    CharacterState* characterState = nullptr;

    // Finds the hero's parts: hit box (child 1), effect group, damage-number parent, bullet shield, rig.
    void Awake() override;

    void SetState(CharacterState& state);
    // The level from the gauge.
    void SetChargingTimeToChargingLevel();
    // After an SP gain by a parry.
    void AttackEnergyCharging();
    // The counter attack after a parry: the attacker becomes the target.
    void SetParryingAttackStat();
    // A parried bullet: the shield shows for a moment.
    engine::Routine SetBulletShieldRoutine();
    // Bound for 5 s: no moves, no actions.
    void SetBind();
    // The hit box back on with the hero's own colour.
    void ResetHitBoxCollider();

private:
    engine::Routine BindRoutine();
    engine::RoutineHandle bindRoutine;
};
