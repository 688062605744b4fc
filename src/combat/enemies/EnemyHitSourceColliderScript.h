// What hurts the hero or a building on the enemy side: an enemy's melee hit source and every bullet,
// laser, flame, grenade, blast and crater the attack AIs show. It filters what it touched, picks the
// damage and runs the shared hit steps with the rules that only apply to the hero: dodge, guard and
// parry, knock-back, drain, bind, one shot one kill, knock-down and the hero's defeat.
#pragma once

#include "combat/units/BattleLayers.h"
#include "combat/units/CommonAI.h"
#include "combat/units/RangeColliderScript.h"
#include "engine/routine/Routine.h"

namespace engine {
class PhysicsWorld;
}
class UserAction;

// The enemies' attacks meet neither each other, the enemies (alive or dead), the hero's body nor the
// pickups.
void IgnoreEnemyAttackContacts(engine::PhysicsWorld& physics);

class EnemyHitSourceColliderScript : public RangeColliderScript, public FixedDamageSource {
public:
    bool isBullet = false;      // a projectile
    bool isConsume = false;     // drain: the attacker heals by the damage dealt
    bool isBindAttack = false;  // the hit binds the hero
    float constDmg = 0.0f;      // fixed damage; 0 takes the attacker's power
    engine::Ref<UserAction> m_userAction;  // the hero hit last

    void Start() override { SetUp(); }
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void SetConstDmg(float value) override { constDmg = value; }

    // One hit on the touched object, with `dmg` already set.
    void HitProcess(engine::GameObject* other);
    bool DodgeUser();
    void CheckDefense(engine::GameObject* attackerObj, engine::GameObject* receiverObj, float& hpRef,
                      float& defenseRef, float& dmgRef) override;
    void CheckSpecialAttack();
    void CheckSetDownState();
    void AttackUnitApplyUI(float effectiveDmg, float criticalAffi) override;
    void FinishUser();
    void SetColliderDefenseAction();

    // 0.2 s after the hero's fall its effects hide; runs on the battle state, so it outlives a bullet.
    static engine::Routine CancelEffect(engine::Ref<engine::GameObject> hero);

private:
    // The filter of both entry paths; the receiver set, or false to ignore the touch.
    bool AcceptTouch(engine::Collider* other);
    float AttackerPower() const;
    bool spent = false;    // a projectile that has hit since it was shown
    bool parried = false;  // the current hit was parried (settled before the hit step)
};
