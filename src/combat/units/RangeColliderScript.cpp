// The shared hit steps of the hit sources.
#include "combat/units/RangeColliderScript.h"

#include "combat/units/AIAction.h"

void RangeColliderScript::SetUp() {}
void RangeColliderScript::FindInitComponent() {}
bool RangeColliderScript::LoadHPData(engine::GameObject* /*other*/) { return false; }
float RangeColliderScript::hitAndReduceHP() { return hp; }
void RangeColliderScript::AttackBuildingAndSetSideEffect(float /*rawDmg*/) {}
void RangeColliderScript::AttackUnitApplyUI(float /*effectiveDmg*/, float /*criticalAffi*/) {}
void RangeColliderScript::CheckDefense(engine::GameObject* /*attackerObj*/, engine::GameObject* /*receiverObj*/,
                                       float& /*hpRef*/, float& /*defenseRef*/, float& /*dmgRef*/) {}
void RangeColliderScript::MoveAfterHit(engine::GameObject* /*receiverObj*/, const glm::vec3& /*attackerVector*/,
                                       const glm::vec3& /*receiverVector*/, float /*distance*/, float /*time*/,
                                       engine::Ease /*ease*/) {}
engine::Routine RangeColliderScript::CameraAction(bool /*isCritical*/) { co_return; }
const char* RangeColliderScript::RandomHitSound() { return "hit1"; }
void RangeColliderScript::SaveReducedPopulation(int /*n*/) {}
AIAction* RangeColliderScript::ReceiverUnit() const { return nullptr; }
BattleBuilding* RangeColliderScript::ReceiverBuilding() const { return nullptr; }
void RangeColliderScript::ShowReceiverEffect(const std::string& /*effectKey*/) {}
void RangeColliderScript::ShowBuildingDmgNumber(float /*number*/) {}
