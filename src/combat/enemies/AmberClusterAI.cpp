// The attack AI of "amberCluster", and the look of its punch flares, amber orbs, their bursts, fire
// lines, fire circle, ground blast and warning marks.
#include "combat/enemies/AmberClusterAI.h"

#include <cmath>
#include <utility>

#include "combat/enemies/AttackParts.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleLayers.h"
#include "combat/units/EffectSparks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/ParticleEmitter.h"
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

// The cluster's colours: deep amber, bright honey and the orange-red of its fire.
const Color kAmber{1.0f, 0.62f, 0.08f, 1.0f};
const Color kHoney{1.0f, 0.86f, 0.35f, 1.0f};
const Color kFlame{1.0f, 0.34f, 0.06f, 1.0f};
const Color kEmber{1.0f, 0.18f, 0.04f, 1.0f};

constexpr float kFistHeight = 1.3f;   // the punch flares at the cluster's fists
// Shared by the orb, its burst and its hit sparks. Their roots stay low and the parts are lifted
// by this amount, so a burst shown at the orb's root position comes out level with the orb.
constexpr float kShotHeight = 1.3f;   // the orbs fly at its chest
constexpr float kShotRadius = 0.35f;
constexpr float kShotSpeed = 3.2f;  // slow enough that the ring bursts around the fight
constexpr float kLineFireLength = 5.0f;  // each fire line runs this far along its yaw
// This is the width of the damage box. The burning strip is drawn 1.2 times and the warning band
// 1.3 times as wide, so the player sees slightly more than what hurts.
constexpr float kLineFireWidth = 1.0f;
// How far the punch's sparks are pushed back or pulled forward in the painter's order, world units.
constexpr float kSparksBias = 0.3f;

const float kDepth = AmberClusterAI::kGroundDepth;

// Registration and lookup both build their keys here, so a template and the attack that shows it
// agree as long as the short name is the same in both places.
std::string Key(const char* name) { return BossTemplateKey(AmberClusterAI::kUnitKey, name); }

engine::SpriteVisual* AddRound(GameObject* object, glm::vec2 size, Color color, bool billboard) {
    auto* visual = object->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "round";  // a white disc, tinted
    visual->label = " ";
    visual->billboard = billboard;
    visual->size = size;
    visual->color = color;
    return visual;
}

// A flat glow lying on the ground at `y` above the object's feet.
GameObject* GroundGlow(GameObject* parent, const char* name, const glm::vec3& at, glm::vec2 size, Color color) {
    GameObject* glow = GameObject::Create(name, parent);
    glow->transform.localPosition = at;
    // The quarter turn about x lays the upright sprite flat, so the second part of `size` runs
    // along z. That is why the fire line passes its width first and its length second.
    glow->transform.localEulerAngles = {90.0f, 0.0f, 0.0f};
    AddRound(glow, size, color, false);
    return glow;
}

// A tongue of flame: an upright orange prism with a hot tip.
engine::ShapePart Flame(const glm::vec3& at, float width, float height) {
    engine::ShapePart flame;
    flame.kind = engine::ShapePart::Kind::Prism;
    flame.sides = 5;
    flame.size = {width, height, width};
    // `at` is the foot of the flame: the centre is raised by half the height. A flame 1.2 high
    // placed at kDepth spans kDepth to kDepth + 1.2.
    flame.center = at + glm::vec3(0.0f, height * 0.5f, 0.0f);
    flame.color = kFlame;
    flame.topColor = kHoney;
    return flame;
}

// The punch's flare: a burst of amber light with sparks (child 1) flying off it. A visual only.
GameObject* BuildPunchFlare(GameObject* parent, const char* name, const glm::vec3& at) {
    GameObject* flare = MakeAttackRoot(name, parent, true);
    GameObject* glow = GameObject::Create("glow", flare);
    glow->transform.localPosition = at;
    AddRound(glow, {1.5f, 1.5f}, {kAmber.r, kAmber.g, kAmber.b, 0.85f}, true);
    // Has to be created after the glow: ShowAttack0Effect takes the sparks as Child(1) and leaves
    // the drawing order alone when it finds fewer than two children.
    GameObject* sparks = GameObject::Create("sparks", flare);
    sparks->transform.localPosition = at;
    AddSparks(sparks, kHoney, 20, 0.4f, 3.2f, 0.22f);
    return FinishAttack(flare);
}

// An amber orb: a glowing honey disc around a faceted amber core, a trail of sparks behind it.
GameObject* BuildBoomShot(GameObject* parent) {
    GameObject* shot = MakeAttackRoot("boomShot", parent, true);
    // Glow, core and collider share this point, so the orb hits where it is drawn. The hit radius
    // of 0.35 is smaller than the glow's half width of 0.5, which makes grazing the rim harmless.
    const glm::vec3 middle{0.0f, kShotHeight, 0.0f};
    GameObject* glow = GameObject::Create("glow", shot);
    glow->transform.localPosition = middle;
    AddRound(glow, {1.0f, 1.0f}, {kAmber.r, kAmber.g, kAmber.b, 0.9f}, true);
    GameObject* core = GameObject::Create("core", shot);
    AddGlowBox(core, glm::vec3(0.38f), middle, kHoney, kAmber);
    // The box is centred on the object's own y axis, so the 45 degree turn shows an edge to the
    // front without moving the core out of the glow.
    core->transform.localEulerAngles = {0.0f, 45.0f, 0.0f};
    GameObject* trail = GameObject::Create("trail", shot);
    trail->transform.localPosition = middle - glm::vec3(0.0f, 0.0f, 0.35f);
    AddSparks(trail, kAmber, 12, 0.25f, 0.5f, 0.16f, true);
    auto* sphere = shot->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kShotRadius;
    sphere->center = middle;
    AddBody(shot, false, false);
    auto* mover = shot->AddComponent<ProjectileMover>();
    mover->speed = kShotSpeed;
    // A template key, not a name from attackEffectDic. It has to match the "boomShotHit" entry in
    // RegisterTemplates.
    mover->hit = Key("boomShotHit");
    AddHitSource(shot, true);
    return FinishAttack(shot);
}

// The burst of an orb still in flight: an orange fireball with sparks; it hurts while its sphere is on.
GameObject* BuildExplosion(GameObject* parent) {
    GameObject* blast = MakeAttackRoot("explosion", parent, true);
    const glm::vec3 middle{0.0f, kShotHeight, 0.0f};
    GameObject* glow = GameObject::Create("glow", blast);
    glow->transform.localPosition = middle;
    AddRound(glow, {2.4f, 2.4f}, {kFlame.r, kFlame.g, kFlame.b, 0.85f}, true);
    GameObject* heart = GameObject::Create("heart", blast);
    heart->transform.localPosition = middle;
    AddRound(heart, {1.2f, 1.2f}, {kHoney.r, kHoney.g, kHoney.b, 0.9f}, true);
    GameObject* sparks = GameObject::Create("sparks", blast);
    sparks->transform.localPosition = middle;
    AddSparks(sparks, kAmber, 28, 0.5f, 3.5f, 0.26f);
    auto* sphere = blast->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // The same constant sizes the ground blast and its warning circle, so changing it alters both
    // attacks. The fireball's sprite sizes are fixed numbers and do not follow it.
    sphere->radius = AmberClusterAI::kBlastRadius;
    sphere->center = middle;
    sphere->SetEnabled(false);  // the burst switches it on
    AddBody(blast, true, false);
    AddHitSource(blast, false);
    return FinishAttack(blast);
}

// A fire line: a row of flames on a burning strip, from the root out along +z. The root is shown
// below the boss's feet, so the fire stands that much higher in it.
GameObject* BuildLineFire(GameObject* parent) {
    GameObject* line = MakeAttackRoot("lineFire", parent, true);
    // Centred half the length out, so the strip covers z from 0 to 5 and begins at the root. The
    // core below lies 0.02 higher so that the two flat sprites do not share a plane.
    GroundGlow(line, "strip", {0.0f, kDepth + 0.03f, kLineFireLength * 0.5f}, {kLineFireWidth * 1.2f, kLineFireLength},
               {kFlame.r, kFlame.g, kFlame.b, 0.8f});
    GroundGlow(line, "core", {0.0f, kDepth + 0.05f, kLineFireLength * 0.5f}, {kLineFireWidth * 0.5f, kLineFireLength},
               {kHoney.r, kHoney.g, kHoney.b, 0.7f});
    auto* shape = line->AddComponent<engine::ShapeVisual>();
    constexpr int kFlames = 8;
    for (int i = 0; i < kFlames; ++i) {
        // Places each flame in the middle of one of eight equal cells 0.625 long: the first stands
        // at z = 0.3125, the last at 4.6875, so neither end of the strip is overshot.
        const float z = kLineFireLength * (static_cast<float>(i) + 0.5f) / static_cast<float>(kFlames);
        // Alternates the flames left and right of the middle. A flame 0.6 wide standing 0.2 off
        // centre reaches about 0.5 sideways, which is half of kLineFireWidth, so the row fills the
        // damage box without leaving it.
        const float sway = (i % 2 == 0 ? 0.2f : -0.2f);
        shape->Add(Flame({sway, kDepth, z}, 0.6f, i % 2 == 0 ? 1.2f : 0.85f));
    }
    shape->SetEmission(Shine(kFlame, 0.6f));
    GameObject* embers = GameObject::Create("embers", line);
    embers->transform.localPosition = {0.0f, kDepth + 0.6f, kLineFireLength * 0.5f};
    auto* sparks = AddSparks(embers, kAmber, 40, 0.8f, 1.6f, 0.26f, true);
    sparks->emissionRate = 50.0f;
    sparks->gravity = -2.0f;  // the embers rise
    auto* box = line->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // Covers the same 5 units as the strip. The centre lies half of the 1.6 height above kDepth,
    // so the box stands on the ground rather than reaching down to the lowered root.
    box->size = {kLineFireWidth, 1.6f, kLineFireLength};
    box->center = {0.0f, kDepth + 0.8f, kLineFireLength * 0.5f};
    box->SetEnabled(false);  // the attack switches it on
    AddBody(line, true, false);
    AddHitSource(line, false);
    return FinishAttack(line);
}

// The fire circle: a burning disc of the warning's size ringed with flames; seven upright capsules
// (one in the middle, six around it) cover the disc.
GameObject* BuildCircleFire(GameObject* parent) {
    GameObject* circle = MakeAttackRoot("circleFire", parent, true);
    // attack3CautionInRig gives the same constant to the warning mark, so the burning disc and the
    // warned circle stay equal when it changes.
    const float r = AmberClusterAI::kCircleRadius;
    GroundGlow(circle, "disc", {0.0f, kDepth + 0.03f, 0.0f}, glm::vec2(2.0f * r), {kFlame.r, kFlame.g, kFlame.b, 0.75f});
    GroundGlow(circle, "heart", {0.0f, kDepth + 0.05f, 0.0f}, glm::vec2(r), {kHoney.r, kHoney.g, kHoney.b, 0.6f});
    auto* shape = circle->AddComponent<engine::ShapeVisual>();
    constexpr int kFlames = 10;
    for (int i = 0; i < kFlames; ++i) {
        const float a = glm::radians(36.0f * static_cast<float>(i));
        // Ten steps of 36 degrees close the ring. The flames stand 0.35 inside the edge and are
        // 0.5 wide, so their outer side ends about 0.1 short of the disc's rim.
        shape->Add(Flame({std::sin(a) * (r - 0.35f), kDepth, std::cos(a) * (r - 0.35f)}, 0.5f, i % 2 ? 0.8f : 1.2f));
    }
    shape->Add(Flame({0.0f, kDepth, 0.0f}, 0.6f, 1.3f));
    shape->SetEmission(Shine(kFlame, 0.6f));
    GameObject* embers = GameObject::Create("embers", circle);
    embers->transform.localPosition = {0.0f, kDepth + 0.6f, 0.0f};
    auto* sparks = AddSparks(embers, kAmber, 40, 0.8f, 2.2f, 0.26f, true);
    sparks->emissionRate = 50.0f;
    sparks->gravity = -2.0f;
    // The outer capsules have radius 1.05 and stand 1.0 inside the edge, so they reach 0.05 past
    // the disc. Six at 60 degrees are as far from each other as from the middle one. No hole opens
    // between them while `ring` stays under about 1.05 times the root of 3, or 1.82; a larger
    // circle needs wider or more capsules.
    const float ring = r - 1.0f;
    // Starts at -1 so that one loop makes both kinds: -1 is the capsule in the middle, where the
    // angle is not used, and 0 to 5 are the ring at 0, 60, up to 300 degrees.
    for (int i = -1; i < 6; ++i) {
        auto* capsule = circle->AddComponent<engine::CapsuleCollider>();
        capsule->isTrigger = true;
        capsule->radius = 1.05f;
        capsule->height = 2.2f;
        const float a = glm::radians(60.0f * static_cast<float>(i));
        capsule->center = i < 0 ? glm::vec3(0.0f, kDepth + 1.1f, 0.0f)
                                : glm::vec3(std::sin(a) * ring, kDepth + 1.1f, std::cos(a) * ring);
        capsule->SetEnabled(false);  // the attack switches them on
    }
    AddBody(circle, true, false);
    AddHitSource(circle, false);
    return FinishAttack(circle);
}

// The small ground blast: a burst of fire rising from a scorched spot.
GameObject* BuildGroundExplosion(GameObject* parent) {
    GameObject* blast = MakeAttackRoot("groundExplosion", parent, true);
    const float r = AmberClusterAI::kBlastRadius;
    GroundGlow(blast, "scorch", {0.0f, kDepth + 0.03f, 0.0f}, glm::vec2(2.0f * r), {kEmber.r, kEmber.g, kEmber.b, 0.8f});
    GameObject* ball = GameObject::Create("ball", blast);
    ball->transform.localPosition = {0.0f, kDepth + 0.7f, 0.0f};
    AddRound(ball, {1.8f, 1.8f}, {kFlame.r, kFlame.g, kFlame.b, 0.85f}, true);
    // Child of the ball, so it takes over the ball's height and needs no position of its own.
    GameObject* heart = GameObject::Create("heart", ball);
    AddRound(heart, {0.9f, 0.9f}, {kHoney.r, kHoney.g, kHoney.b, 0.9f}, true);
    GameObject* sparks = GameObject::Create("sparks", blast);
    sparks->transform.localPosition = {0.0f, kDepth + 0.5f, 0.0f};
    AddSparks(sparks, kAmber, 26, 0.5f, 3.2f, 0.25f);
    auto* sphere = blast->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // Equal to the scorch's radius, since the scorch is drawn 2r across, and to the radius
    // attack4CautionInRig gives the warning.
    sphere->radius = r;
    sphere->center = {0.0f, kDepth + 0.5f, 0.0f};
    sphere->SetEnabled(false);  // the attack switches it on
    AddBody(blast, true, false);
    AddHitSource(blast, false);
    return FinishAttack(blast);
}

// The line warning: a red band on the ground from the boss out along its heading; at the warning's
// full scale it covers the whole fire line.
GameObject* BuildCautionLine(GameObject* parent) {
    // attack2CautionInRig asks for a warning of length kLineLength. Dividing by it here means that
    // a band stretched by that factor measures kLineFireLength, 5.0, whatever kLineLength is.
    constexpr float kBandLength = kLineFireLength / AmberClusterAI::kLineLength;  // at scale 1
    GameObject* mark = GameObject::Create("cautionLine", parent);
    auto* caution = mark->AddComponent<CautionMark>();
    GameObject* band = GameObject::Create("cautionObj", mark);
    // The fire's root is shown kLineFireAhead in front of the boss and its strip is centred 2.5
    // further on. The band uses the same sum, because the warning's root stands at the boss
    // itself.
    band->transform.localPosition = {0.0f, 0.04f, AmberClusterAI::kLineFireAhead + 0.5f * kLineFireLength};
    // Flat on the ground, its length (x) along the boss's heading.
    band->transform.localEulerAngles = {90.0f, 90.0f, 0.0f};
    auto* visual = band->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "glow";
    visual->label = " ";
    visual->billboard = false;
    visual->size = {kBandLength, kLineFireWidth * 1.3f};
    visual->color = kCautionRed;
    caution->cautionObj = band;
    return FinishAttack(mark);
}

}  // namespace

AmberClusterAI::AmberClusterAI() {
    // Maps the short names used by the attacks to template keys. "boomShotHit" is absent because
    // the orb's mover holds its key directly, and the two warnings are kept in their own fields
    // because they are instantiated without this table.
    attackEffectDic = {{"firePunch", Key("firePunch")},   {"firePound", Key("firePound")},
                       {"boomShot", Key("boomShot")},     {"explosion", Key("explosion")},
                       {"lineFire", Key("lineFire")},     {"circleFire", Key("circleFire")},
                       {"groundExplosion", Key("groundExplosion")}};
    cautionLineObj = Key("cautionLine");
    cautionCircleObj = Key("cautionCircle");
}

// Lets the attacks be called by name; the table is built once, on the first call. For attacks 2, 3
// and 4 the "CautionInRig" entry has to be called before the strike, since it stores the place,
// and for the lines also the angles, that the strike reads. Attacks 0 and 1 aim by themselves and
// have no such first half.
const engine::MethodTable<AmberClusterAI>& AmberClusterAI::Methods() {
    static const engine::MethodTable<AmberClusterAI> table{
        {"attack0", &AmberClusterAI::attack0},
        {"attack1", &AmberClusterAI::attack1},
        {"attack2CautionInRig", &AmberClusterAI::attack2CautionInRig},
        {"attack2", &AmberClusterAI::attack2},
        {"attack3CautionInRig", &AmberClusterAI::attack3CautionInRig},
        {"attack3", &AmberClusterAI::attack3},
        {"attack4CautionInRig", &AmberClusterAI::attack4CautionInRig},
        {"attack4", &AmberClusterAI::attack4},
    };
    return table;
}

std::vector<std::string> AmberClusterAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack0", "attack1", "attack2", "attack3", "attack4"};
}

void AmberClusterAI::Furnish(GameObject* unit) { unit->AddComponent<AmberClusterAI>(); }

// Has to run before the first attack, as the effects and warnings are looked up by these keys. The
// warning methods log an error when their template is not found.
void AmberClusterAI::RegisterTemplates() {
    // The punch's flare stands at the fists; the pound's is shown lowered and turned -90 about x (its
    // local +z then points up), so its light sits that far along +z.
    engine::Prefabs::Register(Key("firePunch"), [](GameObject* parent) {
        return BuildPunchFlare(parent, "firePunch", {0.0f, kFistHeight, 0.0f});
    });
    engine::Prefabs::Register(Key("firePound"), [](GameObject* parent) {
        return BuildPunchFlare(parent, "firePound", {0.0f, 0.0f, kDepth + 0.3f});
    });
    engine::Prefabs::Register(Key("boomShot"), BuildBoomShot);
    engine::Prefabs::Register(Key("explosion"), BuildExplosion);
    engine::Prefabs::Register(Key("lineFire"), BuildLineFire);
    engine::Prefabs::Register(Key("circleFire"), BuildCircleFire);
    engine::Prefabs::Register(Key("groundExplosion"), BuildGroundExplosion);
    engine::Prefabs::Register(Key("cautionLine"), BuildCautionLine);
    engine::Prefabs::Register(Key("cautionCircle"), [](GameObject* parent) {
        return BuildCautionMark(parent, "cautionCircle", {2.0f, 2.0f});
    });
    // Shown where an orb hits, through the key stored in the orb's mover. Renaming it means
    // changing BuildBoomShot as well.
    engine::Prefabs::Register(Key("boomShotHit"), [](GameObject* parent) {
        GameObject* hit = MakeAttackRoot("boomShotHit", parent, true);
        hit->transform.localPosition = {0.0f, kShotHeight, 0.0f};
        AddSparks(hit, kHoney, 16, 0.35f, 3.0f, 0.2f);
        return FinishAttack(hit);
    });
}

// The next attack0 starts again with the first punch instead of going on in the middle of the
// combo. Switch-offs already handed to Later are left to run, so fire that is burning still stops
// hurting on time.
void AmberClusterAI::CancelAction() { attack0ComboNum = 0; }

// Returns 1 for a yaw from -90 to 90, both ends included, where the heading does not point towards
// negative z, and -1 beyond that. With the target to the right, yaw 45 gives v = 45 and so 1,
// while yaw 135 gives v = -45 and so -1. The angle is not wrapped: -45 and 315 are the same
// heading but give different results.
int AmberClusterAI::PunchSortingOrder(float angle, float targetVectorX) {
    const float s = targetVectorX > 0.0f ? -1.0f : 1.0f;
    const float v = s * angle + 90.0f;
    return (v < 0.0f || v > 180.0f) ? -1 : 1;
}

// Runs the action on the battle when there is one, so it does not depend on this component's
// routines, and on this component otherwise. The action may outlive the effect it was made for and
// even this AI, so callers capture a Ref, check it when the action runs, and do not capture
// `this`.
void AmberClusterAI::Later(float seconds, std::function<void()> action) {
    if (MainBattleManager* battle = MainBattleManager::Instance())
        battle->ExternalRoutineStarter(std::move(action), seconds);
    else
        StartRoutine(MainBattleManager::ExternalRoutine(std::move(action), seconds));
}

// For effects that start from where the boss stands at the moment of the call. `offset` is added
// as given, so the caller has to turn it to the heading first, as attack1 does. May return null.
GameObject* AmberClusterAI::SetAttackerBullet(const std::string& bulletName, float fireRotation,
                                              const glm::vec3& offset, float resetTime) {
    return ShowBossEffect(bulletName, BossPosition(), fireRotation, offset, resetTime, true);
}

// For effects at a spot chosen earlier: the position comes from the caller, and `distance` moves
// it along `angle`. With distance 0 the effect stands exactly on the spot.
GameObject* AmberClusterAI::SetStaticBullet(const std::string& bulletName, float distance,
                                            const glm::vec3& bulletShowVector, float angle, float time) {
    GameObject* effect =
        ShowBossEffect(bulletName, bulletShowVector, angle, DirectionOf(angle) * distance, time, false);
    if (!effect) return nullptr;
    // Switches on a single collider. That is enough for the line and the ground blast; the fire
    // circle has seven, so attack3 goes through its components itself.
    if (auto* collider = effect->GetComponent<engine::Collider>()) collider->SetEnabled(true);
    return effect;
}

// Ends the damage and the embers but leaves the object in place, since its showing time was set
// separately when it was shown. The Ref is empty if the fire has been destroyed by then, and
// nothing happens.
void AmberClusterAI::StopFire(engine::Ref<GameObject> fireObject) {
    GameObject* fire = fireObject.Get();
    if (!fire) return;
    if (auto* box = fire->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
    for (auto* sparks : fire->GetComponentsInChildren<engine::ParticleEmitter>()) sparks->Stop();
}

void AmberClusterAI::StopCircleFire(engine::Ref<GameObject> bulletObj) {
    GameObject* circle = bulletObj.Get();
    if (!circle) return;
    // Walks through the components because GetComponent would give just one of the seven capsules,
    // and the other six would go on hurting.
    for (const auto& c : circle->Components())
        if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c.get())) capsule->SetEnabled(false);
    for (auto* sparks : circle->GetComponentsInChildren<engine::ParticleEmitter>()) sparks->Stop();
}

// ---- punch combo ----

void AmberClusterAI::attack0() {
    PlaySound("smallExplosion");
    CircleAttackHitsource(attack0ComboNum, CalcAngleToTarget());
}

void AmberClusterAI::CircleAttackHitsource(int attackNum, float angle) {
    TurnHitSource(angle);
    // Steps 0 and 1 are punches, later steps are the pound.
    const bool pound = attackNum >= 2;
    const glm::vec3 here = BossPosition();
    // The pound's light sits at kDepth + 0.3 along local z, which the -90 degree turn points
    // upwards. Starting kGroundDepth below the feet therefore puts it 0.3 above the ground. The
    // punch needs no such shift, its flare being built at fist height.
    const glm::vec3 base = pound ? here - glm::vec3(0.0f, kGroundDepth, 0.0f) : here;
    ShowAttack0Effect(pound ? "firePound" : "firePunch", kPunchAhead, base, CalcAngleToTarget(), kPunchFlareSeconds,
                      pound ? x90rotNegative : glm::vec3(0.0f));
    SwingHitSource({kPunchReach, kPunchStep, kPunchStep, kPunchRadius});
    // Advanced last, after this step has been played, and wrapped so that the step following
    // kComboSteps - 1 is 0 again.
    attack0ComboNum = (attack0ComboNum + 1) % kComboSteps;
}

void AmberClusterAI::ShowAttack0Effect(const std::string& bulletName, float distance, const glm::vec3& bulletShowVector,
                                       float angle, float time, const glm::vec3& rotation) {
    GameObject* effect = ShowOwnAttackEffect(bulletShowVector, bulletName, rotation, DirectionOf(angle) * distance, time);
    // Without an effect or without its sparks child there is nothing to reorder; an effect that
    // was shown stays as it is.
    if (!effect || effect->ChildCount() < 2) return;
    const AIAction* ai = aIAction.Get();
    const int order = PunchSortingOrder(angle, ai ? ai->targetVector.x : 0.0f);
    if (auto* sparks = effect->Child(1)->GetComponent<engine::ParticleEmitter>())
        sparks->depthBias = order < 0 ? kSparksBias : -kSparksBias;
}

// ---- ring of bursting orbs ----

void AmberClusterAI::attack1() {
    // Drawn once for the whole ring: the orbs keep their even spacing of kRingStep and the ring as
    // a whole is turned. With a turn of 10 the third orb flies at 10 + 2 * kRingStep degrees.
    const int turn = engine::Random::Game().Range(0, kRingTurnDraw);
    PlaySound("rangeMini");
    for (int k = 0; k < kRingShots; ++k) {
        const float yaw = static_cast<float>(turn) + kRingStep * static_cast<float>(k);
        // Each orb starts kShotAhead out along its own yaw, so the ring opens as a small circle
        // around the boss instead of all orbs overlapping at its centre.
        GameObject* shot = SetAttackerBullet("boomShot", yaw, DirectionOf(yaw) * kShotAhead, kShotSeconds);
        if (shot) StartRoutine(BoomEffect(shot, kBoomAfter));
    }
}

// Waits, then puts a burst in the place of an orb that is still flying. The Ref is taken by value
// on purpose: the coroutine keeps its own copy across the wait, where a reference to the caller's
// variable would dangle. It also shows whether the orb was destroyed meanwhile.
engine::Routine AmberClusterAI::BoomEffect(engine::Ref<GameObject> originBulletObj, float delayTime) {
    co_await engine::Wait(delayTime);
    GameObject* shot = originBulletObj.Get();
    // An orb that hit something has left already: it does not burst.
    if (!shot || !shot->ActiveInHierarchy()) co_return;
    GameObject* blast = ShowBossEffect("explosion", shot->transform.Position(), 0.0f, glm::vec3(0.0f), kBoomSeconds, false);
    if (!blast) co_return;
    blast->SetActive(true);
    auto* sphere = blast->GetComponent<engine::SphereCollider>();
    if (!sphere) co_return;
    // The template is built with its sphere off, so the burst hurts from this moment until the
    // switch-off below, kBoomHurts later.
    sphere->SetEnabled(true);
    for (auto* sparks : blast->GetComponentsInChildren<engine::ParticleEmitter>()) sparks->Play();
    // The switch-off runs on the battle: a hit on the boss right after the burst must not leave the
    // blast hurting until it goes back to its pool.
    engine::Ref<engine::SphereCollider> hurt(sphere);
    Later(kBoomHurts, [hurt] {
        if (engine::SphereCollider* s = hurt.Get()) s->SetEnabled(false);
    });
}

// ---- fire lines ----

void AmberClusterAI::attack2CautionInRig() {
    const float angle = CalcAngleToTarget();
    // The fan is fixed here, at the warning: one line at the target and one kFanSpread to either
    // side. attack2 burns along these stored angles, so a target that moves after the warning can
    // step out of the fire.
    lineFireAngle = {angle - kFanSpread, angle, angle + kFanSpread};
    const glm::vec3 here = BossPosition();
    GameObject* parent = gameObject->Parent();
    for (float yaw : lineFireAngle) {
        // Hung two levels above the boss's object, so the mark is not a child of the boss and does
        // not turn or move along with it.
        GameObject* line = engine::Prefabs::Instantiate(cautionLineObj, parent ? parent->Parent() : nullptr);
        if (!line) {
            engine::Log::Errorf("경고 표시 틀 {} 이 없음", cautionLineObj);
            // The three lines share one template, so if it is missing for one it is missing for
            // the rest. The loop ends, but the position below is still stored and the attack can
            // go on without its warning.
            break;
        }
        line->transform.SetPosition(here);
        line->transform.SetEulerAngles({0.0f, yaw, 0.0f});
        if (auto* mark = line->GetComponent<CautionMark>())
            mark->ShowCautionLine(kLineLength, kLineWidth, kLineWarning);
        else
            engine::Destroy(line);
    }
    // Taken now rather than in attack2, so the fire starts from where the warnings stood even if
    // the boss has been moved since. Lowered to suit the heights built into the lineFire template.
    lineFirePos = here - glm::vec3(0.0f, kGroundDepth, 0.0f);
}

void AmberClusterAI::attack2() {
    PlaySound("fire");
    for (float yaw : lineFireAngle) {
        GameObject* line = SetStaticBullet("lineFire", kLineFireAhead, lineFirePos, yaw, kLineFireSeconds);
        // A line that could not be shown is skipped on its own; the other angles still burn.
        if (!line) continue;
        if (auto* box = line->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
        SetBulletDamage(line, kAreaDamage);
        engine::Ref<GameObject> fire(line);
        Later(kLineFireHurts, [fire] { StopFire(fire); });
    }
}

// ---- fire circle ----

void AmberClusterAI::attack3CautionInRig() {
    const AIAction* ai = aIAction.Get();
    const glm::vec3 at = ai ? ai->targetPos : TargetPosition();
    // Stored before the mark is made, so each early return below still leaves attack3 a valid
    // place to strike.
    circleFirePos = at - glm::vec3(0.0f, kGroundDepth, 0.0f);
    GameObject* parent = gameObject->Parent();
    GameObject* object = engine::Prefabs::Instantiate(cautionCircleObj, parent ? parent->Parent() : nullptr);
    if (!object) {
        engine::Log::Errorf("경고 표시 틀 {} 이 없음", cautionCircleObj);
        return;
    }
    // The mark lies at the target's own height. The lowered position is meant for the fire alone,
    // whose template adds kGroundDepth back.
    object->transform.SetPosition(at);
    auto* mark = object->GetComponent<CautionMark>();
    if (!mark) {
        engine::Destroy(object);
        return;
    }
    // Radius and time have to be set before ShowCautionCircle, which takes no arguments and so can
    // know them only from the mark.
    mark->circleRadius = kCircleRadius;
    mark->attackTime = kCircleWarning;
    mark->ShowCautionCircle();
}

void AmberClusterAI::attack3() {
    PlaySound("fire");
    // Distance and angle are 0 because the circle is round and centred on the stored spot. The
    // null check that follows matters, as the damage and the capsules are set on the result.
    GameObject* circle = SetStaticBullet("circleFire", 0.0f, circleFirePos, 0.0f, kCircleFireSeconds);
    if (!circle) return;
    SetBulletDamage(circle, kAreaDamage);
    for (const auto& c : circle->Components())
        if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(c.get())) capsule->SetEnabled(true);
    engine::Ref<GameObject> fire(circle);
    Later(kCircleFireHurts, [fire] { StopCircleFire(fire); });
}

// ---- ground explosion ----

void AmberClusterAI::attack4CautionInRig() {
    AIAction* ai = aIAction.Get();
    // Comes before targetPos is read, so the blast is placed with the target as it stands after
    // this check.
    if (ai) ai->CheckTargetAndMirrorUnit(false);
    const glm::vec3 at = ai ? ai->targetPos : TargetPosition();
    engine::Random& random = engine::Random::Game();
    // The two offsets are drawn independently, so the blast falls within a square around the
    // target, not a circle: in a corner it can be about 1.41 times kBlastSpread away.
    const float dx = random.Range(-kBlastSpread, kBlastSpread);
    const float dz = random.Range(-kBlastSpread, kBlastSpread);
    groundExplosionPos = {at.x + dx, at.y - kGroundDepth, at.z + dz};
    GameObject* parent = gameObject->Parent();
    GameObject* object = engine::Prefabs::Instantiate(cautionCircleObj, parent ? parent->Parent() : nullptr);
    if (!object) {
        engine::Log::Errorf("경고 표시 틀 {} 이 없음", cautionCircleObj);
        return;
    }
    // Takes x and z from the stored spot, random offset included, so that the circle marks the
    // real place of the blast, but keeps the target's y because this mark is not built with the
    // extra depth.
    object->transform.SetPosition({groundExplosionPos.x, at.y, groundExplosionPos.z});
    auto* mark = object->GetComponent<CautionMark>();
    if (!mark) {
        engine::Destroy(object);
        return;
    }
    mark->circleRadius = kBlastRadius;
    mark->attackTime = kBlastWarning;
    mark->ShowCautionCircle();
}

void AmberClusterAI::attack4() {
    PlaySound("smallExplosion");
    // Uses the spot stored at the warning and draws nothing at random again; a second draw would
    // move the blast away from its mark.
    GameObject* blast = SetStaticBullet("groundExplosion", 0.0f, groundExplosionPos, 0.0f, kBlastSeconds);
    if (!blast) return;
    SetBulletDamage(blast, kAreaDamage);
    auto* sphere = blast->GetComponent<engine::SphereCollider>();
    if (!sphere) return;
    sphere->SetEnabled(true);
    engine::Ref<engine::SphereCollider> hurt(sphere);
    // The damage ends after kBlastHurts while the effect has its own time, kBlastSeconds. The
    // captured Ref gives null if the sphere has been destroyed in between.
    Later(kBlastHurts, [hurt] {
        if (engine::SphereCollider* s = hurt.Get()) s->SetEnabled(false);
    });
}
