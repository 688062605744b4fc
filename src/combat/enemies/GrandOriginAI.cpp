// The attack AI of "grandOrigin", and the look of its bind, ground energy, shots, explosion, dark balls
// and warning circle: dark red energy with a black heart, and a black-violet dome for the explosion.
#include "combat/enemies/GrandOriginAI.h"

#include <cmath>
#include <utility>

#include "combat/enemies/AttackParts.h"
#include "combat/enemies/BulletHomming.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/EffectSparks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

using engine::Color;
using engine::GameObject;
using namespace attackparts;

namespace {

const char* const kBind = "bind";
const char* const kGroundEnergy = "groundEnergy";
const char* const kShoot = "shoot";
const char* const kExplodeDark = "explodeDark";
const char* const kDarkEnergyBall = "darkEnergyBall";

// The origin's colours: black, deep and bright blood red, and the violet of its darkest energy.
const Color kBlack{0.07f, 0.04f, 0.06f, 1.0f};
const Color kDeepRed{0.55f, 0.03f, 0.08f, 1.0f};
const Color kBlood{0.95f, 0.1f, 0.14f, 1.0f};
const Color kViolet{0.5f, 0.12f, 0.78f, 1.0f};
const Color kDarkViolet{0.16f, 0.03f, 0.26f, 1.0f};

constexpr float kShotHeight = 1.6f;     // the shots leave the origin's chest
constexpr float kShotSpeed = 11.0f;
constexpr float kShotRadius = 0.3f;
constexpr float kBallHeight = 1.4f;
constexpr float kBallSpeed = 5.0f;
constexpr float kBallRadius = 0.5f;
constexpr float kBallTurn = 2.0f;       // degrees a frame toward the hero
constexpr float kBindRadius = 2.6f;
constexpr float kEnergyRadius = 1.8f;
constexpr float kEnergyHeight = 2.6f;

std::string Key(const std::string& name) { return BossTemplateKey(GrandOriginAI::kUnitKey, name); }

engine::SpriteVisual* AddGlow(GameObject* object, glm::vec2 size, Color color, bool billboard) {
    auto* visual = object->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "round";  // a plain white disc, tinted
    visual->label = " ";
    visual->billboard = billboard;
    visual->size = size;
    visual->color = color;
    return visual;
}

// A flat glow lying on the ground, `y` above the object's feet.
GameObject* GroundGlow(GameObject* parent, const char* name, float y, float diameter, Color color) {
    GameObject* disc = GameObject::Create(name, parent);
    disc->transform.localPosition = {0.0f, y, 0.0f};
    disc->transform.localEulerAngles = {90.0f, 0.0f, 0.0f};
    AddGlow(disc, {diameter, diameter}, color, false);
    return disc;
}

engine::SphereCollider* AddSphere(GameObject* object, float radius, const glm::vec3& center, bool enabled) {
    auto* sphere = object->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    sphere->center = center;
    sphere->SetEnabled(enabled);
    return sphere;
}

GameObject* SparksAt(GameObject* parent, const glm::vec3& at, Color color, int count, float lifetime, float speed,
                     float size, bool looping) {
    GameObject* sparks = GameObject::Create("sparks", parent);
    sparks->transform.localPosition = at;
    AddSparks(sparks, color, count, lifetime, speed, size, looping);
    return sparks;
}

// The bind: a ring of blood-red energy bursting out around the origin, chains of sparks flying.
GameObject* BuildBind(GameObject* parent) {
    GameObject* bind = MakeAttackRoot(kBind, parent, true);
    GroundGlow(bind, "ring", 0.05f, kBindRadius * 2.0f, {kBlood.r, kBlood.g, kBlood.b, 0.75f});
    GroundGlow(bind, "heart", 0.06f, kBindRadius * 1.1f, {kDeepRed.r, kDeepRed.g, kDeepRed.b, 0.7f});
    // A red flare behind the boss (the burst is shown unturned, so -z faces the camera).
    GameObject* aura = GameObject::Create("aura", bind);
    aura->transform.localPosition = {0.0f, 1.8f, 0.8f};
    AddGlow(aura, {3.6f, 3.2f}, {kBlood.r, kBlood.g, kBlood.b, 0.45f}, true);
    SparksAt(bind, {0.0f, 0.6f, 0.0f}, kBlood, 36, 0.5f, 5.0f, 0.3f, false)->GetComponent<engine::ParticleEmitter>()
        ->playOnAwake = true;
    AddSphere(bind, kBindRadius, {0.0f, 0.9f, 0.0f}, false);
    AddBody(bind, true, false);
    AddHitSource(bind, true)->isBindAttack = true;
    return FinishAttack(bind);
}

// Ground energy: a pillar of dark red light rising out of a glowing pool. Its root is shown 0.8
// below the hero's feet, so everything stands that much higher in it.
GameObject* BuildGroundEnergy(GameObject* parent) {
    GameObject* energy = MakeAttackRoot(kGroundEnergy, parent, true);
    const float ground = GrandOriginAI::kGroundDepth;
    GroundGlow(energy, "pool", ground + 0.05f, kEnergyRadius * 2.2f, {kBlood.r, kBlood.g, kBlood.b, 0.85f});
    GameObject* column = GameObject::Create("column", energy);
    column->transform.localPosition = {0.0f, ground + kEnergyHeight * 0.5f, -0.3f};
    AddGlow(column, {1.6f, kEnergyHeight + 0.6f}, {kBlood.r, kBlood.g, kBlood.b, 0.55f}, true);
    auto* shape = energy->AddComponent<engine::ShapeVisual>();
    engine::ShapePart core;
    core.kind = engine::ShapePart::Kind::Prism;
    core.sides = 8;
    core.size = {0.3f, kEnergyHeight, 0.3f};
    core.center = {0.0f, ground + kEnergyHeight * 0.5f, 0.9f};
    core.color = kDeepRed;
    core.topColor = kBlood;
    shape->Add(core);
    shape->SetEmission(Shine(kBlood, 0.45f));
    SparksAt(energy, {0.0f, ground + 0.4f, 0.0f}, kBlood, 24, 0.6f, 3.5f, 0.25f, false)
        ->GetComponent<engine::ParticleEmitter>()
        ->playOnAwake = true;
    AddSphere(energy, kEnergyRadius, {0.0f, ground + 0.9f, 0.0f}, false);
    AddBody(energy, true, false);
    AddHitSource(energy, true);
    return FinishAttack(energy);
}

// A fan shot: a dark red dart with a black core and a red trail, its point ahead.
GameObject* BuildShot(GameObject* parent) {
    GameObject* shot = MakeAttackRoot(kShoot, parent, true);
    const glm::vec3 middle{0.0f, kShotHeight, 0.0f};
    GameObject* glow = GameObject::Create("glow", shot);
    glow->transform.localPosition = middle;
    AddGlow(glow, {0.9f, 0.9f}, {kBlood.r, kBlood.g, kBlood.b, 0.8f}, true);
    AddGlowBox(shot, {0.28f, 0.28f, 0.9f}, middle, kDeepRed, kBlood);
    GameObject* tip = GameObject::Create("tip", shot);
    AddGlowBox(tip, {0.14f, 0.14f, 0.4f}, middle + glm::vec3(0.0f, 0.0f, 0.55f), kBlack, kDeepRed);
    GameObject* trail = SparksAt(shot, middle - glm::vec3(0.0f, 0.0f, 0.45f), kBlood, 10, 0.2f, 0.4f, 0.2f, true);
    trail->GetComponent<engine::ParticleEmitter>()->emissionRate = 50.0f;
    AddSphere(shot, kShotRadius, middle, true);
    AddBody(shot, false, false);
    auto* mover = shot->AddComponent<ProjectileMover>();
    mover->speed = kShotSpeed;
    mover->hit = Key("darkHit");
    AddHitSource(shot, true);
    return FinishAttack(shot);
}

// The dark explosion: a black-violet dome over the ground around the origin, a violet glow on the
// ground under it and violet sparks thrown out. Its root sits 0.8 below the boss's feet.
GameObject* BuildExplosion(GameObject* parent) {
    GameObject* blast = MakeAttackRoot(kExplodeDark, parent, true);
    const float ground = 0.8f;
    const float r = GrandOriginAI::kBlastRadius;
    GroundGlow(blast, "floor", ground + 0.05f, r * 2.0f, {kViolet.r, kViolet.g, kViolet.b, 0.75f});
    GroundGlow(blast, "rim", ground + 0.06f, r * 1.6f, {kDarkViolet.r, kDarkViolet.g, kDarkViolet.b, 0.85f});
    // The dome: a black-violet glow standing over the circle, a brighter violet heart inside it;
    // both a little on the camera's side, so the boss shows through them.
    GameObject* dome = GameObject::Create("dome", blast);
    dome->transform.localPosition = {0.0f, ground + r * 0.35f, -1.0f};
    AddGlow(dome, {r * 2.1f, r * 1.3f}, {0.1f, 0.02f, 0.16f, 0.6f}, true);
    GameObject* heart = GameObject::Create("heart", dome);
    heart->transform.localPosition = {0.0f, -0.3f, -0.05f};
    AddGlow(heart, {r * 1.1f, r * 0.7f}, {kViolet.r, kViolet.g, kViolet.b, 0.35f}, true);
    SparksAt(blast, {0.0f, ground + 1.0f, 0.0f}, kViolet, 48, 0.9f, 6.0f, 0.4f, false)
        ->GetComponent<engine::ParticleEmitter>()
        ->playOnAwake = true;
    AddSphere(blast, r, {0.0f, ground, 0.0f}, false);
    AddBody(blast, true, false);
    AddHitSource(blast, true);
    return FinishAttack(blast);
}

// A dark energy ball: a black heart in a blood-red glow with a dark rim, sparks crackling off it.
GameObject* BuildBall(GameObject* parent) {
    GameObject* ball = MakeAttackRoot(kDarkEnergyBall, parent, true);
    const glm::vec3 middle{0.0f, kBallHeight, 0.0f};
    GameObject* glow = GameObject::Create("glow", ball);
    glow->transform.localPosition = middle;
    AddGlow(glow, {1.3f, 1.3f}, {kBlood.r, kBlood.g, kBlood.b, 0.9f}, true);
    // A dark rim keeps the ball apart from the red of a warning circle under it.
    GameObject* rim = GameObject::Create("rim", glow);
    rim->transform.localPosition = {0.0f, 0.0f, 0.02f};
    AddGlow(rim, {1.7f, 1.7f}, {kDarkViolet.r, kDarkViolet.g, kDarkViolet.b, 0.95f}, true);
    GameObject* heart = GameObject::Create("heart", glow);
    heart->transform.localPosition = {0.0f, 0.0f, -0.02f};
    AddGlow(heart, {0.65f, 0.65f}, kBlack, true);
    GameObject* crackle = SparksAt(ball, middle, kBlood, 14, 0.25f, 2.0f, 0.18f, true);
    crackle->GetComponent<engine::ParticleEmitter>()->emissionRate = 56.0f;
    AddSphere(ball, kBallRadius, middle, false);
    AddBody(ball, false, false);
    auto* mover = ball->AddComponent<ProjectileMover>();
    mover->speed = kBallSpeed;
    mover->hit = Key("darkHit");
    ball->AddComponent<BulletHomming>()->sensitivity = kBallTurn;
    AddHitSource(ball, true);
    return FinishAttack(ball);
}

}  // namespace

GrandOriginAI::GrandOriginAI() {
    for (const char* key : {kBind, kGroundEnergy, kShoot, kExplodeDark, kDarkEnergyBall})
        attackEffectDic.emplace_back(key, Key(key));
    cautionCircleObj = Key("cautionCircle");
}

const engine::MethodTable<GrandOriginAI>& GrandOriginAI::Methods() {
    static const engine::MethodTable<GrandOriginAI> table{
        {"attack0", &GrandOriginAI::attack0},
        {"attack1", &GrandOriginAI::attack1},
        {"attack2CautionInRig", &GrandOriginAI::attack2CautionInRig},
        {"attack2", &GrandOriginAI::attack2},
        {"attack3", &GrandOriginAI::attack3},
        {"attack4CautionInRig", &GrandOriginAI::attack4CautionInRig},
        {"attack4", &GrandOriginAI::attack4},
        {"attack5Set", &GrandOriginAI::attack5Set},
        {"attack5", &GrandOriginAI::attack5},
    };
    return table;
}

std::vector<std::string> GrandOriginAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack0", "attack2", "attack3", "attack4", "attack5"};
}

void GrandOriginAI::Furnish(GameObject* unit) { unit->AddComponent<GrandOriginAI>(); }

void GrandOriginAI::RegisterTemplates() {
    engine::Prefabs::Register(Key(kBind), BuildBind);
    engine::Prefabs::Register(Key(kGroundEnergy), BuildGroundEnergy);
    engine::Prefabs::Register(Key(kShoot), BuildShot);
    engine::Prefabs::Register(Key(kExplodeDark), BuildExplosion);
    engine::Prefabs::Register(Key(kDarkEnergyBall), BuildBall);
    engine::Prefabs::Register(Key("darkHit"), [](GameObject* parent) {
        GameObject* hit = MakeAttackRoot("darkHit", parent, true);
        AddSparks(hit, kBlood, 16, 0.35f, 3.0f, 0.24f);
        return FinishAttack(hit);
    });
    engine::Prefabs::Register(Key("cautionCircle"), [](GameObject* parent) {
        return BuildCautionMark(parent, "originCaution", {2.0f, 2.0f}, kBlastWarning);
    });
}

std::string GrandOriginAI::RestrictPattern(const std::string& /*drawn*/, const AttackPatternTable& table) {
    return GrandOriginRestrict(table);
}

std::string GrandOriginAI::GrandOriginRestrict(const AttackPatternTable& specialPatterDic) {
    const GameObject* group = gameObject->Parent();
    const bool alone = !group || group->ChildCount() < kAloneBelow;
    // Both numbers are drawn every time, so that a seeded battle draws the same whatever the group.
    engine::Random& random = engine::Random::Game();
    const int r = random.Range(0, 100);
    const int count = static_cast<int>(specialPatterDic.size());
    const int position = count > 1 ? random.Range(1, count) : 0;
    return ChooseAttack(specialPatterDic, alone, r, position);
}

std::string GrandOriginAI::ChooseAttack(const AttackPatternTable& table, bool alone, int r, int position) {
    if (table.empty()) return "";
    if (table.size() == 1 || (alone && r <= kBindDraw)) return table.front().first;
    return table[static_cast<size_t>(position)].first;
}

void GrandOriginAI::After(float seconds, std::function<void()> action) {
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->ExternalRoutineStarter(std::move(action), seconds);
        return;
    }
    engine::Sequence::Create().AppendInterval(seconds).AppendCallback(std::move(action));
}

GameObject* GrandOriginAI::SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                             float resetTime) {
    return ShowBossEffect(bulletName, BossPosition(), fireRotation, offset, resetTime, true);
}

void GrandOriginAI::HurtBetween(GameObject* effect, float on, float off) {
    if (!effect) return;
    auto* sphere = effect->GetComponent<engine::SphereCollider>();
    if (!sphere) return;
    const engine::Ref<engine::SphereCollider> ref(sphere);
    // A copy taken from its pool again hurts only from its own switch-on.
    sphere->SetEnabled(on <= 0.0f);
    if (on > 0.0f)
        After(on, [ref] {
            if (engine::SphereCollider* s = ref.Get()) s->SetEnabled(true);
        });
    After(off, [ref] {
        if (engine::SphereCollider* s = ref.Get()) s->SetEnabled(false);
    });
}

CautionMark* GrandOriginAI::ShowCircle(GameObject* parent, const glm::vec3& position, float radius, float time) {
    GameObject* object = engine::Prefabs::Instantiate(cautionCircleObj, parent);
    if (!object) {
        engine::Log::Errorf("경고 표시 틀 {} 이 없음", cautionCircleObj);
        return nullptr;
    }
    object->transform.SetPosition(position);
    object->transform.SetEulerAngles(glm::vec3(0.0f));
    auto* mark = object->GetComponent<CautionMark>();
    if (!mark) {
        engine::Log::Errorf("경고 표시 틀 {} 에 CautionMark 가 없음", cautionCircleObj);
        engine::Destroy(object);
        return nullptr;
    }
    mark->circleRadius = radius;
    mark->attackTime = time;
    return mark;
}

void GrandOriginAI::attack0() {
    PlaySound("summonEnergyBall");
    HurtBetween(SetAttackerBullet(kBind, 0.0f, glm::vec3(0.0f), kBindShows), 0.0f, kBindHurts);
}

void GrandOriginAI::attack2CautionInRig() {
    const AIAction* ai = aIAction.Get();
    if (!ai) return;
    attackPos = {ai->targetVector.x, ai->targetVector.y - kGroundDepth, ai->targetVector.z};
    const GameObject* parent = gameObject->Parent();
    if (CautionMark* mark = ShowCircle(parent ? parent->Parent() : nullptr, ai->targetPos, kGroundRadius, kGroundWarning))
        mark->ShowCautionCircle();
}

void GrandOriginAI::attack2() {
    PlaySound("smallExplosion");
    HurtBetween(SetAttackerBullet(kGroundEnergy, 0.0f, attackPos, kGroundShows), kGroundOn, kGroundOff);
}

void GrandOriginAI::attack3() { StartRoutine(attack3Routine()); }

engine::Routine GrandOriginAI::attack3Routine() {
    const float t = CalcAngleToTarget();
    for (int i = 0; i < kFanShots; ++i) {
        const float yaw = t - kFanHalf + kFanStep * static_cast<float>(i);
        PlaySound("rangeMini");
        SetAttackerBullet(kShoot, yaw, DirectionOf(yaw) * kShotAhead, kShotShows);
        co_await engine::Wait(kFanInterval);
    }
}

void GrandOriginAI::attack4CautionInRig() {
    // The mark keeps to the boss's feet while it shows. It lies beside the units rather than on the
    // boss: under the boss's own scale it would warn of a circle smaller than the blast.
    const glm::vec3 here = BossPosition();
    const GameObject* parent = gameObject->Parent();
    CautionMark* mark =
        ShowCircle(parent ? parent->Parent() : nullptr, {here.x, 0.0f, here.z}, kBlastRadius, kBlastWarning);
    if (!mark) return;
    mark->isHomming = true;
    mark->bossUnit = gameObject;
    mark->ShowCautionCircle();
}

void GrandOriginAI::attack4() {
    PlaySound("energyExplosion");
    GameObject* explosion = SetAttackerBullet(kExplodeDark, 0.0f, attack4Offset, kBlastShows);
    if (!explosion) return;
    SetBulletDamage(explosion, kBlastDamage);
    HurtBetween(explosion, kBlastOn, kBlastOff);
}

void GrandOriginAI::attack5() {
    PlaySound("rangeMini");
    for (float yaw : {0.0f, -90.0f, -180.0f, -270.0f}) {
        GameObject* ball = SetAttackerBullet(kDarkEnergyBall, yaw, DirectionOf(yaw) * kShotAhead, kBallShows);
        if (!ball) continue;
        if (auto* homing = ball->GetComponent<BulletHomming>()) {
            homing->attacker = gameObject;
            // A copy takes its target by itself only the first time it flies: a copy from the pool
            // again would steer at whatever the boss fought then.
            homing->aIAction = aIAction;
            homing->targetObj = aIAction ? aIAction->target : engine::Ref<GameObject>();
        }
        HurtBetween(ball, kBallOn, kBallOff);
    }
}
