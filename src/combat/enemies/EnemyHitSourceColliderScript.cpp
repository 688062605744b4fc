// The enemies' hit rules on the hero and on buildings.
#include "combat/enemies/EnemyHitSourceColliderScript.h"

#include "combat/enemies/EnemyAction.h"
#include "combat/units/UserAction.h"
#include "engine/physics/PhysicsWorld.h"

void IgnoreEnemyAttackContacts(engine::PhysicsWorld& physics) {
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kEnemyAttackLayer);
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kEnemyUnitLayer);
    physics.IgnoreLayerCollision(kEnemyAttackLayer, kDeadEnemyLayer);
}

void EnemyHitSourceColliderScript::OnTriggerEnter(engine::Collider* /*other*/) {}
void EnemyHitSourceColliderScript::OnCollisionEnter(const engine::Collision& /*collision*/) {}
void EnemyHitSourceColliderScript::HitProcess(engine::GameObject* /*other*/) {}
bool EnemyHitSourceColliderScript::DodgeUser() { return false; }
void EnemyHitSourceColliderScript::CheckDefense(engine::GameObject* /*attackerObj*/, engine::GameObject* /*receiverObj*/,
                                                float& /*hpRef*/, float& /*defenseRef*/, float& /*dmgRef*/) {}
void EnemyHitSourceColliderScript::CheckSpecialAttack() {}
void EnemyHitSourceColliderScript::CheckSetDownState() {}
void EnemyHitSourceColliderScript::AttackUnitApplyUI(float /*effectiveDmg*/, float /*criticalAffi*/) {}
void EnemyHitSourceColliderScript::FinishUser() {}
void EnemyHitSourceColliderScript::SetColliderDefenseAction() {}
bool EnemyHitSourceColliderScript::AcceptTouch(engine::Collider* /*other*/) { return false; }
float EnemyHitSourceColliderScript::AttackerPower() const { return 0.0f; }
engine::Routine EnemyHitSourceColliderScript::CancelEffect() { co_return; }
