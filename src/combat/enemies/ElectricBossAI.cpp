// The attack AI of "electricBoss", and the look of its bolts, balls, crater and warning circle: bright
// white-yellow bolts from the sky, crackling blue balls, a yellow-red circle on the ground.
#include "combat/enemies/ElectricBossAI.h"

#include "combat/enemies/AttackParts.h"
#include <string>

#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleLayers.h"
#include "combat/units/EffectSparks.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Color;
using engine::GameObject;
using namespace attackparts;

namespace {

const char* const kCrater = "crater";
const char* const kCaution = "caution";
const char* const kThunder = "thunder";
const char* const kElectricBall = "electricBall";

constexpr float kBoltLength = 5.5f;    // from the sky to a little under the ground
constexpr float kBoltReach = 1.3f;     // a bolt hurts this far from its spot
constexpr float kBallHeight = 1.2f;    // the boss throws from its hands
constexpr float kBallRadius = 0.45f;
constexpr float kBallSpeed = 7.0f;
constexpr float kCraterRadius = 2.2f;
constexpr float kCraterDepth = 1.8f;   // the crater is shown this far below the boss's feet

const Color kBoltWhite{1.0f, 1.0f, 0.85f, 1.0f};
const Color kBoltYellow{1.0f, 0.92f, 0.3f, 1.0f};
const Color kBallBlue{0.25f, 0.6f, 1.0f, 1.0f};
const Color kBallCore{0.85f, 0.95f, 1.0f, 1.0f};
const Color kCautionRed{1.0f, 0.2f, 0.08f, 0.0f};
const Color kCautionYellow{1.0f, 0.85f, 0.15f, 0.75f};

std::string OwnKey(const char* name) { return BossTemplateKey(ElectricBossAI::kUnitKey, name); }

engine::BoxVisual* AddGlowBox(GameObject* object, const glm::vec3& size, const glm::vec3& center, Color color,
                              float shine) {
    auto* box = object->AddComponent<engine::BoxVisual>();
    box->size = size;
    box->center = center;
    box->SetColor(color);
    box->SetEmission({color.r * shine, color.g * shine, color.b * shine, 1.0f});
    return box;
}

engine::SpriteVisual* AddGlowSprite(GameObject* object, glm::vec2 size, Color color, bool billboard) {
    auto* visual = object->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "round";  // a plain white disc, tinted
    visual->label = " ";
    visual->billboard = billboard;
    visual->size = size;
    visual->color = color;
    return visual;
}

// A flat glow lying on the ground.
GameObject* GroundGlow(GameObject* parent, const char* name, const glm::vec3& at, float diameter, Color color) {
    GameObject* disc = GameObject::Create(name, parent);
    disc->transform.localPosition = at;
    disc->transform.localEulerAngles = {90.0f, 0.0f, 0.0f};
    AddGlowSprite(disc, {diameter, diameter}, color, false);
    return disc;
}

void AddHitBody(GameObject* object, bool kinematic) {
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->isKinematic = kinematic;
    body->useGravity = false;
    object->AddComponent<EnemyHitSourceColliderScript>()->isBullet = false;
}

// A bolt points down its local +z (the strike turns it by 90 degrees about x from high above its
// spot); its local +y then runs along the ground away from the camera.
GameObject* BuildBolt(GameObject* parent) {
    GameObject* bolt = MakeAttackRoot("electricThunder", parent, true);
    // A white core in a yellow sheath, in three offset pieces so it reads as a jagged streak.
    const float piece = kBoltLength / 3.0f;
    const float jag[3] = {0.0f, 0.22f, -0.12f};
    for (int i = 0; i < 3; ++i) {
        GameObject* part = GameObject::Create("bolt" + std::to_string(i), bolt);
        const glm::vec3 middle{jag[i], 0.0f, piece * (static_cast<float>(i) + 0.5f)};
        AddGlowBox(part, {0.5f, 0.5f, piece + 0.1f}, middle, kBoltYellow, 0.8f);
        AddGlowBox(part, {0.24f, 0.55f, piece + 0.15f}, middle, kBoltWhite, 1.0f);
    }
    // Where it strikes: a bright splash on the ground and a burst of sparks. The strike stands half a
    // unit nearer the camera than its spot; local +y of the turned bolt points away from the camera.
    const glm::vec3 spot{0.0f, 0.5f, kBoltLength - 0.5f};
    GameObject* splash = GameObject::Create("splash", bolt);
    splash->transform.localPosition = spot + glm::vec3(0.0f, 0.0f, 0.45f);
    AddGlowSprite(splash, {2.6f, 2.6f}, {1.0f, 0.95f, 0.55f, 0.9f}, false);
    GameObject* sparks = GameObject::Create("sparks", bolt);
    sparks->transform.localPosition = spot + glm::vec3(0.0f, 0.0f, 0.2f);
    AddSparks(sparks, kBoltYellow, 24, 0.35f, 4.0f, 0.25f);
    auto* sphere = bolt->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kBoltReach;
    sphere->center = spot;
    AddHitBody(bolt, true);
    return FinishAttack(bolt);
}

// A crackling blue sphere: a glow that faces the camera around a bright core, sparks flying off it.
GameObject* BuildBall(GameObject* parent) {
    GameObject* ball = MakeAttackRoot("electricBall", parent, true);
    const glm::vec3 middle{0.0f, kBallHeight, 0.0f};
    GameObject* glow = GameObject::Create("glow", ball);
    glow->transform.localPosition = middle;
    AddGlowSprite(glow, {1.1f, 1.1f}, {kBallBlue.r, kBallBlue.g, kBallBlue.b, 0.95f}, true);
    auto* shape = ball->AddComponent<engine::ShapeVisual>();
    engine::ShapePart core;
    core.kind = engine::ShapePart::Kind::Prism;
    core.sides = 12;
    core.size = {0.45f, 0.45f, 0.45f};
    core.center = middle - glm::vec3(0.0f, 0.22f, 0.0f);
    core.color = kBallCore;
    core.topColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    shape->Add(core);
    shape->SetEmission({0.5f, 0.7f, 1.0f, 1.0f});
    GameObject* crackle = GameObject::Create("crackle", ball);
    crackle->transform.localPosition = middle;
    auto* sparks = AddSparks(crackle, {0.75f, 0.9f, 1.0f, 1.0f}, 14, 0.2f, 2.2f, 0.14f, true);
    sparks->emissionRate = 70.0f;
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kBallRadius;
    sphere->center = middle;
    AddHitBody(ball, false);
    ball->AddComponent<ProjectileMover>()->speed = kBallSpeed;
    return FinishAttack(ball);
}

// The knock-back crater: a scorched ring with a blue flash, and sparks thrown up from it.
GameObject* BuildCrater(GameObject* parent) {
    GameObject* crater = MakeAttackRoot("electricCrater", parent, true);
    GameObject* ring = GameObject::Create("ring", crater);
    ring->transform.localPosition = {0.0f, kCraterDepth, 0.0f};
    auto* shape = ring->AddComponent<engine::ShapeVisual>();
    engine::ShapePart scorch;
    scorch.kind = engine::ShapePart::Kind::Prism;
    scorch.sides = 18;
    scorch.size = {kCraterRadius * 2.0f, 0.02f, kCraterRadius * 2.0f};
    scorch.center = {0.0f, 0.02f, 0.0f};
    scorch.color = {0.22f, 0.24f, 0.32f, 1.0f};
    shape->Add(scorch);
    GroundGlow(ring, "flash", {0.0f, 0.05f, 0.0f}, kCraterRadius * 2.2f, {0.35f, 0.65f, 1.0f, 0.85f});
    GameObject* sparks = GameObject::Create("sparks", ring);
    sparks->transform.localPosition = {0.0f, 0.3f, 0.0f};
    AddSparks(sparks, kBoltYellow, 30, 0.6f, 3.0f, 0.3f);
    auto* sphere = crater->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kCraterRadius;
    sphere->center = {0.0f, kCraterDepth, 0.0f};
    AddHitBody(crater, true);
    return FinishAttack(crater);
}

// The warning circle of a strike: a red glow on the ground with a yellow heart, growing and fading in
// over the warning time; the mark takes itself away when that time ends.
GameObject* BuildCaution(GameObject* parent) {
    GameObject* mark = MakeAttackRoot("electricCaution", parent, true);
    auto* caution = mark->AddComponent<CautionMark>();
    caution->circleRadius = ElectricBossAI::kCautionRadius;
    caution->attackTime = ElectricBossAI::kStrikeWarning;
    // Radius 1 at scale 1: the mark's scale is its radius.
    GameObject* sprite = GroundGlow(mark, "cautionObj", {0.0f, 0.04f, 0.0f}, 2.0f, kCautionRed);
    GameObject* heart = GameObject::Create("heart", sprite);
    heart->transform.localPosition = {0.0f, 0.0f, -0.01f};
    AddGlowSprite(heart, {1.1f, 1.1f}, kCautionYellow, false);
    caution->cautionObj = sprite;
    return FinishAttack(mark);
}

}  // namespace

// Operations that animation events may call on this AI, by event name.
const engine::MethodTable<ElectricBossAI>& ElectricBossAI::Methods() {
    static const engine::MethodTable<ElectricBossAI> table{
        {"attack0", &ElectricBossAI::attack0}, {"attack1", &ElectricBossAI::attack1},
        {"attack2", &ElectricBossAI::attack2}, {"attack3", &ElectricBossAI::attack3},
        {"attack4", &ElectricBossAI::attack4},
    };
    return table;
}

std::vector<std::string> ElectricBossAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack1", "attack2", "attack3", "attack4"};
}

void ElectricBossAI::Furnish(GameObject* unit) {
    auto* ai = unit->AddComponent<ElectricBossAI>();
    for (const char* key : {kCrater, kCaution, kThunder, kElectricBall}) ai->attackEffectDic.emplace_back(key, OwnKey(key));
}

void ElectricBossAI::RegisterTemplates() {
    engine::Prefabs::Register(OwnKey(kCrater), BuildCrater);
    engine::Prefabs::Register(OwnKey(kCaution), BuildCaution);
    engine::Prefabs::Register(OwnKey(kThunder), BuildBolt);
    engine::Prefabs::Register(OwnKey(kElectricBall), BuildBall);
}

void ElectricBossAI::attack0() { SetAttackerKnockBack(); }

GameObject* ElectricBossAI::SetAttackerKnockBack() {
    PlaySound("thunderKnightKnockBack");
    return ShowBossEffect(kCrater, BossPosition(), 0.0f, kCraterOffset, kCraterSeconds, false);
}

void ElectricBossAI::attack1() {
    for (int i = 0; i < kRandomStrikes; ++i) RandomLocationThunder();
}

void ElectricBossAI::RandomLocationThunder() {
    engine::Random& random = engine::Random::Game();
    const glm::vec3 boss = BossPosition();
    const float dx = random.Range(-kRandomReach, kRandomReach);
    const float dz = random.Range(-kRandomReach, kRandomReach);
    StartRoutine(ThunderAttackProcess({boss.x + dx, boss.y, boss.z + dz}));
}

void ElectricBossAI::attack2() {
    const AIAction* ai = aIAction.Get();
    const GameObject* target = ai ? ai->target.Get() : nullptr;
    if (!target) return;  // no hero to aim at
    StartRoutine(ThunderAttackProcess(target->transform.Position()));
}

engine::Routine ElectricBossAI::ThunderAttackProcess(glm::vec3 location) {
    // The circle comes from the pool and goes away by itself when its warning ends; a copy that is
    // gone is made again by the pool when it runs short.
    if (GameObject* mark = ShowOwnAttackEffect(location, kCaution, glm::vec3(0.0f), glm::vec3(0.0f), kStrikeWarning))
        if (auto* caution = mark->GetComponent<CautionMark>()) {
            // A copy the pool took back before the mark could vanish still shows its last glow: each
            // warning fades in from nothing.
            if (GameObject* sprite = caution->cautionObj.Get())
                if (auto* glow = sprite->GetComponent<engine::SpriteVisual>()) glow->SetAlpha(0.0f);
            caution->ShowCautionCircle();
        }
    co_await engine::Wait(kStrikeWarning);
    for (int i = 0; i < kBoltsPerStrike; ++i) {
        PlaySound("thunderKnightThunder");
        SetAttacker(ShowOwnAttackEffect(location, kThunder, kBoltRotation, kBoltOffset, kBoltSeconds), false);
        co_await engine::Wait(kBoltInterval);
    }
}

void ElectricBossAI::attack3() { StartRoutine(attack3Routine()); }

engine::Routine ElectricBossAI::attack3Routine() {
    const float base = engine::Random::Game().Range(0, 100) <= 49 ? kCrossTurn : 0.0f;
    for (float offset : {0.0f, 90.0f, 180.0f, 270.0f}) {
        PlaySound("thunderKnightElectricBall");
        SetAttackerElectricBall(base + offset);
    }
    co_await engine::Wait(kCrossRest);
}

void ElectricBossAI::attack4() {
    const float angle = CalcAngleToTarget();
    PlaySound("thunderKnightElectricBall");
    for (float turn : {kFanSpread, 0.0f, -kFanSpread}) SetAttackerElectricBall(angle + turn);
}

void ElectricBossAI::SetAttackerElectricBall(float fireRotation) {
    ShowBossEffect(kElectricBall, BossPosition(), fireRotation, glm::vec3(0.0f), kBallSeconds, false);
}
