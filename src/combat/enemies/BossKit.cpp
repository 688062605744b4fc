// The boss attack AIs' shared kit.
#include "combat/enemies/BossKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/enemies/BossAction.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyAttackTemplates.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/units/AIAction.h"
#include "combat/units/EffectManager.h"
#include "core/services/SoundController.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using engine::GameObject;

// Joins the parts with slashes, so unit key "a" and name "b" give "boss/a/b".
std::string BossTemplateKey(const std::string& unitKey, const std::string& name) {
    return "boss/" + unitKey + "/" + name;
}

// The effect dictionary must be filled before this runs, because its effects are registered and
// copied here, ahead of the base setup. An empty one is skipped.
void BossAI::SetUp() {
    bossAction = gameObject->GetComponent<BossAction>();
    if (!attackEffectDic.empty()) {
        RegisterProjectileHitFlash(attackEffectDic);
        CopyEffectToEffectManager(attackEffectDic);
    }
    CommonAI::SetUp();
}

// Signed angle from +z in degrees, negative towards -x: (1, 0, 1) gives 45 and (-1, 0, 1) gives
// -45. The y part counts in the length, so the result is a yaw for flat vectors. A near-zero
// vector gives 0 instead of a division by zero.
float BossAI::AngleOf(const glm::vec3& vector) {
    const float length = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
    if (length < 1e-6f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN; the clamp prevents
    // that.
    const float angle = glm::degrees(std::acos(std::clamp(vector.z / length, -1.0f, 1.0f)));
    return vector.x < 0.0f ? -angle : angle;
}

float BossAI::CalcAngleToTarget() const {
    const AIAction* ai = aIAction.Get();
    return ai ? AngleOf(ai->targetVector) : 0.0f;
}

// The inverse of AngleOf for flat vectors, of unit length: 0 gives +z and 90 gives +x.
glm::vec3 BossAI::DirectionOf(float yawDegrees) {
    const float a = glm::radians(yawDegrees);
    return {std::sin(a), 0.0f, std::cos(a)};
}

// Walks the tree with an explicit stack; the order is irrelevant because each hit source gets the
// same two values. A null effect is accepted, so ShowBossEffect can pass its result on unchecked.
void BossAI::SetAttacker(GameObject* effect, bool isBullet) const {
    if (!effect) return;
    const engine::Ref<GameObject> boss(gameObject);
    // An effect's hit zone may sit on a child (the crater's sweep), so the whole tree is marked.
    std::vector<GameObject*> open{effect};
    while (!open.empty()) {
        GameObject* object = open.back();
        open.pop_back();
        for (const auto& c : object->Components())
            if (auto* source = dynamic_cast<EnemyHitSourceColliderScript*>(c.get())) {
                source->attacker = boss;
                source->isBullet = isBullet;
            }
        for (const auto& child : object->Children()) open.push_back(child.get());
    }
}

GameObject* BossAI::ShowBossEffect(const std::string& key, const glm::vec3& position, float yaw, const glm::vec3& offset,
                                   float resetTime, bool isBullet) {
    GameObject* effect = ShowOwnAttackEffect(position, key, {0.0f, yaw, 0.0f}, offset, resetTime);
    SetAttacker(effect, isBullet);
    return effect;
}

// The mark goes under the parent of the boss's parent, not under the boss, so it does not follow
// him when he moves. Callers must expect null when the template or its CautionMark is missing.
CautionMark* BossAI::ShowCautionCircle(const std::string& templateKey, const glm::vec3& position, float radius) {
    GameObject* parent = gameObject->Parent();
    GameObject* object = engine::Prefabs::Instantiate(templateKey, parent ? parent->Parent() : nullptr);
    if (!object) {
        engine::Log::Errorf("경고 표시 틀 {} 이 없음", templateKey);
        return nullptr;
    }
    object->transform.SetPosition(position);
    auto* mark = object->GetComponent<CautionMark>();
    if (!mark) {
        engine::Log::Errorf("경고 표시 틀 {} 에 CautionMark 가 없음", templateKey);
        // Without its script the object could not be run as a mark, so it is removed rather than
        // left in the scene.
        engine::Destroy(object);
        return nullptr;
    }
    // The radius has to be set before the show call, so that the value is in place when the circle
    // appears.
    mark->circleRadius = radius;
    mark->ShowCautionCircle();
    return mark;
}

// Without a target the boss's own position is returned, so callers always get a usable point.
glm::vec3 BossAI::TargetPosition() const {
    const AIAction* ai = aIAction.Get();
    const GameObject* target = ai ? ai->target.Get() : nullptr;
    return target ? target->transform.Position() : BossPosition();
}

// Turning the parent swings the hit source around it, so a later move along local z goes in the
// direction of the attack. At 90 degrees, local +z points along +x.
void BossAI::TurnHitSource(float angle) {
    GameObject* source = hitSourceObj.Get();
    if (auto* sphere = source ? source->GetComponent<engine::SphereCollider>() : nullptr) sphere->SetEnabled(true);
    if (GameObject* parent = hitSourceParent.Get()) parent->transform.SetEulerAngles({0.0f, angle, 0.0f});
}

// Both checks come before the effect, so no slash is shown without a hit zone. The zone follows
// `angle`, while the effect follows the target vector.
void BossAI::CircleAttackHitsource(float angle, const std::string& effectName, const HitSourceSwing& swing) {
    AIAction* ai = aIAction.Get();
    if (!hitSourceObj.Get() || !ai) return;
    TurnHitSource(angle);
    ShowNormalAttackEffect(ai->targetVector, effectName);
    SwingHitSource(swing);
}

namespace {

// The swing's one shape, whichever way the hit source moves: `move(seconds, outward)` makes the tween
// out to the far point or home.
template <class Move>
void SwingWith(BossAI& boss, GameObject* source, float outSeconds, float holdSeconds, float radius, const Move& move) {
    auto* sphere = source->GetComponent<engine::SphereCollider>();
    if (sphere) sphere->SetEnabled(true);
    // This outward tween runs beside the sequence below, whose first interval covers the same
    // time. The second outward move starts at the far point and so serves as the hold. With 0.2 s
    // out and 0.1 s hold, the source snaps home at 0.3 s and the collider is reset.
    move(outSeconds, true).SetTarget(source);
    if (sphere) sphere->radius = radius;
    // The boss may be destroyed before the sequence ends, so the callback checks a Ref instead of
    // using a raw pointer.
    engine::Ref<BossAI> self(&boss);
    engine::Sequence::Create()
        .AppendInterval(outSeconds)
        .Append(move(holdSeconds, true))
        .Append(move(0.0f, false))
        .AppendCallback([self] {
            if (self) self->ResetCollider();
        })
        .SetTarget(source);
}

}  // namespace

void BossAI::SwingHitSource(const HitSourceSwing& swing) {
    GameObject* source = hitSourceObj.Get();
    if (!source) return;
    // Capturing by reference works because SwingWith makes all its `move` calls before it returns;
    // keeping the lambda for later would leave it with dead references.
    SwingWith(*this, source, swing.outSeconds, swing.holdSeconds, swing.radius, [&](float seconds, bool outward) {
        return engine::DOLocalMoveZ(source, outward ? swing.reach : 0.0f, seconds);
    });
}

// Like SwingHitSource, but between two free local points, so the source comes home to `rest`
// instead of z = 0.
void BossAI::SwingHitSourceTo(const glm::vec3& out, const glm::vec3& rest, float outSeconds, float holdSeconds,
                              float radius) {
    GameObject* source = hitSourceObj.Get();
    if (!source) return;
    SwingWith(*this, source, outSeconds, holdSeconds, radius, [&](float seconds, bool outward) {
        return engine::DOLocalMove(source, outward ? out : rest, seconds);
    });
}

void BossAI::PlaySound(const std::string& name) {
    if (SoundController* sound = SoundController::Instance()) sound->PlaySFX(name);
}

void BossAI::SwordSound() {
    if (SoundController* sound = SoundController::Instance())
        sound->PlaySFX("attack0", "attack1", "attack2", "attack3");
}
