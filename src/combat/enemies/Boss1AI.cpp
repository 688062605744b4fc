// The attack AI of "doctorBoss", and the look of what he throws at the hero: the black bullet, the
// crater wave, the shock ring and the warning circle.
#include "combat/enemies/Boss1AI.h"

#include "combat/enemies/AttackParts.h"
#include <utility>

#include "combat/enemies/BossAction.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleLayers.h"
#include "combat/units/EffectManager.h"
#include "combat/units/EffectSparks.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using engine::Color;
using engine::GameObject;
using namespace attackparts;

namespace {

const std::string kUnitKey = "doctorBoss";

// The ring and the wave are set this far below the boss's root; their looks are lifted by as much,
// so they lie on the ground.
constexpr float kGroundDrop = 0.8f;
constexpr float kCraterBack = 0.4f;
// The wave's hit zone sweeps this far ahead and widens this much, in this time.
constexpr float kWaveReach = 7.5f;
constexpr float kWaveWidth = 2.5f;
constexpr float kWaveSweep = 0.3f;
constexpr float kSwingStep = 0.1f;
const glm::vec3 kHitSourceRest{0.0f, 0.0f, 0.1f};

// The doctor's colours: the bullet's dark core and purple glow, the wave's dust.
const Color kBulletCore{0.08f, 0.02f, 0.12f, 1.0f};
const Color kBulletGlow{0.62f, 0.3f, 1.0f, 1.0f};
const Color kDust{0.55f, 0.38f, 0.2f, 1.0f};
const Color kDustDark{0.34f, 0.22f, 0.12f, 1.0f};
const Color kEmber{1.0f, 0.55f, 0.12f, 1.0f};

std::string Key(const char* name) { return BossTemplateKey(kUnitKey, name); }

GameObject* BuildBulletSparks(GameObject* parent, const char* name, Color color, int count, float speed, float size) {
    GameObject* burst = GameObject::Create(name, parent);
    burst->SetActive(false);  // pooled
    AddSparks(burst, color, count, 0.35f, speed, size);
    return FinishAttack(burst);
}

// The black bullet: a dark ball in a purple halo with a purple trail, at chest height.
constexpr float kBulletHeight = 1.3f;
constexpr float kBulletSpeed = 12.0f;

GameObject* BuildBlackBullet(GameObject* parent) {
    GameObject* bullet = GameObject::Create("shootBlack", parent);
    bullet->SetActive(false);  // pooled
    const glm::vec3 middle{0.0f, kBulletHeight, 0.0f};
    auto* shape = bullet->AddComponent<engine::ShapeVisual>();
    engine::ShapePart ball;
    ball.kind = engine::ShapePart::Kind::Prism;
    ball.sides = 12;
    ball.size = {0.5f, 0.36f, 0.5f};
    ball.center = middle;
    ball.color = kBulletCore;
    ball.topColor = Color{0.25f, 0.08f, 0.35f, 1.0f};
    shape->Add(ball);
    shape->SetEmission(Shine(kBulletGlow, 0.25f));
    GameObject* halo = GameObject::Create("halo", bullet);
    halo->transform.localPosition = middle;
    auto* glow = halo->AddComponent<engine::SpriteVisual>();
    glow->spriteKey = "round";
    glow->label = " ";
    glow->size = {1.2f, 1.2f};
    glow->color = {kBulletGlow.r, kBulletGlow.g, kBulletGlow.b, 0.6f};
    GameObject* trail = GameObject::Create("trail", bullet);
    trail->transform.localPosition = middle - glm::vec3(0.0f, 0.0f, 0.3f);
    AddSparks(trail, kBulletGlow, 12, 0.25f, 0.4f, 0.3f, true);
    auto* sphere = bullet->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.35f;
    sphere->center = middle;
    auto* body = bullet->AddComponent<engine::Rigidbody>();
    body->isKinematic = false;
    body->useGravity = false;
    auto* mover = bullet->AddComponent<ProjectileMover>();
    mover->speed = kBulletSpeed;
    mover->hit = Key("shootBlackHit");
    mover->flash = Key("shootBlackFlash");
    bullet->AddComponent<EnemyHitSourceColliderScript>()->isBullet = true;
    return FinishAttack(bullet);
}

// The crater wave: a furrow of dust torn along the ground ahead of the boss. Child 0 is the sweeping
// hit zone (a wall of dust), children 1 to 5 the furrow, 6 and 7 its dust and embers.
GameObject* BuildCraterFront(GameObject* parent) {
    GameObject* crater = GameObject::Create("craterFront", parent);
    GameObject* zone = GameObject::Create("hitZone", crater);
    auto* wall = zone->AddComponent<engine::BoxVisual>();
    wall->size = {1.0f, 0.9f, 0.5f};
    wall->center = {0.0f, kGroundDrop + 0.45f, 0.0f};
    wall->SetColor(kDust);
    wall->SetEmission(Shine(kEmber, 0.35f));
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {1.0f, 1.6f, 1.2f};
    box->center = {0.0f, kGroundDrop + 0.8f, 0.0f};
    auto* body = zone->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    zone->AddComponent<EnemyHitSourceColliderScript>();
    // The furrow: a dark groove with lit rims, lying on the ground along the wave's path.
    struct Strip {
        const char* name;
        float x, width;
        Color color;
        float glow;
    };
    const Strip strips[] = {{"groove", 0.0f, 1.2f, kDustDark, 0.0f},
                            {"rimLeft", -0.75f, 0.35f, kDust, 0.2f},
                            {"rimRight", 0.75f, 0.35f, kDust, 0.2f},
                            {"emberLine", 0.0f, 0.25f, kEmber, 0.4f}};
    for (const Strip& s : strips) {
        GameObject* strip = GameObject::Create(s.name, crater);
        auto* visual = strip->AddComponent<engine::BoxVisual>();
        visual->size = {s.width, 0.04f, kWaveReach};
        visual->center = {s.x, kGroundDrop + (s.glow > 0.5f ? 0.05f : 0.03f), kCraterBack + kWaveReach * 0.5f};
        visual->SetColor(s.color);
        if (s.glow > 0.0f) visual->SetEmission(Shine(kEmber, s.glow));
    }
    GameObject* pit = GameObject::Create("pit", crater);
    pit->transform.localPosition = {0.0f, kGroundDrop, kCraterBack};
    pit->AddComponent<engine::ShapeVisual>()->Add(Disc(1.8f, 0.03f, kDustDark));
    // Dust rising along the path and embers thrown up near its head.
    GameObject* dust = GameObject::Create("dustParticle", crater);
    dust->transform.localPosition = {0.0f, kGroundDrop + 0.4f, kCraterBack + kWaveReach * 0.4f};
    AddSparks(dust, {0.7f, 0.55f, 0.38f, 0.9f}, 50, 0.9f, 2.2f, 0.7f, true);
    GameObject* embers = GameObject::Create("emberParticle", crater);
    embers->transform.localPosition = {0.0f, kGroundDrop + 0.3f, kCraterBack + kWaveReach * 0.75f};
    AddSparks(embers, kEmber, 24, 0.5f, 3.0f, 0.22f, true);
    return FinishAttack(crater);
}

// The shock ring of the stamp and the landing: a cracked ring of dust and a burst of dust and sparks.
GameObject* BuildCraterCircle(GameObject* parent) {
    GameObject* ring = GameObject::Create("craterCircle", parent);
    GameObject* ground = GameObject::Create("ring", ring);
    ground->transform.localPosition = {0.0f, kGroundDrop, 0.0f};
    auto* shape = ground->AddComponent<engine::ShapeVisual>();
    shape->Add(Disc(Boss1AI::kStampRadius * 2.0f, 0.02f, kEmber));
    shape->Add(Disc(Boss1AI::kStampRadius * 1.75f, 0.03f, kDust));
    shape->Add(Disc(Boss1AI::kStampRadius * 0.9f, 0.04f, kDustDark));
    shape->SetEmission(Shine(kEmber, 0.12f));
    GameObject* dust = GameObject::Create("dust", ground);
    dust->transform.localPosition = {0.0f, 0.4f, 0.0f};
    AddSparks(dust, {0.72f, 0.58f, 0.42f, 0.9f}, 50, 1.0f, 3.0f, 0.7f)->playOnAwake = true;
    GameObject* sparks = GameObject::Create("sparks", ground);
    sparks->transform.localPosition = {0.0f, 0.2f, 0.0f};
    AddSparks(sparks, kEmber, 24, 0.45f, 4.5f, 0.22f)->playOnAwake = true;
    return FinishAttack(ring);
}

// The warning circle: a red glow lying on the ground, grown and faded in over its time. It stays
// until the jump leaves the ground, and past the stamp.
GameObject* BuildCaution(GameObject* parent) { return BuildCautionMark(parent, "cautionCircle", {2.0f, 2.0f}, Boss1AI::kJumpDelay); }

}  // namespace

const engine::MethodTable<Boss1AI>& Boss1AI::Methods() {
    static const engine::MethodTable<Boss1AI> table{
        {"attack0", &Boss1AI::attack0},         {"attack1", &Boss1AI::attack1},
        {"attack2", &Boss1AI::attack2},         {"attack3", &Boss1AI::attack3},
        {"attack4", &Boss1AI::attack4},         {"dashAttack0", &Boss1AI::dashAttack0},
        {"dashAttack1", &Boss1AI::dashAttack1}, {"jump_attack", &Boss1AI::jump_attack},
        {"range_attack", &Boss1AI::range_attack}, {"MoveUnit", &Boss1AI::MoveUnit},
    };
    return table;
}

std::vector<std::string> Boss1AI::Animations() {
    return {"idle",        "run",         "hit",         "finish",      "hitBlink",
            "attack0",     "attack1",     "attack2",     "attack3",     "attack4",
            "dashAttack0", "dashAttack1", "jump_attack", "range_attack"};
}

void Boss1AI::Furnish(GameObject* unit) {
    auto* ai = unit->AddComponent<Boss1AI>();
    ai->attackEffectDic = {{"shootBlack", Key("shootBlack")}};
    ai->craterCircle = Key("craterCircle");
    ai->craterFront = Key("craterFront");
    ai->cautionCircle = Key("cautionCircle");
}

void Boss1AI::RegisterTemplates() {
    engine::Prefabs::Register(Key("shootBlack"), BuildBlackBullet);
    engine::Prefabs::Register(Key("shootBlackHit"), [](GameObject* parent) {
        return BuildBulletSparks(parent, "shootBlackHit", kBulletGlow, 18, 3.0f, 0.28f);
    });
    engine::Prefabs::Register(Key("shootBlackFlash"), [](GameObject* parent) {
        return BuildBulletSparks(parent, "shootBlackFlash", {0.9f, 0.7f, 1.0f, 1.0f}, 8, 2.0f, 0.18f);
    });
    engine::Prefabs::Register(Key("craterFront"), BuildCraterFront);
    engine::Prefabs::Register(Key("craterCircle"), BuildCraterCircle);
    engine::Prefabs::Register(Key("cautionCircle"), BuildCaution);
}

void Boss1AI::SetUp() {
    // The bullet's impact and muzzle flash are pooled with it.
    if (EffectManager* effects = EffectManager::Instance())
        effects->projectileHitFlash[Key("shootBlack")] = {Key("shootBlackHit"), Key("shootBlackFlash")};
    BossAI::SetUp();
}

std::optional<float> Boss1AI::CallCaution(std::string_view name) {
    if (name == "attack4Caution") return attack4Caution();
    if (name == "jump_attackCaution") return jump_attackCaution();
    return std::nullopt;
}

void Boss1AI::CancelAction() {
    CommonAI::CancelAction();
    // A dash strike cut short must not leave its zone on in front of the boss.
    if (dashStrikeLive) EndDashStrike();
    DestroyCaution();
}

void Boss1AI::After(float seconds, std::function<void()> action) {
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->ExternalRoutineStarter(std::move(action), seconds);
        return;
    }
    engine::Sequence::Create().AppendInterval(seconds).AppendCallback(std::move(action));
}

GameObject* Boss1AI::EffectsParent() const {
    GameObject* parent = gameObject->Parent();
    return parent ? parent->Parent() : nullptr;
}

void Boss1AI::Swing() {
    SwordSound();
    CircleAttackHitsource();
}

void Boss1AI::CircleAttackHitsource() {
    AIAction* ai = aIAction.Get();
    GameObject* source = hitSourceObj.Get();
    if (!ai || !source) return;
    const glm::vec3 reach = ai->targetVector;
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) sphere->SetEnabled(true);
    engine::DOLocalMove(source, reach, kSwingStep).SetTarget(source);
    // The blow reaches the hero, stays a moment, then the hit source goes home switched off.
    engine::Ref<Boss1AI> self(this);
    engine::Sequence::Create()
        .AppendInterval(kSwingStep)
        .Append(engine::DOLocalMove(source, reach, kSwingStep))
        .Append(engine::DOLocalMove(source, kHitSourceRest, 0.0f))
        .AppendCallback([self] {
            if (self) self->ResetCollider();
        })
        .SetTarget(source);
}

void Boss1AI::attack3() {
    PlaySound("finishAttack");
    CraterFrontRoutine();
}

void Boss1AI::CraterFrontRoutine() {
    const float angle = CalcAngleToTarget();
    const glm::vec3 at = BossPosition();
    GameObject* crater = engine::Prefabs::Instantiate(craterFront, EffectsParent());
    if (!crater) {
        engine::Log::Errorf("닥터 매드의 지면 파동 틀 {} 이 없음", craterFront);
        return;
    }
    crater->transform.SetPosition({at.x, at.y - kGroundDrop, at.z - kCraterBack});
    crater->transform.SetEulerAngles({0.0f, angle, 0.0f});
    // The dust and embers (children 6 and 7) are round sparks with no facing of their own: they turn
    // with the crater.
    GameObject* zone = crater->Child(0);
    if (zone) {
        SetAttacker(zone, false);
        engine::DOLocalMoveZ(zone, kWaveReach, kWaveSweep).SetTarget(zone);
        engine::DOScaleX(zone, kWaveWidth, kWaveSweep).SetTarget(zone);
    }
    const engine::Ref<GameObject> craterRef(crater);
    After(kCraterHurtSeconds, [craterRef] { DisableCollier(craterRef); });
    After(kCraterSeconds, [craterRef] { DestoryObjecet(craterRef); });
}

void Boss1AI::DisableCollier(engine::Ref<GameObject> obj) {
    if (GameObject* object = obj.Get())
        if (GameObject* zone = object->Child(0)) zone->SetActive(false);
}

void Boss1AI::DestoryObjecet(engine::Ref<GameObject> obj) {
    if (GameObject* object = obj.Get()) engine::Destroy(object);
}

void Boss1AI::CraterCircleRoutine() {
    const glm::vec3 at = BossPosition();
    GameObject* ring = engine::Prefabs::Instantiate(craterCircle, EffectsParent());
    if (!ring) {
        engine::Log::Errorf("닥터 매드의 충격파 틀 {} 이 없음", craterCircle);
        return;
    }
    ring->transform.SetPosition({at.x, at.y - kGroundDrop, at.z});
    const engine::Ref<GameObject> ringRef(ring);
    After(kRingSeconds, [ringRef] { DestoryObjecet(ringRef); });
}

void Boss1AI::StampHitSource() {
    GameObject* source = hitSourceObj.Get();
    if (!source) return;
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) {
        sphere->radius = kStampRadius;
        sphere->SetEnabled(true);
    }
    // A timer on the hit source, not a routine of the AI: a hit right after the stamp cannot leave the
    // wide collider on.
    engine::Ref<Boss1AI> self(this);
    engine::Sequence::Create()
        .AppendInterval(kStampSeconds)
        .AppendCallback([self] {
            if (self) self->ResetCollider();
        })
        .SetTarget(source);
}

void Boss1AI::attack4() {
    CraterCircleRoutine();
    PlaySound("explode");
    StampHitSource();
}

void Boss1AI::jump_attack() {
    CraterCircleRoutine();
    StampHitSource();
    PlaySound("explode");
}

void Boss1AI::dashAttack1() {
    SwordSound();
    StartRoutine(DashAttackRoutine());
}

engine::Routine Boss1AI::DashAttackRoutine() {
    GameObject* source = hitSourceObj.Get();
    AIAction* ai = aIAction.Get();
    if (!source || !ai) co_return;
    dashStrikeLive = true;
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) {
        sphere->radius = kDashStrikeRadius;
        sphere->SetEnabled(true);
    }
    source->transform.localPosition = Normalize(ai->targetVector) * kDashStrikeReach;
    co_await engine::Wait(kDashStrikeSeconds);
    EndDashStrike();
}

void Boss1AI::EndDashStrike() {
    dashStrikeLive = false;
    GameObject* source = hitSourceObj.Get();
    if (!source) return;
    source->transform.localPosition = glm::vec3(0.0f);
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) {
        sphere->SetEnabled(false);
        sphere->radius = 0.3f;
    }
}

void Boss1AI::range_attack() {
    PlaySound("moratoriumRange");
    SetAttackerBullet(CalcAngleToTarget());
}

void Boss1AI::SetAttackerBullet(float fireRotation) {
    // The bullet deals the boss's power: no fixed damage.
    ShowBossEffect("shootBlack", BossPosition(), fireRotation, glm::vec3(0.0f), kBulletSeconds, true);
}

float Boss1AI::attack4Caution() {
    if (CautionMark* mark = ShowCautionCircle(cautionCircle, BossPosition(), kCautionRadius)) {
        mark->bossUnit = gameObject;
        mark->isHomming = true;
        nowCautionCircle = mark->gameObject;
    }
    return 1.0f;
}

float Boss1AI::jump_attackCaution() {
    attackPosition = TargetPosition();
    if (CautionMark* mark = ShowCautionCircle(cautionCircle, attackPosition, kCautionRadius))
        nowCautionCircle = mark->gameObject;
    if (BossAction* boss = bossAction.Get()) boss->isEngage = true;
    // A call by name on this component: the hit animation stops routines, not this.
    Invoke("MoveUnit", kJumpDelay);
    return 1.0f;
}

void Boss1AI::MoveUnit() {
    BossAction* boss = bossAction.Get();
    if (!boss || boss->isHitting) return;
    // A fallen boss does not jump.
    if (boss->isFinish || boss->unitData.health <= 0.0f) return;
    MoveAfterAction(true, attackPosition, DistanceToPosition(attackPosition), 1.0f, engine::Ease::OutQuint);
}

void Boss1AI::DestroyCaution() {
    if (GameObject* mark = nowCautionCircle.Get()) engine::Destroy(mark);
    nowCautionCircle = nullptr;
}
