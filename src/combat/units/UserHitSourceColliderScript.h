// The hero's hit source: the collider of the hero's attacks (and of its skill projectiles) that hurts
// enemies and battle-map buildings. It decides when a touch is a hit and its raw damage, and what
// follows: the guarding boss's counter, the enemy's attack cut off, knock-back and stagger, the
// finishing throw, the skills' side effects, the absorbing boss, the camera punch and the SP gain.
#pragma once

#include <array>

#include "combat/units/RangeColliderScript.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"

class AIAction;
class EnemyHitReceiver;
class UserAction;

// Hits on this layer (the enemies' own attacks) are not hits on the enemy.
inline constexpr int kIgnoredHitLayer = 25;
inline constexpr float kSpPerHit = 0.075f;

class UserHitSourceColliderScript : public RangeColliderScript {
public:
    AIAction* enemyAction = nullptr;             // the enemy of the current hit; null for a building
    EnemyHitReceiver* enemyReceiver = nullptr;   // the same enemy's hit answers
    engine::Ref<UserAction> userAction;          // the hero: the UserAction of `attacker`
    bool isBullet = false;                       // a projectile: its hits give no SP
    int totalHitEnemy = 0;                       // enemies the current oneShotOneKill cast has killed
    std::array<int, 5> energyStealAffi{1, 2, 3, 4, 5};
    std::array<int, 5> oneShotOneKillAffi{1, 1, 2, 2, 3};
    // A skill projectile carries the factors it was shot with, so its hits do not depend on what the
    // hero does while it flies (and never change the hero's own).
    bool ownFactors = false;
    float ownDmgAffi = 1.0f;
    float ownCriticalAffi = 1.0f;

    void Start() override { SetUp(); }
    void SetUp();
    void FindInitComponent();
    void OnTriggerEnter(engine::Collider* other) override;

    void HitProcess(engine::GameObject* other);
    void AttackBuildingAndSetSideEffect(float rawDmg) override;
    void AttackUnitApplyUI(float effectiveDmg, float criticalAffi) override;
    void CheckDefense(engine::GameObject* attackerObj, engine::GameObject* receiverObj, float& hpRef,
                      float& defenseRef, float& dmgRef) override;
    void DiableReceiverHitSource();
    void FinishEnemy();
    void KnockBackEnemy(engine::GameObject* attackerObj, engine::GameObject* receiverObj);
    void SideEffectEnemyAttack(bool isCritical);
    void SkillSideEffect();
    void EnergyStealEffect();
    bool IsTanker() const;
    void StopEnemyEngageRoutine();

private:
    engine::Routine ThrowBack(engine::Ref<engine::GameObject> thrown);
    UserAction* Hero() const;
    float CriticalAffi(const UserAction* hero) const;
};
