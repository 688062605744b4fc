// The attack AI of "blackBody", and the look of its draining fields, energy ball, smash and warning.
#include "combat/enemies/BlackBodyAI.h"

#include <algorithm>

#include "combat/enemies/AttackParts.h"
#include "combat/enemies/BossAction.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/EffectSparks.h"
#include "core/state/GameMath.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

using engine::Color;
using engine::GameObject;
using namespace attackparts;

namespace {

// The boss's colours: a body blacker than the night, violet where its hunger shows through.
const Color kVoid{0.05f, 0.03f, 0.08f, 1.0f};
const Color kViolet{0.66f, 0.28f, 1.0f, 1.0f};
const Color kPaleViolet{0.86f, 0.68f, 1.0f, 1.0f};

constexpr float kBallSize = 1.1f;
// The orb floats this far above the point the attack moves, so that it never sinks into the ground
// at the hero's feet.
constexpr float kBallLift = 0.6f;
constexpr float kFieldShare = 0.25f;  // a drain field deals this share of the boss's power

std::string Key(const char* name) { return BossTemplateKey(BlackBodyAI::kUnitKey, name); }

// A flat round sprite lying on the ground of `diameter`, `y` above the object's feet.
engine::SpriteVisual* AddFlatRound(GameObject* parent, const char* name, float diameter, float y, Color color) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = {0.0f, y, 0.0f};
    object->transform.localEulerAngles = {90.0f, 0.0f, 0.0f};
    auto* sprite = object->AddComponent<engine::SpriteVisual>();
    sprite->spriteKey = "round";
    sprite->label = " ";
    sprite->billboard = false;
    sprite->size = glm::vec2(diameter);
    sprite->color = color;
    return sprite;
}

// A draining field: a dark pool on the ground ringed in violet, violet sparks rising out of it. Its
// root is shown below the point it is placed at, so the pool lies that much higher in it. The sphere
// that hurts starts switched off: the attack opens it for a while.
GameObject* BuildField(GameObject* parent, const char* name, float radius) {
    GameObject* field = MakeAttackRoot(name, parent, true);
    const float ground = BlackBodyAI::kFieldDepth;
    GameObject* rim = GameObject::Create("rim", field);
    auto* rimShape = rim->AddComponent<engine::ShapeVisual>();
    rimShape->Add(Disc(2.0f * radius + 0.3f, ground + 0.02f, kViolet));
    rimShape->SetEmission(Shine(kViolet, 0.6f));
    GameObject* pool = GameObject::Create("pool", field);
    auto* poolShape = pool->AddComponent<engine::ShapeVisual>();
    poolShape->Add(Disc(2.0f * radius, ground + 0.05f, kVoid));
    AddFlatRound(field, "swirl", 1.2f * radius, ground + 0.08f, {0.42f, 0.12f, 0.7f, 0.85f});
    GameObject* sparks = GameObject::Create("sparks", field);
    sparks->transform.localPosition = {0.0f, ground + 0.2f, 0.0f};
    AddSparks(sparks, kViolet, static_cast<int>(16.0f * radius), 1.0f, 1.4f, 0.2f, true);
    auto* sphere = field->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    sphere->center = {0.0f, ground, 0.0f};
    sphere->SetEnabled(false);
    AddBody(field, true, false);
    AddHitSource(field, false)->isConsume = true;  // what it drains heals the boss
    return FinishAttack(field);
}

// The energy ball: a black orb with a violet rim, shedding violet sparks. The tweens of the attack
// carry it; it does not fly by itself.
GameObject* BuildEnergyBall(GameObject* parent) {
    GameObject* ball = MakeAttackRoot("blackEnergy", parent, true);
    GameObject* rim = GameObject::Create("rim", ball);
    rim->transform.localPosition = {0.0f, kBallLift, 0.0f};
    auto* rimSprite = rim->AddComponent<engine::SpriteVisual>();
    rimSprite->spriteKey = "round";
    rimSprite->label = " ";
    rimSprite->size = glm::vec2(kBallSize * 1.3f);
    rimSprite->color = kViolet;
    // The core a little nearer the battle camera, so it is drawn over its rim.
    GameObject* core = GameObject::Create("core", ball);
    core->transform.localPosition = {0.0f, kBallLift + 0.05f, -0.15f};
    auto* coreSprite = core->AddComponent<engine::SpriteVisual>();
    coreSprite->spriteKey = "round";
    coreSprite->label = " ";
    coreSprite->size = glm::vec2(kBallSize);
    coreSprite->color = kVoid;
    GameObject* sparks = GameObject::Create("sparks", ball);
    sparks->transform.localPosition = {0.0f, kBallLift, 0.0f};
    auto* stream = AddSparks(sparks, kPaleViolet, 20, 0.5f, 1.0f, 0.16f, true);
    stream->emissionRate = 40.0f;
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.5f * kBallSize;
    sphere->center = {0.0f, kBallLift, 0.0f};
    AddBody(ball, true, false);
    AddHitSource(ball, true);
    return FinishAttack(ball);
}

// The smash: a violet shock on the ground where the fist lands (child 0) and a burst of sparks
// (child 1). It only shows the blow.
GameObject* BuildSmash(GameObject* parent) {
    GameObject* smash = MakeAttackRoot("smash", parent, true);
    GameObject* shock = GameObject::Create("shock", smash);
    auto* shape = shock->AddComponent<engine::ShapeVisual>();
    shape->Add(Disc(2.2f, 0.03f, kViolet));
    shape->SetEmission(Shine(kViolet, 0.7f));
    GameObject* burst = GameObject::Create("burst", smash);
    burst->transform.localPosition = {0.0f, 0.4f, 0.0f};
    AddSparks(burst, kPaleViolet, 28, 0.5f, 3.5f, 0.22f);
    return FinishAttack(smash);
}

GameObject* BuildCaution(GameObject* parent) {
    return BuildCautionMark(parent, "cautionCircle", {2.0f, 2.0f}, BlackBodyAI::kCautionSeconds);
}

}  // namespace

BlackBodyAI::BlackBodyAI() {
    attackEffectDic = {{"healConsume", Key("healConsume")},
                       {"healConsumeSmall", Key("healConsumeSmall")},
                       {"blackEnergy", Key("blackEnergy")},
                       {"smash", Key("smash")}};
    cautionCircleObj = Key("cautionCircle");
}

const engine::MethodTable<BlackBodyAI>& BlackBodyAI::Methods() {
    static const engine::MethodTable<BlackBodyAI> table{
        {"attack0CautionInRig", &BlackBodyAI::attack0CautionInRig},
        {"attack0", &BlackBodyAI::attack0},
        {"attack1Set", &BlackBodyAI::attack1Set},
        {"attack1", &BlackBodyAI::attack1},
        {"attack1End", &BlackBodyAI::attack1End},
        {"attack2", &BlackBodyAI::attack2},
        {"attack3CautionInRig", &BlackBodyAI::attack3CautionInRig},
        {"attack3", &BlackBodyAI::attack3},
        {"attack4", &BlackBodyAI::attack4},
        {"attack4End", &BlackBodyAI::attack4End},
    };
    return table;
}

std::vector<std::string> BlackBodyAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack0", "attack1", "attack2", "attack3", "attack4"};
}

void BlackBodyAI::Furnish(GameObject* unit) {
    auto* ai = unit->AddComponent<BlackBodyAI>();
    auto* checker = unit->AddComponent<BlackBodyDamageChecker>();
    checker->blackBodyAI = engine::Ref<BlackBodyAI>(ai);
    checker->aiaction = engine::Ref<AIAction>(unit->GetComponent<AIAction>());
}

void BlackBodyAI::RegisterTemplates() {
    engine::Prefabs::Register(Key("healConsume"),
                              [](GameObject* parent) { return BuildField(parent, "healConsume", kBigFieldRadius); });
    engine::Prefabs::Register(Key("healConsumeSmall"), [](GameObject* parent) {
        return BuildField(parent, "healConsumeSmall", kSmallFieldRadius);
    });
    engine::Prefabs::Register(Key("blackEnergy"), BuildEnergyBall);
    engine::Prefabs::Register(Key("smash"), BuildSmash);
    engine::Prefabs::Register(Key("cautionCircle"), BuildCaution);
}

float BlackBodyAI::ChargedDamage(float power, float accumulated) {
    const float charged = power + static_cast<float>(RoundHalfEven(accumulated / 5.0f));
    return std::max(0.0f, std::min(charged, 3.0f * power));
}

float BlackBodyAI::Charged() const {
    const AIAction* ai = aIAction.Get();
    return ai ? ChargedDamage(ai->unitData.power, ai->accumulatedDmg) : 0.0f;
}

void BlackBodyAI::CancelAction() {
    CommonAI::CancelAction();
    if (AIAction* ai = aIAction.Get()) ai->isConsumeDmg = false;
}

GameObject* BlackBodyAI::SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                           float resetTime) {
    return ShowBossEffect(bulletName, BossPosition(), fireRotation, offset, resetTime, true);
}

void BlackBodyAI::ArmField(GameObject* field) {
    if (!field) return;
    const AIAction* ai = aIAction.Get();
    SetBulletDamage(field, RoundHalfEven((ai ? ai->unitData.power : 0.0f) * kFieldShare));
    auto* sphere = field->GetComponent<engine::SphereCollider>();
    if (!sphere) return;
    sphere->SetEnabled(false);
    const engine::Ref<engine::SphereCollider> ref(sphere);
    MainBattleManager* battle = MainBattleManager::Instance();
    if (!battle) {
        engine::Log::Error("전투 관리자가 없어 흡수 장판을 켜지 못함");
        return;
    }
    // On the battle, not on this AI: nothing that stops the boss leaves a field hurting.
    battle->ExternalRoutineStarter(
        [ref] {
            if (engine::SphereCollider* s = ref.Get()) s->SetEnabled(true);
        },
        kFieldHurtsFrom);
    battle->ExternalRoutineStarter(
        [ref] {
            if (engine::SphereCollider* s = ref.Get()) s->SetEnabled(false);
        },
        kFieldHurtsUntil);
}

void BlackBodyAI::attack0CautionInRig() {
    const AIAction* ai = aIAction.Get();
    const glm::vec3 at = ai ? ai->targetPos : BossPosition();
    if (CautionMark* mark = ShowCautionCircle(cautionCircleObj, at, kBigFieldRadius)) {
        mark->bossUnit = engine::Ref<GameObject>(gameObject);
        mark->isHomming = true;
    }
}

void BlackBodyAI::attack0() {
    PlaySound("consume");
    ArmField(SetAttackerBullet("healConsume", 0.0f, healConsumeOffset, kFieldShows));
}

void BlackBodyAI::attack3CautionInRig() {
    const AIAction* ai = aIAction.Get();
    const glm::vec3 to = ai ? ai->targetVector : glm::vec3(0.0f);
    attackPos = {to.x, to.y - kFieldDepth, to.z};
    ShowCautionCircle(cautionCircleObj, ai ? ai->targetPos : BossPosition(), kSmallFieldRadius);
}

void BlackBodyAI::attack3() {
    PlaySound("consume");
    ArmField(SetAttackerBullet("healConsumeSmall", 0.0f, attackPos, kFieldShows));
}

void BlackBodyAI::attack1Set() {
    PlaySound("summonEnergyBall");
    GameObject* ball = SetAttackerBullet("blackEnergy", 0.0f, glm::vec3(0.0f), kBallShows);
    energyBall = engine::Ref<GameObject>(ball);
    if (!ball) return;
    engine::DOLocalMoveY(ball, kBallRise, kBallRiseSeconds).SetEase(engine::Ease::OutQuint).SetTarget(ball);
    if (auto* source = ball->GetComponent<EnemyHitSourceColliderScript>()) {
        source->constDmg = Charged();
        source->attacker = engine::Ref<GameObject>(gameObject);
    }
}

void BlackBodyAI::attack1() {
    AIAction* ai = aIAction.Get();
    if (ai) ai->CheckTargetAndMirrorUnit(false);
    GameObject* ball = energyBall.Get();
    // A ball already back in its pool stays there.
    if (ball && ball->ActiveInHierarchy() && ai) {
        engine::TweenSystem::Kill(ball);  // a throw before the ball has risen ends the rise
        engine::DOMove(ball, ai->targetPos, kBallFlightSeconds).SetEase(engine::Ease::OutQuint).SetTarget(ball);
    }
    if (ai) ai->accumulatedDmg = 0.0f;
}

void BlackBodyAI::attack2() {
    PlaySound("swing");
    AIAction* ai = aIAction.Get();
    GameObject* source = hitSourceObj.Get();
    if (auto* script = source ? source->GetComponent<EnemyHitSourceColliderScript>() : nullptr) {
        script->constDmg = Charged();
        script->attacker = engine::Ref<GameObject>(gameObject);
    }
    CircleAttackHitsource(CalcAngleToTarget());
    if (ai) ai->accumulatedDmg = 0.0f;
}

void BlackBodyAI::CircleAttackHitsource(float angle) {
    TurnHitSource(angle);
    ShowAttack3Effect("smash", kSmashAhead, BossPosition(), CalcAngleToTarget(), kSmashShows, glm::vec3(0.0f));
    SwingHitSource({kSmashReach, kSmashStep, kSmashStep, kSmashRadius});
}

GameObject* BlackBodyAI::ShowAttack3Effect(const std::string& bulletName, float distance,
                                           const glm::vec3& bulletShowVector, float angle, float time,
                                           const glm::vec3& rotation) {
    return ShowOwnAttackEffect(bulletShowVector, bulletName, rotation, DirectionOf(angle) * distance, time);
}

void BlackBodyAI::attack4() {
    if (AIAction* ai = aIAction.Get()) ai->isConsumeDmg = true;
}

void BlackBodyAI::attack4End() {
    if (AIAction* ai = aIAction.Get()) ai->isConsumeDmg = false;
}
