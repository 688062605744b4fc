// Gigantic Paust: homing orb, ground strike, binding trap, killing charge and vanish-and-swing, and the
// look of what he throws at the hero.
#include "combat/enemies/GiganticPaustAI.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "combat/enemies/AttackParts.h"
#include "combat/enemies/BossAction.h"
#include "combat/enemies/BulletHomming.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/AIAction.h"
#include "combat/units/BattleHudView.h"
#include "combat/units/EffectManager.h"
#include "combat/units/EffectSparks.h"
#include "combat/units/UserAction.h"
#include "core/state/GameMath.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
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

// These four names double as object names and as the last part of template keys. Building,
// registering and firing all go through the same constants, so a changed name stays consistent.
const std::string kUnitKey = "giganticPaust";
const std::string kShot = "shootBlack";
const std::string kStrike = "groundAttack";
const std::string kTrap = "bindAttack";

// Qualifies a short attack name with the unit key. Registration and lookup both call this, which
// is what makes a template found under the key it was stored with.
std::string Key(const std::string& name) { return BossTemplateKey(kUnitKey, name); }

// Paust's colours: gunmetal and gold for the armour, a dark orb with a gold rim, the trap's cyan.
const Color kOrbCore{0.06f, 0.05f, 0.08f, 1.0f};
const Color kOrbGlow{1.0f, 0.78f, 0.25f, 1.0f};
const Color kGold{1.0f, 0.76f, 0.2f, 1.0f};
const Color kGunmetal{0.3f, 0.33f, 0.38f, 1.0f};
const Color kRubble{0.42f, 0.38f, 0.34f, 1.0f};
const Color kCyan{0.2f, 0.95f, 1.0f, 1.0f};
const Color kCyanDeep{0.04f, 0.42f, 0.52f, 1.0f};
const Color kChain{0.62f, 0.7f, 0.78f, 1.0f};

// The orb, halo, trail and collider are lifted by this amount while the shot's root stays at the
// position it is fired from.
constexpr float kShotHeight = 1.4f;
constexpr float kShotSpeed = 7.0f;
constexpr float kShotTurn = 2.5f;  // degrees a frame toward the hero

// Shared by the orb's impact and its muzzle flash, which differ in name, colour and the spark
// numbers passed in.
GameObject* BuildSparkBurst(GameObject* parent, const std::string& name, Color color, int count, float life,
                            float speed, float size) {
    GameObject* burst = MakeAttackRoot(name, parent, true);
    AddSparks(burst, color, count, life, speed, size);
    return FinishAttack(burst);
}

// The homing shot: a dark orb in a gold halo, trailing gold sparks, slow enough to be dodged.
GameObject* BuildShot(GameObject* parent) {
    GameObject* shot = MakeAttackRoot(kShot, parent, true);
    const glm::vec3 middle{0.0f, kShotHeight, 0.0f};
    // Three stacked discs round the orb off from every side the camera sees it.
    auto* shape = shot->AddComponent<engine::ShapeVisual>();
    // The heights stack without gaps or overlap: the wide disc spans -0.2 to 0.2 around the middle
    // and the two caps span 0.2 to 0.4 and -0.4 to -0.2. That makes 0.8 of height against 0.84 of
    // width, close to a ball.
    struct Layer { float width, height, y; } layers[] = {{0.84f, 0.4f, 0.0f}, {0.6f, 0.2f, 0.3f}, {0.6f, 0.2f, -0.3f}};
    for (const Layer& l : layers) {
        engine::ShapePart orb;
        orb.kind = engine::ShapePart::Kind::Prism;
        orb.sides = 16;
        orb.size = {l.width, l.height, l.width};
        orb.center = middle + glm::vec3(0.0f, l.y, 0.0f);
        orb.color = kOrbCore;
        orb.topColor = Color{0.16f, 0.1f, 0.22f, 1.0f};
        shape->Add(orb);
    }
    shape->SetEmission(Shine(Color{0.5f, 0.3f, 0.9f, 1.0f}, 0.08f));
    GameObject* halo = GameObject::Create("halo", shot);
    halo->transform.localPosition = middle;
    auto* glow = halo->AddComponent<engine::SpriteVisual>();
    glow->spriteKey = "round";
    glow->label = " ";
    glow->size = {1.7f, 1.7f};
    // Partly transparent, so the dark orb still reads through a halo about twice its width.
    glow->color = {kOrbGlow.r, kOrbGlow.g, kOrbGlow.b, 0.55f};
    GameObject* trail = GameObject::Create("trail", shot);
    trail->transform.localPosition = middle - glm::vec3(0.0f, 0.0f, 0.4f);
    AddSparks(trail, kOrbGlow, 16, 0.3f, 0.4f, 0.34f, true);
    auto* sphere = shot->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // Just over the orb's half width of 0.42, so the dark ball is what hits and the much wider
    // halo does not count.
    sphere->radius = 0.45f;
    sphere->center = middle;
    AddBody(shot, false, false);
    auto* mover = shot->AddComponent<ProjectileMover>();
    mover->speed = kShotSpeed;
    // These keys must be the ones RegisterTemplates registers and SetUp pairs with the shot in
    // projectileHitFlash.
    mover->hit = Key(kShot + "Hit");
    mover->flash = Key(kShot + "Flash");
    // The template carries the turning rate but no attacker; attack0 fills that in on the copy it
    // fires.
    shot->AddComponent<BulletHomming>()->sensitivity = kShotTurn;
    AddHitSource(shot, true);
    return FinishAttack(shot);
}

// The ground strike: a crater of broken ground with a gold shock rim, rubble and dust thrown up. The
// object is set below the boss's root; its looks are lifted back onto the ground.
GameObject* BuildStrike(GameObject* parent) {
    GameObject* strike = MakeAttackRoot(kStrike, parent, true);
    // Cancels the drop in strikeSpot. With the root kGroundDrop below the boss's position, a disc
    // at ground + 0.02 ends up 0.02 above that position.
    const float ground = GiganticPaustAI::kGroundDrop;
    const float r = GiganticPaustAI::kStrikeCautionRadius;
    auto* shape = strike->AddComponent<engine::ShapeVisual>();
    // The widths shrink from 2.0 r to 1.7 r to 0.9 r while the heights rise by 0.01, so a rim of
    // the disc below stays visible and no two discs share a plane.
    shape->Add(Disc(r * 2.0f, ground + 0.02f, kGold));
    shape->Add(Disc(r * 1.7f, ground + 0.03f, kRubble));
    shape->Add(Disc(r * 0.9f, ground + 0.04f, Color{0.16f, 0.13f, 0.1f, 1.0f}));
    shape->SetEmission(Shine(kGold, 0.15f));
    // Shards of ground standing up around the crater.
    for (int i = 0; i < 6; ++i) {
        // Six shards 60 degrees apart, turned by 15: 15, 75, 135, 195, 255 and 315 degrees.
        const float a = glm::radians(60.0f * static_cast<float>(i) + 15.0f);
        engine::ShapePart shard;
        shard.kind = engine::ShapePart::Kind::Box;
        // The heights repeat as 0.5, 0.6, 0.7, so neighbouring shards differ.
        shard.size = {0.3f, 0.5f + 0.1f * static_cast<float>(i % 3), 0.3f};
        // A box is placed by its centre, so half its height is added to stand its foot on the
        // ground.
        shard.center = {r * 0.85f * std::sin(a), ground + shard.size.y * 0.5f, r * 0.85f * std::cos(a)};
        shard.color = kRubble;
        shape->Add(shard);
    }
    GameObject* dust = GameObject::Create("dust", strike);
    dust->transform.localPosition = {0.0f, ground + 0.4f, 0.0f};
    AddSparks(dust, {0.72f, 0.62f, 0.48f, 0.9f}, 40, 0.9f, 3.0f, 0.6f)->playOnAwake = true;
    GameObject* sparks = GameObject::Create("sparks", strike);
    sparks->transform.localPosition = {0.0f, ground + 0.2f, 0.0f};
    AddSparks(sparks, kGold, 24, 0.5f, 4.5f, 0.22f)->playOnAwake = true;
    auto* sphere = strike->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = r;
    // The lift by ground applies to the collider as well; without it the hurt sphere would sit
    // below the visible crater.
    sphere->center = {0.0f, ground + 0.5f, 0.0f};
    AddBody(strike, true, false);
    AddHitSource(strike, true);
    return FinishAttack(strike);
}

// The binding trap: a glowing cyan ring on the ground with chains standing up from it and cyan
// sparks rising; its hit binds the hero.
GameObject* BuildTrap(GameObject* parent) {
    GameObject* trap = MakeAttackRoot(kTrap, parent, true);
    const float r = GiganticPaustAI::kTrapCautionRadius;
    auto* ring = trap->AddComponent<engine::ShapeVisual>();
    ring->Add(Disc(r * 2.4f, 0.03f, kCyan));
    ring->Add(Disc(r * 1.7f, 0.04f, kCyanDeep));
    ring->Add(Disc(r * 0.5f, 0.05f, kCyan, 12));
    ring->SetEmission(Shine(kCyan, 0.4f));
    // Four chains rising from the rim and leaning in over the middle, their links alternating across
    // and along, so they stand out around the bound hero.
    for (int c = 0; c < 4; ++c) {
        GameObject* chain = GameObject::Create("chain" + std::to_string(c), trap);
        // Turning the whole chain to 45, 135, 225 or 315 degrees lets the link loop work along
        // local z alone.
        chain->transform.localEulerAngles = {0.0f, 45.0f + 90.0f * static_cast<float>(c), 0.0f};
        auto* links = chain->AddComponent<engine::ShapeVisual>();
        for (int i = 0; i < 6; ++i) {
            engine::ShapePart link;
            link.kind = engine::ShapePart::Kind::Box;
            const bool across = i % 2 == 0;
            link.size = across ? glm::vec3{0.3f, 0.3f, 0.12f} : glm::vec3{0.12f, 0.3f, 0.3f};
            // Links climb 0.3 at a time, which equals their height, so they meet end to end. The
            // first sits at height 0.15 and 1.05 r out, the sixth at 1.65 and 0.45 r, which gives
            // the inward lean.
            const float along = r * (1.05f - 0.12f * static_cast<float>(i));
            link.center = {0.0f, 0.15f + 0.3f * static_cast<float>(i), along};
            link.color = kChain;
            links->Add(link);
        }
        links->SetEmission(Shine(kCyan, 0.3f));
    }
    GameObject* glow = GameObject::Create("glow", trap);
    glow->transform.localPosition = {0.0f, 0.6f, 0.0f};
    AddSparks(glow, kCyan, 24, 0.8f, 1.2f, 0.3f, true);
    auto* sphere = trap->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = r;
    sphere->center = {0.0f, 0.5f, 0.0f};
    AddBody(trap, true, false);
    AddHitSource(trap, true)->isBindAttack = true;
    return FinishAttack(trap);
}

// The warning circles: a red glow on the ground, radius 1 at scale 1, shown for a second.
GameObject* BuildCaution(GameObject* parent) {
    // The mark lasts as long as attack1Routine waits, so it runs out as the strike lands. The
    // trap's warning uses the same mark and the same time. Being of radius 1, it can be given the
    // wanted radius as its scale.
    return BuildCautionMark(parent, "cautionCircle", {2.0f, 2.0f}, GiganticPaustAI::kStrikeDelay);
}

// Runs an action later through the battle when there is one, otherwise through a free-standing
// tween sequence. The sequence is not tied to an object, so the action must cope with its objects
// being gone by then.
void After(float seconds, std::function<void()> action) {
    if (MainBattleManager* battle = MainBattleManager::Instance()) {
        battle->ExternalRoutineStarter(std::move(action), seconds);
        return;
    }
    engine::Sequence::Create().AppendInterval(seconds).AppendCallback(std::move(action));
}

// Looks at the object's own components in order, not at its children, and accepts null so callers
// can pass on an effect that failed to show.
engine::Collider* FirstCollider(GameObject* object) {
    if (!object) return nullptr;
    for (const auto& c : object->Components())
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get())) return collider;
    return nullptr;
}

}  // namespace

// Methods are reached by these strings, so a renamed method must keep its string or its callers
// must change too. The ground strike has just its warning here: attack1Routine times the blow
// itself.
const engine::MethodTable<GiganticPaustAI>& GiganticPaustAI::Methods() {
    static const engine::MethodTable<GiganticPaustAI> table{
        {"attack0CautionInRig", &GiganticPaustAI::attack0CautionInRig},
        {"attack0", &GiganticPaustAI::attack0},
        {"attack1CautionInRig", &GiganticPaustAI::attack1CautionInRig},
        {"attack2BindCautionInRig", &GiganticPaustAI::attack2BindCautionInRig},
        {"attack2Bind", &GiganticPaustAI::attack2Bind},
        {"attack3Set", &GiganticPaustAI::attack3Set},
        {"attack3", &GiganticPaustAI::attack3},
        {"attack4Set", &GiganticPaustAI::attack4Set},
        {"attack4Ready", &GiganticPaustAI::attack4Ready},
        {"attack4", &GiganticPaustAI::attack4},
    };
    return table;
}

std::vector<std::string> GiganticPaustAI::Animations() {
    return {"idle", "run", "hit", "finish", "hitBlink", "attack0", "attack1", "attack2Bind", "attack3", "attack4"};
}

// The attack methods name effects by their short names, and attackEffectDic turns those into
// registered template keys. The caution circle is kept outside that table as a full key.
void GiganticPaustAI::Furnish(GameObject* unit) {
    auto* ai = unit->AddComponent<GiganticPaustAI>();
    ai->attackEffectDic = {{kShot, Key(kShot)}, {kStrike, Key(kStrike)}, {kTrap, Key(kTrap)}};
    ai->cautionCircleObj = Key("cautionCircle");
}

void GiganticPaustAI::RegisterTemplates() {
    engine::Prefabs::Register(Key(kShot), BuildShot);
    engine::Prefabs::Register(Key(kShot + "Hit"), [](GameObject* parent) {
        return BuildSparkBurst(parent, kShot + "Hit", kOrbGlow, 20, 0.4f, 3.0f, 0.3f);
    });
    engine::Prefabs::Register(Key(kShot + "Flash"), [](GameObject* parent) {
        return BuildSparkBurst(parent, kShot + "Flash", {1.0f, 0.92f, 0.6f, 1.0f}, 8, 0.2f, 2.0f, 0.2f);
    });
    engine::Prefabs::Register(Key(kStrike), BuildStrike);
    engine::Prefabs::Register(Key(kTrap), BuildTrap);
    engine::Prefabs::Register(Key("cautionCircle"), BuildCaution);
}

// The pair is entered before the base set-up runs, so it is already there for that step. Writing
// by key means a repeated set-up replaces the entry instead of adding another.
void GiganticPaustAI::SetUp() {
    // The orb's impact and muzzle flash are pooled with it.
    if (EffectManager* effects = EffectManager::Instance())
        effects->projectileHitFlash[Key(kShot)] = {Key(kShot + "Hit"), Key(kShot + "Flash")};
    BossAI::SetUp();
}

// Blow switches on the boss's own hit collider, so an attack cancelled midway must also reset it
// or it could go on hurting.
void GiganticPaustAI::CancelAction() {
    BossAI::CancelAction();
    ResetCollider();
}

// Rounds halves to the even number and never goes below 1: a product of 2.5 gives 2, 3.5 gives 4,
// and 0.3 rounds to 0 and is raised to 1.
int GiganticPaustAI::StrikeDamage(float power) { return std::max(1, RoundHalfEven(power * kStrikeDamageShare)); }

// Shows one of the boss's effects and switches its collider on again, because DisableColliderAfter
// may have left a reused copy with it off. The result can be null, which callers must allow for.
GameObject* GiganticPaustAI::SetAttackerBullet(const std::string& bulletName, float fireRotation, const glm::vec3& at,
                                               float resetTime) {
    GameObject* effect = ShowBossEffect(bulletName, at, fireRotation, glm::vec3(0.0f), resetTime, true);
    if (engine::Collider* collider = FirstCollider(effect)) collider->SetEnabled(true);
    return effect;
}

void GiganticPaustAI::DisableCollider(engine::Collider* collider) {
    if (collider) collider->SetEnabled(false);
}

// Ends the hurt window separately from the time the effect stays visible. The timer holds a Ref,
// not a raw pointer, since the effect may be destroyed first; DisableCollider then receives null
// and does nothing.
void GiganticPaustAI::DisableColliderAfter(GameObject* effect, float seconds) {
    engine::Collider* collider = FirstCollider(effect);
    if (!collider) return;
    engine::Ref<engine::Collider> ref(collider);
    After(seconds, [ref] { DisableCollider(ref.Get()); });
}

// Strikes with the boss's own hit source instead of a thrown effect. The collider stays on after
// this returns, so the caller has to arrange its end, as attack3 does with
// ResetColliderAfterDelay.
void GiganticPaustAI::Blow(float radius) {
    GameObject* source = hitSourceObj.Get();
    if (!source) return;
    if (auto* sphere = source->GetComponent<engine::SphereCollider>()) {
        sphere->radius = radius;
        sphere->SetEnabled(true);
    }
}

void GiganticPaustAI::attack0() {
    PlaySound("summonEnergyBall");
    GameObject* shot = SetAttackerBullet(kShot, CalcAngleToTarget(), BossPosition(), kShotSeconds);
    if (!shot) return;
    // The orb steers at the boss's target; it deals the boss's power.
    if (auto* homing = shot->GetComponent<BulletHomming>()) homing->attacker = gameObject;
}

void GiganticPaustAI::attack1CautionInRig() {
    engine::Random& random = engine::Random::Game();
    // The two offsets are drawn separately, so the spot lies in a square around the boss, not
    // around the hero. The mark and the strike share them and differ only in height.
    const float r1 = random.Range(-kStrikeSpread, kStrikeSpread);
    const float r2 = random.Range(-kStrikeSpread, kStrikeSpread);
    const glm::vec3 at = BossPosition();
    ShowCautionCircle(cautionCircleObj, at + glm::vec3(r1, 0.0f, r2), kStrikeCautionRadius);
    // The strike lands on the warned spot, wherever the boss stands by then.
    strikeSpot = at + glm::vec3(r1, -kGroundDrop, r2);
    // The spot is passed by value, so a later warning that overwrites strikeSpot cannot move a
    // strike already waiting.
    StartRoutine(attack1Routine(strikeSpot));
}

engine::Routine GiganticPaustAI::attack1Routine(glm::vec3 attackPos) {
    co_await engine::Wait(kStrikeDelay);
    GameObject* strike = SetAttackerBullet(kStrike, 0.0f, attackPos, kStrikeSeconds);
    PlaySound("smallExplosion");
    if (!strike) co_return;
    const AIAction* ai = aIAction.Get();
    // Power is read when the strike lands, not when it was announced. Without an AIAction it
    // counts as 0, which StrikeDamage raises to 1.
    SetBulletDamage(strike, StrikeDamage(ai ? ai->unitData.power : 0.0f));
    DisableColliderAfter(strike, kHurtSeconds);
}

// Must run before attack2Bind, which adds the two stored values back together. With the boss at
// (2, 0, 1) and the hero at (5, 0, 3), the offset is (3, 0, 2) and the trap lands on (5, 0, 3).
// Without an AIAction the offset is zero and the spot is the boss's own.
void GiganticPaustAI::attack2BindCautionInRig() {
    const AIAction* ai = aIAction.Get();
    bindAttackFrom = BossPosition();
    const glm::vec3 heroAt = ai ? ai->targetPos : bindAttackFrom;
    bindAttackPos = heroAt - bindAttackFrom;
    ShowCautionCircle(cautionCircleObj, heroAt, kTrapCautionRadius);
}

void GiganticPaustAI::attack2Bind() {
    PlaySound("summonEnergyBall");
    // The trap closes on the spot the warning showed, even if the boss was pushed off since.
    GameObject* trap = SetAttackerBullet(kTrap, 0.0f, bindAttackFrom + bindAttackPos, kTrapSeconds);
    DisableColliderAfter(trap, kHurtSeconds);
}

void GiganticPaustAI::attack3Set() {
    PlaySound("heartBeat");
    if (BattleHudView* hud = FindBattleHud()) hud->ShowRedEffect();
}

// The kill flag is set and the hero's hit box reset before Blow turns the collider on, so the
// first contact already counts as the killing one. Facing is settled before the dash begins.
void GiganticPaustAI::attack3() {
    BossAction* boss = bossAction.Get();
    if (boss) boss->isOneShotOneKill = true;
    PlaySound("dash");
    if (boss)
        if (auto* hero = dynamic_cast<UserAction*>(boss->userAction.Get())) hero->ResetHitBoxCollider();
    AIAction* ai = aIAction.Get();
    if (ai) ai->CheckTargetAndMirrorUnit(false);
    Blow(kBlowRadius);
    // OutQuint puts nearly all the travel at the start: halfway through kDashSeconds he has
    // covered 1 - 0.5^5, about 97 percent of the distance.
    if (ai) ai->MoveAfterAction(false, kDashDistance, kDashSeconds, engine::Ease::OutQuint);
    ResetColliderAfterDelay(kDashHurtSeconds);
}

// With the hit box object inactive he cannot be struck through it while vanished; attack4
// activates it again.
void GiganticPaustAI::attack4Set() {
    PlaySound("summonEnergyBall");
    if (BossAction* boss = bossAction.Get())
        if (GameObject* box = boss->hitBoxObj.Get()) box->SetActive(false);
}

void GiganticPaustAI::attack4Ready() {
    BossAction* boss = bossAction.Get();
    if (!boss) return;
    boss->isEngage = true;
    boss->CheckTargetAndMirrorUnit(false);
    const glm::vec3 here = transform().Position();
    // Takes the target's x and z but keeps his own height, so he neither sinks nor rises when he
    // reappears.
    transform().SetPosition({boss->targetPos.x, here.y, boss->targetPos.z});
}

void GiganticPaustAI::attack4() {
    PlaySound("swing");
    BossAction* boss = bossAction.Get();
    if (boss) {
        // The target is checked again because the hero may have moved since attack4Ready placed
        // the boss.
        boss->CheckTargetAndMirrorUnit(false);
        if (GameObject* box = boss->hitBoxObj.Get()) box->SetActive(true);
    }
    Blow(kBlowRadius);
    // The swing gets the same kBlowRadius that Blow has just set, so the two should be changed
    // together.
    CircleAttackHitsource(CalcAngleToTarget(), "enemyAttackHeavy", {kSwingReach, kSwingStep, kSwingStep, kBlowRadius});
}

