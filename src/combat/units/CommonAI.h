// Base of every attack AI: caches the unit's parts, declares the attack hooks that the driver and the
// animation driver call, and offers what the concrete AIs share (collider reset, registration of their
// attack effects, a move of the unit, horizontal vector maths, bullet damage).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

class AIAction;
class RigDriver;

// An attack AI's effects: effect key to object template key, in the AI's own order.
using AttackEffectDic = std::vector<std::pair<std::string, std::string>>;

// What a bullet or blast carries when its damage is fixed (the enemy hit source implements it).
class FixedDamageSource {
public:
    virtual ~FixedDamageSource() = default;
    virtual void SetConstDmg(float constDmg) = 0;
};

class CommonAI : public engine::Component {
public:
    engine::Ref<AIAction> aIAction;
    engine::Ref<engine::GameObject> hitSourceParent;  // child 0, "hitSource"
    engine::Ref<engine::GameObject> hitSourceObj;     // child 0 of "hitSource": the hit-source collider
    engine::Ref<engine::GameObject> hitBoxObj;        // child 1, the unit's own hit box
    RigDriver* enemyRigController = nullptr;
    const glm::vec3 axis{0.0f, 0.0f, 1.0f};
    const glm::vec3 toLeft{-1.0f, 0.0f, 0.0f};
    const glm::vec3 toRight{1.0f, 0.0f, 0.0f};
    AttackEffectDic attackEffectDic;  // this AI's attack effects (registered at start by AIs that have some)

    // Caches the parts; a subclass's start registers its attack effects first.
    virtual void SetUp();
    virtual void RangeAttack() {}
    virtual void MeleeAttack() {}
    virtual void CancelAction() {}
    void Start() override;

    // Subclasses answer CallMethod (Component's call by name) from a closed table of operations.
    // True when an animation event of this name reaches an operation of this AI.
    virtual bool HasMethod(std::string_view /*name*/) const { return false; }

    void CopyEffectToEffectManager(const AttackEffectDic& dic);
    void ResetCollider();
    void ResetColliderAfterDelay(float delay);
    float DistanceToPosition(const glm::vec3& p) const;
    static glm::vec3 Normalize(const glm::vec3& v);
    // The slash effect turned toward the target; returns its yaw.
    float ShowNormalAttackEffect(const glm::vec3& targetVector, const std::string& effectName);
    void MoveAfterAction(bool isNeedPosition, const glm::vec3& toPosition, float distance, float time,
                         engine::Ease ease);
    // Fixed damage of a bullet: ceil(levelAffiPower x setDmg).
    static void SetBulletDamage(engine::GameObject* bulletObj, int setDmg);
    // Shows one of this AI's own attack effects (its own template, even where the key is shared).
    engine::GameObject* ShowOwnAttackEffect(const glm::vec3& effectPos, const std::string& effectType,
                                            const glm::vec3& rotationAngle, const glm::vec3& vectorOffset,
                                            float resetTime);

private:
    engine::Routine ResetColliderAfterDelayRoutine(float delay);
};
