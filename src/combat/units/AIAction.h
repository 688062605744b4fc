// The shared driver of battle units: finds and faces a target, walks enemies toward it, decides when
// and how an enemy engages (a chain of melee attacks, or one attack handed to its attack AI), keeps
// the flat art turned toward the camera, moves the minimap dot and pops the damage numbers.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "combat/units/UnitAction.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class Rigidbody;
class SphereCollider;
}  // namespace engine
class AIPatternScript;
class BattleFlowView;
class CommonAI;
class RigDriver;

// Engage distances of the driver.
inline constexpr float kMeleeEngageRange = 1.5f;      // close fight, and the hero taken as target
inline constexpr float kRangeEngageRange = 5.0f;      // farthest shot of a ranged unit
inline constexpr float kShadowRunnerEngageRange = 5.0f;

// The move after an attack: tweens `unit` to `destination` in the fixed step, cut short where the ray
// from `here` along `direction` meets a wall (layers 30 and 31) within `distance`.
void MoveStoppedByWalls(engine::GameObject* unit, const glm::vec3& here, const glm::vec3& direction, float distance,
                        glm::vec3 destination, float time, engine::Ease ease);

// A damage number that pops at `position` under `parent`, grows, rises and fades; "MISS" for 0 unless
// the hit was parried. `owner` runs its animation.
void PopDmgNumber(engine::Component* owner, engine::GameObject* parent, const glm::vec3& position, float dmgNum,
                  float criticalAffi, bool parried);

class AIAction : public UnitAction {
public:
    // --- Parts of the unit, found at set-up ---
    engine::Ref<engine::Rigidbody> rbUnit;
    engine::Ref<engine::GameObject> rigObj, thisUnitRig;  // child 4, the skeletal-animation object
    RigDriver* enemyRigController = nullptr;             // the unit's animation driver (same object)
    engine::Ref<AIPatternScript> aIPatternScript;         // on the unit's grandparent
    engine::Ref<CommonAI> cai;                            // the unit's attack AI (same object)
    BattleFlowView* mbc = nullptr;                        // the flow controller on "MainBattleScript"
    engine::Ref<engine::Component> mbcComponent;          // the same, to notice it is gone
    engine::Ref<engine::GameObject> effectGroup;          // child "EffectGroup"
    engine::Ref<engine::GameObject> dmgParent;            // child "dmgParent"
    engine::Ref<engine::GameObject> minimapDot;
    engine::Ref<engine::GameObject> hitSourceObj;         // child "hitSource"
    engine::Ref<engine::SphereCollider> hitSourceCollider;  // on child 0 of "hitSource"
    engine::Ref<engine::GameObject> thisCamera;           // "MainCamera"

    // --- Target and engagement ---
    engine::Ref<engine::GameObject> target;  // the unit or building being fought; null when lost
    glm::vec3 targetVector{0.0f};            // target position minus the hit source's position
    glm::vec3 targetPos{0.0f};
    float targetDistance = 0.0f;             // horizontal distance from the unit to the target
    bool checkObstacle = false;              // walk toward own position + avoidMoveVector instead
    glm::vec3 avoidMoveVector{0.0f};
    engine::Ref<engine::GameObject> oppositeGroup;  // the other side's group: candidate targets
    bool targetLock = false;
    bool isEngage = false;
    bool isHitting = false;
    bool isFinish = false;
    bool nowTargetLock = false;
    engine::Ref<engine::GameObject> oldTarget, newTarget;
    engine::RoutineHandle engageRoutine;
    bool detectUser = false;
    bool isFinishAttack = false;
    bool nowDefense = false;
    std::string attackType;  // "melee", "range" or "" (no engagement)
    std::string enemyType;   // copy of unitData.type
    bool nowParrying = false;
    float originPower = 0;   // base attack power, to which power returns after temporary changes
    bool isBind = false;     // bound: no tick
    bool isConsumeDmg = false;
    bool isOneShotOneKill = false;
    float accumulatedDmg = 0.0f;
    bool isPoison = false;
    bool multipleAttack = false;

    // --- Set-up ---
    // First step of an enemy's set-up (its first frame): camera, hit source, attack AI, parts, scale,
    // damage-number parent, then the minimap routine.
    void SetUp();
    void SetAI();
    void FindInitComponent();
    virtual void SetDmgParent();
    engine::Routine UpdateRoutine();

    // --- The enemy tick, once per physics step ---
    virtual void Tick();
    bool isEnemyActivated() const;
    bool isEnemyFindTarget() const;
    float EngageRange() const;
    void CheckEngage();
    void StartEngage();
    virtual engine::Routine EngageCombo();
    virtual engine::Routine EngageSpecial();
    virtual engine::Routine EngageSingle();
    void AttackFinish();
    engine::Routine SetIsEngageFalse();
    void StartSetIsEngageFalse();

    // --- Targets and distances ---
    virtual void FindTarget();
    // Makes the nearest child of oppositeGroup the target (ties keep the earlier child).
    engine::GameObject* FindTargetNearest(bool isOverlap);
    void CheckTargetVector();
    static float CalcDistance(const glm::vec3& origin, const glm::vec3& to);
    float DistanceToTarget() const;
    void MoveUnit(engine::GameObject* unit, const glm::vec3& position);
    void CheckTargetAndMirrorUnit(bool isUser);
    // A step, lunge or knock of the unit itself, stopped by walls on layers 30 and 31.
    void MoveAfterAction(bool isNeedPosition, float distance, float time, engine::Ease ease);
    void FreezeConstraint();
    void UnfreezeConstraint();
    // Keeps the flat art, the effect and damage-number parents and the hit source facing the camera.
    void AlwaysShowFront();
    void LateUpdate() override;

    // --- Minimap and damage numbers ---
    void CreateMinimapDot();
    void DeleteMinimapDot();
    void MinimapPosition();
    void ShowDmgNumber(float dmgNum, float criticalAffi);
    bool SetRangeAIMeleeAttack() const;

private:
    bool IsBossLike() const { return unitData.type == "boss" || unitData.type == "clone"; }
};
