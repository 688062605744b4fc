// Base of the hero's and the enemies' hit sources: a collider that touches a receiver (the hero, an
// enemy or a building of the battle map) and resolves the hit: the receiver's HP, the damage with its
// variance, the finishing blow, defence and the minimum of 1, guard and parry, the building's lost
// people and money, the knock-back and the camera punch. The subclasses decide when a hit happens,
// how much raw damage it carries and what follows it.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

class AIAction;
class BattleBuilding;
class BattleHudView;
class TutorialMessageView;

// Seconds and factors of the hit rules.
inline constexpr float kParrySlowTimeScale = 0.1f;
inline constexpr float kParrySlowSeconds = 0.05f;    // of game time: half a second at the slow scale
inline constexpr float kNoHitColorDelay = 0.1f;
inline constexpr float kGuardHitBoxSeconds = 0.5f;   // the hero's hit box stays off after a guarded hit
inline constexpr float kCameraPunchSeconds = 0.1f;
inline constexpr float kCameraPunchTimeScale = 1.3f;
inline constexpr float kCameraPunchFov = 14.6f, kCameraPunchCriticalFov = 14.4f, kBattleCameraFov = 15.0f;
inline constexpr float kMaxSpGauge = 4.0f;

class RangeColliderScript : public engine::Component {
public:
    BattleHudView* battleUIController = nullptr;
    engine::Ref<engine::Component> battleUIComponent;  // the same, to notice it is gone
    TutorialMessageView* tutorialScript = nullptr;
    engine::Ref<engine::Component> tutorialComponent;
    engine::Ref<engine::GameObject> mainCameraObj;  // the object tagged "Cinematic"
    std::string dmgObj;                             // template of the damage number

    // Per hit; each hit rewrites them and they keep their last values in between.
    engine::Ref<engine::GameObject> attacker;
    engine::Ref<engine::GameObject> receiver;
    float dmg = 0.0f;
    float effDmg = 0.0f;
    float defense = 0.0f;
    float hp = 0.0f;
    float fullHp = 0.0f;
    bool receiverIsBuilding = false;
    bool m_isBullet = false;

    // Runs once when the hit source starts.
    void SetUp();
    void FindInitComponent();

    // Loads `hp` (and `fullHp`) of the receiver and whether it is a building; false, with a log line,
    // when the receiver is neither a unit nor a building.
    bool LoadHPData(engine::GameObject* other);
    // The damage formula; returns the receiver's new HP (also in `hp`).
    float hitAndReduceHP();
    virtual void AttackBuildingAndSetSideEffect(float rawDmg);
    virtual void AttackUnitApplyUI(float effectiveDmg, float criticalAffi);
    virtual void CheckDefense(engine::GameObject* attackerObj, engine::GameObject* receiverObj, float& hpRef,
                              float& defenseRef, float& dmgRef);
    // Knock-back of `receiverObj` away from the attacker, cut short by walls on layers 30 and 31.
    void MoveAfterHit(engine::GameObject* receiverObj, const glm::vec3& attackerVector,
                      const glm::vec3& receiverVector, float distance, float time, engine::Ease ease);
    // Camera punch of a hero hit.
    engine::Routine CameraAction(bool isCritical);
    static const char* RandomHitSound();

    // The city's population after `n` people were lost in a building: held between 1 and the city's
    // maximum, and written to the player record.
    static void SaveReducedPopulation(int n);

    // The unit component of the receiver, or null for a building.
    AIAction* ReceiverUnit() const;
    BattleBuilding* ReceiverBuilding() const;

protected:
    // Shows a hit effect on the receiver's effect group.
    void ShowReceiverEffect(const std::string& effectKey);
    // The damage number over a building.
    void ShowBuildingDmgNumber(float number);
};
