// The behaviour of every non-player unit in a battle, on top of the AI driver: the hit stun after a
// hero hit, death (count, loot roll, "mission_f", removal), obstacle avoidance while walking, the
// floating health gauge, and the status effects of the hero's skills and the bosses (bind, poison,
// hit-box pause, power buff, healing).
#pragma once

#include <glm/glm.hpp>

#include "combat/units/AIAction.h"
#include "combat/units/EnemyHitReceiver.h"
#include "engine/routine/Routine.h"

namespace engine {
class SphereCollider;
}

// Loot of a dying enemy: the chance of a drop and its visual's seconds.
inline constexpr int kLootDropPercent = 30;
inline constexpr float kLootShowSeconds = 5.0f;
inline constexpr float kEnemyRemoveSeconds = 2.5f;  // from the death step to the unit's removal
inline constexpr int kDeadEnemyLayer = 13;          // a dead enemy's layer: nothing hits it
inline constexpr int kObstacleLayer = 31;           // walls an enemy sidesteps along

class EnemyAction : public AIAction, public EnemyHitReceiver {
public:
    engine::Ref<engine::Component> userAction;  // the hero actor (child 0 of the hero's group)
    engine::RoutineHandle resetHitStatusRoutine;
    bool check = false;  // death has been handled
    engine::Ref<engine::GameObject> hPGaugeGroup, hPGaugeRed, hPGaugeWhite;
    engine::Ref<engine::GameObject> hitBoxObj;
    engine::Ref<engine::SphereCollider> hitBoxCollider;
    bool isSummon = false;  // summoned during the battle: never drops loot; set by its creator
    float isHittingTime = 0.0f;
    float needHittingDelay = 0.0f;
    bool fixDirection = false;
    glm::vec3 oldNormalVector{0.0f};
    int avoidAffi = 1;

    void Awake() override;
    void Start() override { SetUp(); }
    // The unit's first frame: the driver's set-up, the hero's group, the minimap dot, the parts, the
    // hit box shown, the obstacle routine started.
    void SetUp();
    void FindInitComponent();
    void FixedUpdate() override { EnemyTick(); }
    // Every physics step: the driver's tick, hit stun, death once, gauge facing.
    void EnemyTick();
    void FindTarget() override;
    void ResetHitStatusMethod();
    engine::Routine ObstacleDetectRoutine();

    // Status operations of the hero's skills and the bosses.
    void DisableHitbox() override;
    void SetBind() override;
    void SetPoison() override;
    void PowerBuff();
    void RecoverHealthRatio(float percent);
    void RecoverHealthValue(float value) override;
    void ResetHittingTime() override { isHittingTime = 0.0f; }
    void SetNeedHittingDelay(float seconds) override { needHittingDelay = seconds; }
    void ShowRecoverEffect();

    // The loot a death drops for two draws from 0 to 100: "" for none.
    static const char* LootForRolls(bool isSummon, bool isTutorial, int r1, int r2);

private:
    void DeathStep();
    void FaceGauge();
    engine::Routine RemoveRoutine();
    engine::Routine PoisonRoutine();
    engine::RoutineHandle obstacleRoutine;
    engine::RoutineHandle poisonRoutine;
};
