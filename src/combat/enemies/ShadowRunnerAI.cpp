// The shadow runner: dash, vanish-and-strike, counter stance, shadow bullet and shadow field.
#include "combat/enemies/ShadowRunnerAI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/enemies/AttackParts.h"
#include "combat/enemies/BossAction.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/units/AIAction.h"
#include "combat/units/EffectSparks.h"
#include "combat/units/UserAction.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SpriteVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Color;
using engine::GameObject;
using namespace attackparts;

namespace {

// These are std::string objects built during static initialization, so Furnish and
// RegisterTemplates must not be called from another file's static initializers.
const std::string kUnitKey = "shadowRunner";
// Used as the effect key, as the object's name and as the stem of the hit and flash template
// names, so changing it here renames them together.
const std::string kBullet = "shootBlack2";
const std::string kField = "ShadowGround";

std::string Key(const std::string& name) { return BossTemplateKey(kUnitKey, name); }

// The runner's colours: a deep violet shadow with a bright violet glow.
const Color kShadowBody{0.22f, 0.06f, 0.34f, 1.0f};
const Color kShadowGlow{0.62f, 0.2f, 1.0f, 1.0f};
const Color kFieldDisc{0.2f, 0.04f, 0.3f, 1.0f};
const Color kSmoke{0.55f, 0.36f, 0.72f, 0.8f};

constexpr float kBulletHeight = 0.9f;
constexpr float kBulletSpeed = 13.0f;

// The field's disc at a radius; never flat to nothing, so its faces keep their shape.
glm::vec3 DiscScale(float radius) {
    // A radius of 0 gives a scale of 0.05 across; the height stays at 1, so the disc grows
    // sideways and not upward.
    const float r = std::max(radius, 0.05f);
    return {r, 1.0f, r};
}

// The shadow bullet: a dark violet bolt in a violet glow, trailing shadow sparks.
GameObject* BuildBullet(GameObject* parent) {
    GameObject* bullet = MakeAttackRoot(kBullet, parent, true);
    // The shell, core and collider share this centre while the root stays at ground level, so
    // placing the bullet at the boss's feet puts the shot at 0.9.
    const glm::vec3 middle{0.0f, kBulletHeight, 0.0f};
    auto* shell = bullet->AddComponent<engine::BoxVisual>();
    shell->size = {0.5f, 0.5f, 1.0f};
    shell->center = middle;
    shell->SetColor(kShadowBody);
    shell->SetEmission(Shine(kShadowGlow, 0.45f));
    GameObject* core = GameObject::Create("core", bullet);
    auto* glow = core->AddComponent<engine::BoxVisual>();
    // The bright core runs out of both ends of the shell, so the shot shines along its flight.
    glow->size = {0.22f, 0.22f, 1.4f};
    glow->center = middle;
    glow->SetColor({0.85f, 0.6f, 1.0f, 1.0f});
    glow->SetEmission(Shine(kShadowGlow, 0.8f));
    GameObject* trail = GameObject::Create("trail", bullet);
    // Behind the shell's rear face, which is 0.5 back, so the sparks start outside the bolt.
    trail->transform.localPosition = middle - glm::vec3(0.0f, 0.0f, 0.6f);
    AddSparks(trail, kShadowGlow, 16, 0.25f, 0.5f, 0.32f, true);
    auto* sphere = bullet->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // Wider than the shell, whose half width is 0.25, so the shot hits slightly beyond its visible
    // body.
    sphere->radius = 0.4f;
    sphere->center = middle;
    auto* body = bullet->AddComponent<engine::Rigidbody>();
    // ProjectileMover drives the bullet by its velocity, which needs a body that is not kinematic;
    // without gravity the shot stays level.
    body->isKinematic = false;
    body->useGravity = false;
    auto* mover = bullet->AddComponent<ProjectileMover>();
    mover->speed = kBulletSpeed;
    // Both names must match the ones in RegisterTemplates: ProjectileMover drops a name it finds
    // no template for, and the effect would just not appear.
    mover->hit = Key(kBullet + "Hit");
    mover->flash = Key(kBullet + "Flash");
    bullet->AddComponent<EnemyHitSourceColliderScript>()->isBullet = true;
    return FinishAttack(bullet);
}

GameObject* BuildSparkBurst(GameObject* parent, const std::string& name, Color color, int count, float life,
                            float speed, float size) {
    GameObject* burst = MakeAttackRoot(name, parent, true);
    AddSparks(burst, color, count, life, speed, size);
    return FinishAttack(burst);
}

// The shadow field: a dark violet disc on the ground, one unit across per unit of radius so that the
// growth scales it with its collider, with violet smoke rising from it. The object is placed a unit
// below the boss's feet; its parts sit back up on the ground.
GameObject* BuildField(GameObject* parent) {
    GameObject* field = MakeAttackRoot(kField, parent, true);
    // Raises the parts by the same amount attack4 lowers the whole object, so the two cancel out
    // and disc, smoke and collider centre end up at the boss's feet.
    const float ground = ShadowRunnerAI::kFieldDepth;
    GameObject* disc = GameObject::Create("shadowDisc", field);
    disc->transform.localPosition = {0.0f, ground, 0.0f};
    disc->transform.localScale = DiscScale(0.0f);
    auto* shape = disc->AddComponent<engine::ShapeVisual>();
    engine::ShapePart rim;
    rim.kind = engine::ShapePart::Kind::Prism;
    rim.sides = 16;
    // Two units across means radius 1 at scale 1, which lets DiscScale use the collider's radius
    // directly as the scale: radius 3 shows a disc 6 across.
    rim.size = {2.0f, 0.02f, 2.0f};
    rim.center = {0.0f, 0.03f, 0.0f};
    rim.color = kShadowGlow;
    rim.topColor = Color{0.5f, 0.16f, 0.85f, 1.0f};
    shape->Add(rim);
    // Starts as a copy of the rim and keeps its kind and sides. Being narrower, it leaves a bright
    // border of 0.1 per unit of radius, and its top at 0.055 lies above the rim's at 0.04, so the
    // rim does not cover it.
    engine::ShapePart pool = rim;
    pool.size = {1.8f, 0.03f, 1.8f};
    pool.center = {0.0f, 0.04f, 0.0f};
    pool.color = kFieldDisc;
    pool.topColor = Color{0.12f, 0.02f, 0.2f, 1.0f};
    shape->Add(pool);
    shape->SetEmission(Shine(kShadowGlow, 0.25f));
    // Smoke rises from a near and a far ring over the disc.
    for (int i = 0; i < 6; ++i) {
        GameObject* smoke = GameObject::Create("smoke" + std::to_string(i), field);
        const float a = glm::radians(60.0f * static_cast<float>(i));
        // Even puffs stand on the near ring at 0, 120 and 240 degrees, odd ones on the far ring at
        // 60, 180 and 300. They hang from the field and not from the disc, so the disc's growth
        // does not move or stretch them.
        const float r = i % 2 == 0 ? 1.5f : 3.6f;
        smoke->transform.localPosition = {r * std::sin(a), ground + 0.3f, r * std::cos(a)};
        AddSparks(smoke, kSmoke, 18, 1.2f, 0.9f, 0.9f, true);
    }
    auto* sphere = field->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // Built with no reach and switched off; attack4 enables the collider and ScaleUpCollider
    // widens it.
    sphere->radius = 0.0f;
    sphere->center = {0.0f, ground, 0.0f};
    sphere->SetEnabled(false);
    auto* body = field->AddComponent<engine::Rigidbody>();
    // The field is never pushed by physics: it stays where it was placed while its collider grows.
    body->isKinematic = true;
    body->useGravity = false;
    field->AddComponent<EnemyHitSourceColliderScript>();
    return FinishAttack(field);
}

// The field's warning: a red glow on the ground, radius 1 at scale 1, shown for the field's warning.
GameObject* BuildCaution(GameObject* parent) { return BuildCautionMark(parent, "shadowCaution", {2.0f, 2.0f}, ShadowRunnerAI::kFieldCautionSeconds); }

}  // namespace

const engine::MethodTable<ShadowRunnerAI>& ShadowRunnerAI::Methods() {
    // The event name attack4CautionInRig leads to attack4CautionEvent, because the method that
    // bears the event's own name returns a float.
    static const engine::MethodTable<ShadowRunnerAI> table{
        {"attack0", &ShadowRunnerAI::attack0},
        {"attack1Set", &ShadowRunnerAI::attack1Set},
        {"attack1Ready", &ShadowRunnerAI::attack1Ready},
        {"attack1", &ShadowRunnerAI::attack1},
        {"attack2Ready", &ShadowRunnerAI::attack2Ready},
        {"setIdle", &ShadowRunnerAI::setIdle},
        {"attack2Action", &ShadowRunnerAI::attack2Action},
        {"attack2ActionEnd", &ShadowRunnerAI::attack2ActionEnd},
        {"attack3", &ShadowRunnerAI::attack3},
        {"attack4CautionInRig", &ShadowRunnerAI::attack4CautionEvent},
        {"attack4", &ShadowRunnerAI::attack4},
        {"attack4End", &ShadowRunnerAI::attack4End},
    };
    return table;
}

std::vector<std::string> ShadowRunnerAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack0", "attack1", "attack2", "attack2Action", "attack3",
            "attack4"};
}

void ShadowRunnerAI::Furnish(GameObject* unit) {
    auto* ai = unit->AddComponent<ShadowRunnerAI>();
    // attack3 and attack4 ask for their effects by these keys; the values are the template names
    // from RegisterTemplates.
    ai->attackEffectDic = {{kBullet, Key(kBullet)}, {kField, Key(kField)}};
    ai->cautionCircle = Key("cautionCircle");
}

void ShadowRunnerAI::RegisterTemplates() {
    engine::Prefabs::Register(Key(kBullet), BuildBullet);
    // The lambdas adapt the shared burst builder to the one-argument form of a template builder.
    // They capture nothing and read constants that live as long as the program, so they can be
    // called at any later time.
    engine::Prefabs::Register(Key(kBullet + "Hit"), [](GameObject* parent) {
        return BuildSparkBurst(parent, kBullet + "Hit", kShadowGlow, 18, 0.35f, 3.0f, 0.26f);
    });
    engine::Prefabs::Register(Key(kBullet + "Flash"), [](GameObject* parent) {
        return BuildSparkBurst(parent, kBullet + "Flash", {0.85f, 0.6f, 1.0f, 1.0f}, 8, 0.2f, 2.0f, 0.18f);
    });
    engine::Prefabs::Register(Key(kField), BuildField);
    engine::Prefabs::Register(Key("cautionCircle"), BuildCaution);
}

engine::SphereCollider* ShadowRunnerAI::OwnHitSource() const {
    GameObject* source = hitSourceObj.Get();
    return source ? source->GetComponent<engine::SphereCollider>() : nullptr;
}

void ShadowRunnerAI::Strike(float reach) {
    if (engine::SphereCollider* sphere = OwnHitSource()) {
        // The reach is set before the collider goes on, so it does not start with the radius of
        // the previous attack. It stays on until a reset, so callers pair this with
        // ResetColliderAfterDelay.
        sphere->radius = reach;
        sphere->SetEnabled(true);
    }
}

void ShadowRunnerAI::CancelAction() {
    BossAI::CancelAction();
    // An action cut off between Strike and its delayed reset must not leave the hit source
    // burning.
    ResetCollider();
}

void ShadowRunnerAI::attack0() {
    PlaySound("dash");
    BossAction* boss = bossAction.Get();
    if (boss)
        if (auto* hero = dynamic_cast<UserAction*>(boss->userAction.Get())) hero->ResetHitBoxCollider();
    if (AIAction* ai = aIAction.Get()) {
        // The target is checked and the unit mirrored first, then the hit source goes on, then the
        // dash starts, so the runner can hit along its way and not just at the end.
        ai->CheckTargetAndMirrorUnit(false);
        Strike(kStrikeRadius);
        ai->MoveAfterAction(false, kDashDistance, kDashSeconds, engine::Ease::OutQuint);
    } else {
        // Without a driver there is no dash, but the blow still lands on the spot and is reset
        // below like the other.
        Strike(kStrikeRadius);
    }
    ResetColliderAfterDelay(kStrikeSeconds);
}

void ShadowRunnerAI::attack1Set() {
    PlaySound("shadowRunnerShadowHide");
    // Takes the boss's hit box away while it is hidden. attack1 brings it back, so an animation
    // that raises this event has to raise attack1 later.
    if (BossAction* boss = bossAction.Get())
        if (GameObject* box = boss->hitBoxObj.Get()) box->SetActive(false);
}

void ShadowRunnerAI::attack1Ready() {
    BossAction* boss = bossAction.Get();
    if (!boss) return;
    boss->isEngage = true;
    // Runs before targetPos is read, so the jump goes by the target as just checked.
    boss->CheckTargetAndMirrorUnit(false);
    const glm::vec3 here = transform().Position();
    // Takes x and z from the target and keeps the runner's own height, so a target on another
    // level does not lift or sink it.
    transform().SetPosition({boss->targetPos.x, here.y, boss->targetPos.z});
}

void ShadowRunnerAI::attack1() {
    // Restored before the strike: from the moment the runner can hit, it can be hit again.
    if (BossAction* boss = bossAction.Get())
        if (GameObject* box = boss->hitBoxObj.Get()) box->SetActive(true);
    Strike(kStrikeRadius);
    ResetColliderAfterDelay(kStrikeSeconds);
}

void ShadowRunnerAI::attack2Ready() {
    // Opens the counter stance. Either setIdle ends it unused or attack2Action ends it with the
    // counter.
    if (BossAction* boss = bossAction.Get()) boss->nowDefense = true;
}

void ShadowRunnerAI::setIdle() {
    if (BossAction* boss = bossAction.Get()) boss->nowDefense = false;
}

void ShadowRunnerAI::attack2Action() {
    BossAction* boss = bossAction.Get();
    if (!boss) return;
    boss->isEngage = true;
    PlaySound("dash");
    // With a duration of 0 the step is a jump and not a dash. The target check comes after it, so
    // that the facing is worked out from the new place; attack0 checks before it moves.
    boss->MoveAfterAction(false, kCounterStep, 0.0f, engine::Ease::Linear);
    boss->CheckTargetAndMirrorUnit(false);
    Strike(kCounterRadius);
    // The guard ends with the counter, so one stance answers once.
    boss->nowDefense = false;
    ResetColliderAfterDelay(kCounterSeconds);
}

void ShadowRunnerAI::attack2ActionEnd() {
    BossAction* boss = bossAction.Get();
    if (!boss) return;
    // The engagement's own routines end here: the boss's status routines (bind, poison, the paused hit
    // box, the minimap and the obstacle watch) run on the same component and must go on.
    boss->engageRoutine.Stop();
    boss->engageRoutineAction.Stop();
    boss->ResetHitStatusMethod();
}

void ShadowRunnerAI::attack3() {
    PlaySound("shadowRunnerRange");
    // Done before the angle is computed, so that the shot is aimed with the target just checked.
    if (AIAction* ai = aIAction.Get()) ai->CheckTargetAndMirrorUnit(false);
    const float fireRotation = CalcAngleToTarget();
    GameObject* bullet = ShowBossEffect(kBullet, BossPosition(), fireRotation, glm::vec3(0.0f), kBulletSeconds, true);
    // Damage is given to the shown object at each shot, since the template sets none.
    SetBulletDamage(bullet, kBulletDamage);
}

float ShadowRunnerAI::attack4CautionInRig() {
    // Without a mark the method still returns 1, the same as with one, and nowCautionCircle keeps
    // its former value.
    CautionMark* mark = ShowCautionCircle(cautionCircle, BossPosition(), kFieldCautionRadius);
    if (!mark) return 1.0f;
    mark->attackTime = kFieldCautionSeconds;
    mark->bossUnit = gameObject;
    mark->isHomming = true;
    nowCautionCircle = mark->gameObject;
    return 1.0f;
}

float ShadowRunnerAI::FieldRadiusAt(int steps) {
    // The clamp makes the share exactly 1 at the end, so the radius equals kFieldMaxRadius and the
    // >= test in ScaleUpCollider is sure to end the growth.
    const float t = std::clamp(static_cast<float>(steps) * kFieldStepShare, 0.0f, 1.0f);
    return kFieldMaxRadius * t;
}

void ShadowRunnerAI::attack4() {
    PlaySound("shadowRunnerShaodwGround");
    GameObject* field =
        ShowBossEffect(kField, BossPosition(), 0.0f, {0.0f, -kFieldDepth, 0.0f}, kFieldSeconds, false);
    // Stored even when null, so that a failed placement does not leave attack4End and the growth
    // working on an earlier field.
    lastAttackObj = field;
    if (!field) return;
    SetBulletDamage(field, kFieldDamage);
    shadowCollider = field->GetComponent<engine::SphereCollider>();
    radius = 0.0f;
    step = 0;
    if (engine::SphereCollider* sphere = shadowCollider.Get()) {
        // A field taken from its pool again may still have its full radius. Left so,
        // ScaleUpCollider would stop at its first check and the field would hurt at full size from
        // the start.
        sphere->radius = 0.0f;
        sphere->SetEnabled(true);
    }
    // The disc is shrunk along with the collider; otherwise the old size would show until the
    // first growth step.
    if (GameObject* disc = field->FindChild("shadowDisc")) disc->transform.localScale = DiscScale(0.0f);
    // A field placed while the last one still grows takes the growth over from the start.
    growth.Stop();
    growth = StartRoutine(ScaleUpCollider());
}

engine::Routine ShadowRunnerAI::ScaleUpCollider() {
    for (;;) {
        // The wait comes first, so the field keeps radius 0 for one step after it appears.
        co_await engine::Wait(kFieldStepSeconds);
        engine::SphereCollider* sphere = shadowCollider.Get();
        // Looked up anew after each wait, because the field may be gone by then. Growth ends there
        // or at full radius, while the collider stays on.
        if (!sphere || sphere->radius >= kFieldMaxRadius) co_return;
        ++step;
        // Computed from the step count and not added up, so rounding errors do not build up over
        // the growth.
        sphere->radius = FieldRadiusAt(step);
        if (GameObject* field = lastAttackObj.Get())
            if (GameObject* disc = field->FindChild("shadowDisc"))
                disc->transform.localScale = DiscScale(sphere->radius);
    }
}

void ShadowRunnerAI::attack4End() {
    radius = 0.0f;
    // Ends the damage while the field object itself stays in the scene; its removal is not done
    // here.
    if (engine::SphereCollider* sphere = shadowCollider.Get()) sphere->SetEnabled(false);
    GameObject* field = lastAttackObj.Get();
    if (!field) return;
    // Searches one level down, which is where BuildField puts the smoke objects.
    for (const auto& child : field->Children())
        for (auto* particles : child->GetComponents<engine::ParticleEmitter>()) particles->Stop();
}
