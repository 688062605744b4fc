// The attack-AI base: the unit's parts, collider reset, effect registration, moves and bullet damage.
#include "combat/units/CommonAI.h"

#include <algorithm>
#include <cmath>

#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/EffectManager.h"
#include "combat/units/RigDriver.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using engine::GameObject;

void CommonAI::Start() { SetUp(); }

// Parts are found by child position, not by name, so reordering the unit's children makes these
// fields point at other objects. A unit without a first child gets a null hitSourceObj, and
// ResetCollider then does nothing.
void CommonAI::SetUp() {
    aIAction = gameObject->GetComponent<AIAction>();
    hitSourceParent = gameObject->Child(0);
    hitSourceObj = gameObject->Child(0) ? gameObject->Child(0)->Child(0) : nullptr;
    hitBoxObj = gameObject->Child(1);
    enemyRigController = gameObject->GetComponent<RigDriver>();
}

// The same list serves twice: its keys and templates make the attack pools, and its templates
// alone look up the hit flashes.
void CommonAI::CopyEffectToEffectManager(const AttackEffectDic& dic) {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return;
    effects->SetAttackEffectInit(dic);
    effects->SetHitFlashEffectInit(dic);
}

// Brings the hit source back to rest: collider off, radius 0.3, 0.1 along the parent's z axis. The
// position is put back even when the source has no sphere collider.
void CommonAI::ResetCollider() {
    GameObject* source = hitSourceObj.Get();
    if (!source) return;
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) {
        sphere->SetEnabled(false);
        sphere->radius = 0.3f;
    }
    source->transform.localPosition = {0.0f, 0.0f, 0.1f};
}

engine::Routine CommonAI::ResetColliderAfterDelayRoutine(float delay) {
    co_await engine::Wait(delay);
    ResetCollider();
}

// Each call starts its own timer and does not replace one that is already waiting.
void CommonAI::ResetColliderAfterDelay(float delay) { StartRoutine(ResetColliderAfterDelayRoutine(delay)); }

// Height is ignored: from (0, 0, 0) to (3, 10, 4) the result is 5.
float CommonAI::DistanceToPosition(const glm::vec3& p) const {
    glm::vec3 here = transform().Position();
    return std::sqrt((here.x - p.x) * (here.x - p.x) + (here.z - p.z) * (here.z - p.z));
}

// Works on x and z only: (3, 7, 4) becomes (0.6, 0, 0.8).
glm::vec3 CommonAI::Normalize(const glm::vec3& v) {
    float length = std::sqrt(v.x * v.x + v.z * v.z);
    if (length < 1e-6f) return glm::vec3(0.0f);  // no horizontal heading: no direction
    return {v.x / length, 0.0f, v.z / length};
}

float CommonAI::ShowNormalAttackEffect(const glm::vec3& targetVector, const std::string& effectName) {
    const glm::vec3 back{0.0f, 0.0f, -1.0f};
    float length = glm::length(targetVector);
    // The clamp keeps a rounding error from pushing the cosine outside -1 to 1, where acos gives
    // NaN. A zero vector counts as angle 0, so its yaw is 90.
    float angle = length > 1e-6f ? glm::degrees(std::acos(std::clamp(glm::dot(back, targetVector) / length, -1.0f, 1.0f)))
                                 : 0.0f;
    // acos gives only 0 to 180, so the sign of x tells the two sides apart. A target at (1, 0, 0)
    // gives -90 + 90 = 0, and one at (-1, 0, 0) gives 90 + 90 = 180.
    float yaw = (targetVector.x > 0 ? -1.0f : 1.0f) * angle + 90.0f;
    if (EffectManager* effects = EffectManager::Instance())
        effects->ShowEffect(effectName, false, gameObject, {0.0f, yaw, 0.0f}, 0.5f);
    return yaw;
}

void CommonAI::MoveAfterAction(bool isNeedPosition, const glm::vec3& toPosition, float distance, float time,
                               engine::Ease ease) {
    glm::vec3 here = transform().Position();
    glm::vec3 destination, direction;
    // The flag decides what toPosition means: a point to reach, or a heading whose length does not
    // matter. From (1, 0, 1), heading (0, 0, 5) with distance 2 ends at (1, 0, 3). Either way the
    // unit keeps its height.
    if (isNeedPosition) {
        destination = {toPosition.x, here.y, toPosition.z};
        direction = {0.0f, here.y, 0.0f};
    } else {
        glm::vec3 n = Normalize(toPosition);
        destination = here + n * distance;
        destination.y = here.y;
        direction = {n.x, here.y, n.z};
    }
    MoveStoppedByWalls(gameObject, here, direction, distance, destination, time, ease);
}

void CommonAI::SetBulletDamage(GameObject* bulletObj, int setDmg) {
    if (!bulletObj) return;
    MainBattleManager* battle = MainBattleManager::Instance();
    float factor = battle ? battle->levelAffiPower : 1.0f;
    for (const auto& c : bulletObj->Components())
        if (auto* source = dynamic_cast<FixedDamageSource*>(c.get())) {
            // Rounds up, so a factor of 1.25 on 5 damage gives 6.25 and then 7. Only the first
            // component that takes fixed damage is set.
            source->SetConstDmg(std::ceil(factor * static_cast<float>(setDmg)));
            return;
        }
}

GameObject* CommonAI::ShowOwnAttackEffect(const glm::vec3& effectPos, const std::string& effectType,
                                          const glm::vec3& rotationAngle, const glm::vec3& vectorOffset,
                                          float resetTime) {
    EffectManager* effects = EffectManager::Instance();
    if (!effects) return nullptr;
    std::string templateKey;
    for (const auto& [key, tmpl] : attackEffectDic)
        if (key == effectType) {
            templateKey = tmpl;
            break;
        }
    // A key this AI does not list leaves templateKey empty, and the manager then uses the template
    // first registered for that key. The pool must have been registered before, or nothing is
    // shown.
    return effects->ShowAttackEffect(effectPos, effectType, rotationAngle, vectorOffset, resetTime, templateKey);
}
