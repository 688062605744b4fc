// The attack AI of "whiteCrystal", and the look of its icicles, clouds and line warning.
#include "combat/enemies/WhiteCrystalAI.h"

#include "combat/enemies/AttackParts.h"
#include <cmath>

#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleLayers.h"
#include "combat/units/EffectManager.h"
#include "combat/units/EffectSparks.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

const glm::vec3 kHitSourceRest{0.0f, 0.0f, 0.1f};

// The crystal's colours: frost white and pale ice cyan.
const Color kFrost{0.92f, 0.97f, 1.0f, 1.0f};
const Color kIce{0.62f, 0.92f, 1.0f, 1.0f};
const Color kIceGlow{0.45f, 0.85f, 1.0f, 1.0f};

// Roots of the icicles stay at ground level and their parts are raised by this much. Boxes, trail
// and collider must share the value, or the hit area parts from what is seen.
constexpr float kShotHeight = 1.4f;     // icicles fly at the crystal's chest
constexpr float kSmallSpeed = 9.0f;
constexpr float kBigSpeed = 5.0f;
constexpr float kCloudSpeed = 0.8f;     // the clouds drift slowly outward
constexpr float kCloudRadius = 0.9f;

// Registration and lookup both build their keys here, so a template is found only if the same
// short name is used on both sides.
std::string Key(const char* name) { return BossTemplateKey(whiteCrystalAI::kUnitKey, name); }

// A share of the glow shines through, enough to light the ice against the ground.
constexpr float kIceShine = 0.45f;

void AddTrail(GameObject* shot, float back, float size) {
    GameObject* trail = GameObject::Create("trail", shot);
    // Forward is +z, so a positive distance puts the trail behind the shot.
    trail->transform.localPosition = {0.0f, kShotHeight, -back};
    auto* sparks = AddSparks(trail, kIceGlow, 10, 0.2f, 0.4f, size, true);
    sparks->emissionRate = 50.0f;
}

// A flying icicle: a long shard of ice with a brighter core, its point ahead.
GameObject* BuildIcicle(GameObject* parent, const char* name, float scale, float speed) {
    // The scale applies to sizes and to distances along the flight, but not to kShotHeight: the
    // big icicle, at scale 2.4, flies at the same height as the small one.
    GameObject* shot = MakeAttackRoot(name, parent, true);
    AddGlowBox(shot, glm::vec3(0.2f, 0.2f, 0.8f) * scale, {0.0f, kShotHeight, 0.0f}, kIce, kIceGlow);
    GameObject* tip = GameObject::Create("tip", shot);
    // At scale 1 the body ends at 0.4 and the tip runs from 0.375 to 0.725, so the two overlap
    // slightly and leave no gap.
    AddGlowBox(tip, glm::vec3(0.1f, 0.1f, 0.35f) * scale, {0.0f, kShotHeight, 0.55f * scale}, kFrost, kFrost);
    GameObject* fins = GameObject::Create("fins", shot);
    AddGlowBox(fins, glm::vec3(0.42f, 0.06f, 0.3f) * scale, {0.0f, kShotHeight, -0.2f * scale}, kIce, kIceGlow);
    AddTrail(shot, 0.4f * scale, 0.12f * scale);
    auto* sphere = shot->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // The hit sphere is much shorter than the shard: at scale 1 it reaches 0.25 ahead of the
    // centre, while the tip reaches 0.725.
    sphere->radius = 0.25f * scale;
    sphere->center = {0.0f, kShotHeight, 0.0f};
    AddBody(shot, false, false);
    auto* mover = shot->AddComponent<ProjectileMover>();
    mover->speed = speed;
    // Names the template of the impact effect, which RegisterTemplates must have registered under
    // the same key.
    mover->hit = Key("icicleHit");
    auto* source = shot->AddComponent<EnemyHitSourceColliderScript>();
    source->isBullet = true;
    return FinishAttack(shot);
}

// A ground icicle: a cluster of upright shards standing on the ground. Its root is shown 0.8 below
// the boss's feet, so the shards stand that much higher in it.
GameObject* BuildGroundIcicle(GameObject* parent) {
    GameObject* icicle = MakeAttackRoot("icicleGround", parent, true);
    const float ground = whiteCrystalAI::kGroundDepth;
    auto* shape = icicle->AddComponent<engine::ShapeVisual>();
    engine::ShapePart shard;
    shard.kind = engine::ShapePart::Kind::Prism;
    shard.sides = 5;
    shard.size = {0.45f, 1.5f, 0.45f};
    // The prism is 1.5 high, so its centre lies half of that above the ground. In the root that is
    // 0.8 + 0.75 = 1.55; with the root sunk by 0.8 the shard stands from 0 to 1.5 above the boss's
    // feet.
    shard.center = {0.0f, ground + 0.75f, 0.0f};
    shard.color = kIce;
    shard.topColor = kFrost;
    shape->Add(shard);
    // Copied from the shard to keep its prism kind, then flattened into an eight-sided plate 0.04
    // thick that rests on the ground.
    engine::ShapePart base = shard;
    base.sides = 8;
    base.size = {1.0f, 0.04f, 1.0f};
    base.center = {0.0f, ground + 0.02f, 0.0f};
    base.color = kIceGlow;
    base.topColor = kIce;
    shape->Add(base);
    shape->SetEmission(Shine(kIceGlow, kIceShine));
    // Runs for -1 and 1 only, giving one small shard on each side. Turning by -25 degrees times
    // the side leans each one outward.
    for (int side = -1; side <= 1; side += 2) {
        GameObject* small = GameObject::Create("shard", icicle);
        small->transform.localPosition = {0.25f * static_cast<float>(side), ground, 0.1f};
        small->transform.localEulerAngles = {0.0f, 0.0f, -25.0f * static_cast<float>(side)};
        // The box is centred at half its 0.9 height, so its foot lies at the pivot and the lean
        // turns it about the ground point.
        AddGlowBox(small, {0.2f, 0.9f, 0.2f}, {0.0f, 0.45f, 0.0f}, kFrost, kIceGlow);
    }
    GameObject* frost = GameObject::Create("frost", icicle);
    frost->transform.localPosition = {0.0f, ground + 0.3f, 0.0f};
    AddSparks(frost, kFrost, 18, 0.5f, 2.0f, 0.16f)->playOnAwake = true;
    // HurtFor finds the collider with GetComponent on the root, so the hurt box must be here and
    // not on one of the child shards.
    auto* box = icicle->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {0.8f, 1.5f, 0.8f};
    box->center = {0.0f, ground + 0.75f, 0.0f};
    box->SetEnabled(false);  // the attack switches it on while the icicle rises
    AddBody(icicle, true, false);
    // There is no ProjectileMover, unlike on the icicles and clouds: this one stays where it is
    // shown.
    icicle->AddComponent<EnemyHitSourceColliderScript>();
    return FinishAttack(icicle);
}

// An ice cloud: a translucent puff of frost that drifts outward, snow falling out of it.
GameObject* BuildCloud(GameObject* parent) {
    GameObject* cloud = MakeAttackRoot("iceCloud", parent, true);
    const glm::vec3 puffs[] = {{0.0f, 1.0f, 0.0f}, {-0.45f, 0.85f, 0.1f}, {0.45f, 0.9f, -0.1f}};
    const float sizes[] = {1.5f, 1.0f, 1.1f};
    // Positions and sizes are paired by index, so both arrays and this count must change together.
    for (int i = 0; i < 3; ++i) {
        GameObject* puff = GameObject::Create("puff", cloud);
        puff->transform.localPosition = puffs[i];
        auto* sprite = puff->AddComponent<engine::SpriteVisual>();
        sprite->spriteKey = "round";
        sprite->label = " ";
        sprite->size = glm::vec2(sizes[i]);
        sprite->color = {0.72f, 0.88f, 1.0f, 0.6f};
    }
    GameObject* snow = GameObject::Create("snow", cloud);
    snow->transform.localPosition = {0.0f, 0.9f, 0.0f};
    auto* sparks = AddSparks(snow, {0.8f, 0.93f, 1.0f, 0.85f}, 24, 0.8f, 0.5f, 0.22f, true);
    sparks->emissionRate = 30.0f;
    auto* sphere = cloud->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kCloudRadius;
    sphere->center = {0.0f, 0.9f, 0.0f};
    AddBody(cloud, false, false);
    auto* mover = cloud->AddComponent<ProjectileMover>();
    // The cloud uses the same mover and impact effect as the icicles; only its slow speed makes it
    // drift.
    mover->speed = kCloudSpeed;
    mover->hit = Key("icicleHit");
    auto* source = cloud->AddComponent<EnemyHitSourceColliderScript>();
    source->isBullet = true;
    return FinishAttack(cloud);
}

// The line warning: a red band on the ground from the boss out along its heading. The mark's x scale
// stretches it; at the warning's full scale it covers the whole row of ground icicles.
GameObject* BuildCautionLine(GameObject* parent) {
    constexpr float kBandLength = 4.6f;  // at scale 1
    GameObject* mark = GameObject::Create("cautionLine", parent);
    auto* caution = mark->AddComponent<CautionMark>();
    GameObject* band = GameObject::Create("cautionObj", mark);
    // The centre is set for the stretched band, not for scale 1. The full length is 1.6 * 4.6 =
    // 7.36, so the centre is 0.5 + 3.68 - 0.4 = 3.78 ahead of the boss and the near end about 0.1
    // ahead. Changing kLineLength moves the centre with it.
    band->transform.localPosition = {0.0f, 0.04f, whiteCrystalAI::kGroundFirst +
                                                      0.5f * whiteCrystalAI::kLineLength * kBandLength - 0.4f};
    // Flat on the ground, its length (x) along the boss's heading.
    band->transform.localEulerAngles = {90.0f, 90.0f, 0.0f};
    auto* visual = band->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "glow";
    visual->label = " ";
    // A billboard would turn to face the camera and lose the flat rotation set above.
    visual->billboard = false;
    visual->size = {kBandLength, 1.3f};
    // Alpha starts at 0, so the band is unseen until its alpha is raised.
    visual->color = {1.0f, 0.12f, 0.08f, 0.0f};
    caution->cautionObj = band;
    return FinishAttack(mark);
}

// The swing: a fan of frost sparks.
GameObject* BuildSwing(GameObject* parent) {
    GameObject* swing = GameObject::Create("swing", parent);
    auto* sparks = swing->AddComponent<engine::ParticleEmitter>();
    // The emitter neither loops nor plays on awake, so a new swing gives off nothing until it is
    // told to play.
    sparks->looping = false;
    sparks->playOnAwake = false;
    sparks->maxParticles = 18;
    sparks->lifetime = 0.4f;
    sparks->speed = 2.5f;
    sparks->size = 0.2f;
    sparks->color = kIce;
    return swing;
}

}  // namespace

whiteCrystalAI::whiteCrystalAI() {
    // The first name of each pair is what the attacks pass to ShowBossEffect, the second the
    // template behind it. The swing is missing here because SetUp hands it to the EffectManager,
    // and the line warning because attack3CautionInRig instantiates it directly.
    attackEffectDic = {{"icicleSmall", Key("icicleSmall")},
                       {"icicleBig", Key("icicleBig")},
                       {"icicleGround", Key("icicleGround")},
                       {"iceCloud", Key("iceCloud")}};
    cautionLineObj = Key("cautionLine");
}

// The ground-icicle attack has two entries: the warning stores the aim and attack3 uses it, so the
// warning has to be called first.
const engine::MethodTable<whiteCrystalAI>& whiteCrystalAI::Methods() {
    static const engine::MethodTable<whiteCrystalAI> table{
        {"attack0", &whiteCrystalAI::attack0},
        {"attack1", &whiteCrystalAI::attack1},
        {"attack2", &whiteCrystalAI::attack2},
        {"attack3CautionInRig", &whiteCrystalAI::attack3CautionInRig},
        {"attack3", &whiteCrystalAI::attack3},
        {"attack4", &whiteCrystalAI::attack4},
    };
    return table;
}

std::vector<std::string> whiteCrystalAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack0", "attack1", "attack2", "attack3", "attack4"};
}

void whiteCrystalAI::Furnish(GameObject* unit) { unit->AddComponent<whiteCrystalAI>(); }

// Each key gets a builder that makes one object under the given parent. Both icicle sizes share
// BuildIcicle and differ only in name, scale and speed.
void whiteCrystalAI::RegisterTemplates() {
    engine::Prefabs::Register(Key("icicleSmall"),
                              [](GameObject* parent) { return BuildIcicle(parent, "icicleSmall", 1.0f, kSmallSpeed); });
    engine::Prefabs::Register(Key("icicleBig"),
                              [](GameObject* parent) { return BuildIcicle(parent, "icicleBig", 2.4f, kBigSpeed); });
    engine::Prefabs::Register(Key("icicleGround"), BuildGroundIcicle);
    engine::Prefabs::Register(Key("iceCloud"), BuildCloud);
    engine::Prefabs::Register(Key("cautionLine"), BuildCautionLine);
    engine::Prefabs::Register(Key("swing"), BuildSwing);
    // One impact effect serves both icicle sizes and the clouds, through the hit key of their
    // movers.
    engine::Prefabs::Register(Key("icicleHit"), [](GameObject* parent) {
        GameObject* hit = MakeAttackRoot("icicleHit", parent, true);
        hit->transform.localPosition = {0.0f, kShotHeight, 0.0f};
        AddSparks(hit, kFrost, 16, 0.35f, 3.0f, 0.2f);
        return FinishAttack(hit);
    });
}

void whiteCrystalAI::SetUp() {
    // The swing's frost is a character effect of this boss's own.
    if (EffectManager* effects = EffectManager::Instance(); effects && !effects->CharacterPool("swing")) {
        // Added only while no such pool exists, so a further boss of this kind does not enter the
        // swing twice. SetInit comes after the entry so that the entry is in the dictionary when
        // it runs.
        effects->effectDictionary.emplace_back("swing", Key("swing"));
        effects->SetInit();
    }
    BossAI::SetUp();
}

// A cancelled boss begins its swing order again from the first "left".
void whiteCrystalAI::CancelAction() { attackNum = 0; }

// The rotation turns the shot and the offset moves its starting point. Callers derive both from
// one angle, so a shot starts ahead of the boss in its own direction of flight.
GameObject* whiteCrystalAI::SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& offset,
                                              float resetTime) {
    return ShowBossEffect(bulletName, BossPosition(), fireRotation, offset, resetTime, true);
}

// The caller must pass a live object, since it is used unchecked. Both sizes carry their parts at
// kShotHeight above the root, so the small icicles appear at the height of the big one without an
// offset.
void whiteCrystalAI::SetExplosionBullet(GameObject* bigObj, float fireRotation, float resetTime) {
    ShowBossEffect("icicleSmall", bigObj->transform.Position(), fireRotation, glm::vec3(0.0f), resetTime, true);
}

// The name passed in is ignored. The position is counted from icicleGroundPos, stored at the
// warning, so the row stays on the warned line even if the boss has moved since.
GameObject* whiteCrystalAI::SetStaticBullet(const std::string& /*bulletName*/, float distance,
                                            const glm::vec3& bulletShowVector) {
    return ShowBossEffect("icicleGround", icicleGroundPos, 0.0f, bulletShowVector * distance, kGroundShows, false);
}

// Static, and given only a reference to the collider, so it needs neither the AI nor the effect to
// outlive the wait.
engine::Routine whiteCrystalAI::DisableCollider(engine::Ref<engine::Collider> collider, float time) {
    co_await engine::Wait(time);
    if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

// Accepts null, so callers can pass on the result of showing an effect without checking it. An
// effect without a collider is left as it is.
void whiteCrystalAI::HurtFor(GameObject* effect, float time) {
    if (!effect) return;
    engine::Collider* collider = effect->GetComponent<engine::Collider>();
    if (!collider) return;
    collider->SetEnabled(true);
    // The switch-off runs on the battle, not on this AI: a hit that stops the boss's routines must not
    // leave the effect hurting until it goes back to its pool.
    if (MainBattleManager* battle = MainBattleManager::Instance())
        battle->ExternalItenticalRoutineStarter(DisableCollider(collider, time));
    else
        StartRoutine(DisableCollider(collider, time));
}

void whiteCrystalAI::attack0() { StartRoutine(attack0Routine()); }

engine::Routine whiteCrystalAI::attack0Routine() {
    for (int i = 0; i < kSpiralShots; ++i) {
        PlaySound("icicle");
        // Angles run 0, -18, -36 and so on to -342: 20 steps of 18 degrees make one full turn,
        // with the last shot 1.9 seconds after the first. The spiral starts at angle 0 and is not
        // aimed at the hero.
        const float yaw = kSpiralStep * static_cast<float>(i);
        SetAttackerBullet("icicleSmall", yaw, DirectionOf(yaw) * kShotAhead, kSmallIcicleLife);
        co_await engine::Wait(kSpiralInterval);
    }
}

void whiteCrystalAI::attack1() {
    PlaySound("swing");
    // The index stays in range because the end of this method wraps it: after entry 8 it becomes
    // 9, equals the array size and returns to 0.
    const std::string& dir = attackDirArr[static_cast<size_t>(attackNum)];
    if (dir == "all") {
        // "all" starts both side swings in the same call but still uses up a single entry of the
        // order.
        CircleAttackHitsource("left");
        CircleAttackHitsource("right");
    } else {
        CircleAttackHitsource(dir);
    }
    attackNum += 1;
    if (attackNum >= static_cast<int>(attackDirArr.size())) attackNum = 0;
}

void whiteCrystalAI::CircleAttackHitsource(const std::string& dir) {
    // Any direction other than "right" counts as left, so "all" has to be split up before it gets
    // here.
    const glm::vec3 v = dir == "right" ? toRight : toLeft;
    ShowNormalAttackEffect(v, "swing");
    SwingHitSourceTo(v, kHitSourceRest, kSwingStep, kSwingStep, kSwingRadius);
}

void whiteCrystalAI::attack2() {
    // The angle is taken once and used for both the heading and the starting offset.
    const float fireRotation = CalcAngleToTarget();
    PlaySound("icicle");
    GameObject* big =
        SetAttackerBullet("icicleBig", fireRotation, DirectionOf(fireRotation) * kShotAhead, kBigIcicleLife);
    // The icicle is given 2.1 seconds and bursts after 2.0, so it is still active when the burst
    // comes. A life shorter than kBurstAfter would make the check in the routine fail, and there
    // would be no burst.
    if (big) StartRoutine(attack2SplitBullet(big));
}

// Takes a reference rather than a pointer, because the big icicle may be destroyed during the
// wait.
engine::Routine whiteCrystalAI::attack2SplitBullet(engine::Ref<GameObject> icicleBigObj) {
    co_await engine::Wait(kBurstAfter);
    PlaySound("icicle");
    GameObject* big = icicleBigObj.Get();
    // An icicle that hit something has left already: it does not burst.
    if (!big || !big->ActiveInHierarchy()) co_return;
    // Eight shots at 0, 45, up to 315 degrees close a full ring, whatever way the big icicle was
    // heading. The 45 fits kBurstShots = 8; another count needs another step.
    for (int i = 0; i < kBurstShots; ++i) SetExplosionBullet(big, 45.0f * static_cast<float>(i), kSmallIcicleLife);
}

// Fixes the aim of the whole attack: angle and position are stored here and attack3 reads them
// later, so a hero who moves after the warning can leave the line. They are stored before the mark
// is created, so the icicles still follow the aim if its template is missing.
void whiteCrystalAI::attack3CautionInRig() {
    attackAngle = CalcAngleToTarget();
    const glm::vec3 here = BossPosition();
    icicleGroundPos = {here.x, here.y - kGroundDepth, here.z};
    GameObject* parent = gameObject->Parent();
    // The mark goes two levels up, beside the boss's parent rather than under the boss, so it does
    // not move with the boss.
    GameObject* line = engine::Prefabs::Instantiate(cautionLineObj, parent ? parent->Parent() : nullptr);
    if (!line) {
        engine::Log::Errorf("경고 표시 틀 {} 이 없음", cautionLineObj);
        return;
    }
    // The mark takes the unlowered position, since its band already lies at ground height; only
    // the ground icicles are built for the root lowered by kGroundDepth.
    line->transform.SetPosition(here);
    line->transform.SetEulerAngles({0.0f, attackAngle, 0.0f});
    // An object without a CautionMark is destroyed at once, as nothing else here would remove it.
    if (auto* mark = line->GetComponent<CautionMark>())
        mark->ShowCautionLine(kLineLength, kLineWidth, kLineShows);
    else
        engine::Destroy(line);
}

void whiteCrystalAI::attack3() { StartRoutine(attack3Routine()); }

engine::Routine whiteCrystalAI::attack3Routine() {
    PlaySound("groundIcicle");
    const glm::vec3 along = DirectionOf(attackAngle);
    for (int i = 0; i < kGroundIcicles; ++i) {
        // Distances run 0.5, 1.3, 2.1 and so on to 7.7, one icicle every 0.05 second, so the row
        // grows away from the boss. Each hurts for its first second and then stands harmless for
        // the rest of its 6 seconds.
        HurtFor(SetStaticBullet("icicleGround", kGroundSpacing * static_cast<float>(i) + kGroundFirst, along),
                kGroundHurts);
        co_await engine::Wait(kGroundInterval);
    }
}

void whiteCrystalAI::attack4() {
    for (int k = 0; k < kClouds; ++k) {
        // The upper bound of Range is exclusive, hence the + 1: the turn is a whole number from
        // -10 to 9.
        const int j = engine::Random::Game().Range(kCloudJitterLow, kCloudJitterHigh + 1);
        // The ten base angles are 36 degrees apart. For k = 3 the cloud goes out between -118 and
        // -99 degrees. Two neighbours differ by 17 to 55 degrees, so the ring has uneven gaps but
        // clouds do not swap places.
        const float yaw = kCloudStep * static_cast<float>(k) + static_cast<float>(j);
        // A cloud is shown for 10 seconds but hurts only for the first 8, so it no longer hurts
        // while it is on its way out.
        HurtFor(SetAttackerBullet("iceCloud", yaw, DirectionOf(yaw) * kShotAhead, kCloudShows), kCloudHurts);
    }
}
