// What the ordinary enemies fire, as object templates: small glowing shapes in each shooter's colour
// that read from the far battle camera, each with the enemies' hit source on the enemy-attack layer.
#include "combat/enemies/EnemyAttackTemplates.h"

#include <map>
#include <utility>

#include "combat/enemies/AttackParts.h"
#include "combat/enemies/BulletHomming.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/GrenadeAI.h"
#include "combat/enemies/ProjectileMover.h"
#include "combat/enemies/ThunderAttack.h"
#include "combat/units/EffectManager.h"
#include "combat/units/EffectSparks.h"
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

// A flying shot: its look, its height above the point it is fired from and its flight.
struct BulletLook {
    std::string name;     // template "attack/" + name, hit "attack/" + name + "Hit", flash ... "Flash"
    Color body;           // the shell's colour
    Color glow;           // what it shines with, also its trail and sparks
    glm::vec3 size;       // the shell, long along its flight
    float height;         // above the point it is fired from
    float speed;
    float homing;         // degrees a frame toward the target; 0 flies straight
};

// The one table behind both the registration of the shots and the lookup of their impact and
// flash, so a row added here reaches both. It is built on the first call and then kept.
const std::vector<BulletLook>& Bullets() {
    static const std::vector<BulletLook> bullets{
        {"droneBullet", {0.25f, 0.55f, 1.0f, 1.0f}, {0.2f, 0.5f, 1.0f, 1.0f}, {0.22f, 0.22f, 0.6f}, 0.9f, 15.0f, 0.0f},
        {"turretShell", {1.0f, 0.5f, 0.1f, 1.0f}, {1.0f, 0.4f, 0.05f, 1.0f}, {0.28f, 0.28f, 0.46f}, 0.3f, 15.0f, 0.0f},
        {"poisonBullet", {0.35f, 0.9f, 0.15f, 1.0f}, {0.3f, 0.9f, 0.1f, 1.0f}, {0.3f, 0.3f, 0.36f}, 0.3f, 12.0f, 0.0f},
        {"slowBullet", {0.2f, 0.9f, 0.95f, 1.0f}, {0.1f, 0.85f, 0.95f, 1.0f}, {0.3f, 0.3f, 0.36f}, 0.3f, 12.0f, 0.0f},
        {"bazukaRocket", {0.9f, 0.12f, 0.08f, 1.0f}, {1.0f, 0.15f, 0.05f, 1.0f}, {0.24f, 0.24f, 0.75f}, 0.3f, 9.0f, 1.5f},
    };
    return bullets;
}

const std::string kAttack = "attack/";

// Impact and muzzle flash: bursts of sparks in the shot's colour.
void RegisterSparkTemplates(const BulletLook& look) {
    // The builders run later, whenever a template is made, so they capture copies of the name and
    // colour and do not lean on the reference passed in here.
    const Color glow = look.glow;
    engine::Prefabs::Register(kAttack + look.name + "Hit", [name = look.name, glow](GameObject* parent) {
        GameObject* hit = MakeAttackRoot(name + "Hit", parent, true);
        AddSparks(hit, glow, 16, 0.35f, 3.0f, 0.22f);
        return FinishAttack(hit);
    });
    engine::Prefabs::Register(kAttack + look.name + "Flash", [name = look.name, glow](GameObject* parent) {
        GameObject* flash = MakeAttackRoot(name + "Flash", parent, true);
        // The flash has the same pale yellow for every shot; only the impact takes the shot's own
        // glow.
        AddSparks(flash, {1.0f, 1.0f, 0.85f, 1.0f}, 8, 0.2f, 2.0f, 0.16f);
        return FinishAttack(flash);
    });
}

// One row becomes three templates: droneBullet gives attack/droneBullet, attack/droneBulletHit and
// attack/droneBulletFlash. The suffixes are spelled again for the mover below and in
// ProjectileHitFlash, so they must change together.
void RegisterBullet(const BulletLook& look) {
    RegisterSparkTemplates(look);
    engine::Prefabs::Register(kAttack + look.name, [look](GameObject* parent) {
        GameObject* bullet = MakeAttackRoot(look.name, parent, true);
        // The root stays at the point of firing and the shell, trail and collider are raised
        // inside it, so the drone's shot is seen 0.9 above the root while the root itself flies
        // lower.
        const glm::vec3 middle{0.0f, look.height, 0.0f};
        AddGlowBox(bullet, look.size, middle, look.body, look.glow);
        // A short trail of the shot's glow behind it.
        GameObject* trail = GameObject::Create("trail", bullet);
        // Half a shell's length back along z puts the trail at the tail: the rocket is 0.75 long,
        // so its trail sits at z -0.375.
        trail->transform.localPosition = middle - glm::vec3(0.0f, 0.0f, look.size.z * 0.5f);
        auto* sparks = AddSparks(trail, look.glow, 8, 0.15f, 0.3f, look.size.x * 0.6f);
        sparks->looping = true;
        sparks->playOnAwake = true;
        sparks->emissionRate = 50.0f;
        // The part hangs on the trail object, so its z of 0.07 counts from the tail: it runs from
        // -0.375 to -0.235 in the rocket, flush with the shell's end. At 0.42 wide against the
        // shell's 0.24 it stands out 0.09 on each side.
        if (look.name == "bazukaRocket") {
            // The rocket's head and fins, so it reads as a rocket and not a shell.
            AddGlowBox(trail, {0.42f, 0.08f, 0.14f}, {0.0f, 0.0f, 0.07f}, {0.35f, 0.35f, 0.38f, 1.0f},
                       {0.0f, 0.0f, 0.0f, 1.0f});
        }
        auto* sphere = bullet->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        // The same radius serves all shots, whatever the size of their shell, so a change of look
        // in the table does not change how easily a shot hits.
        sphere->radius = 0.3f;
        sphere->center = middle;
        AddBody(bullet, false, false);
        auto* mover = bullet->AddComponent<ProjectileMover>();
        mover->speed = look.speed;
        // Impact and flash are handed over as template keys, not as objects.
        mover->hit = kAttack + look.name + "Hit";
        mover->flash = kAttack + look.name + "Flash";
        // A shot that flies straight gets no homing component at all; in the present table only
        // the rocket has a value above zero.
        if (look.homing > 0.0f) bullet->AddComponent<BulletHomming>()->sensitivity = look.homing;
        AddHitSource(bullet, true);
        return FinishAttack(bullet);
    });
}

constexpr float kLaserLength = 6.0f;
constexpr float kLaserHeight = 0.9f;

// Beam and collider are centred at half the length, so they start at the root and reach forward to
// z 6; kLaserLength moves them all together.
GameObject* BuildLaser(GameObject* parent) {
    GameObject* laser = MakeAttackRoot("laser", parent, true);
    // A thin white core in a red beam, reaching past the shooter's range.
    const glm::vec3 middle{0.0f, kLaserHeight, kLaserLength * 0.5f};
    AddGlowBox(laser, {0.12f, 0.12f, kLaserLength}, middle, {1.0f, 0.15f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.05f, 1.0f});
    GameObject* core = GameObject::Create("core", laser);
    // The core is narrower than the red beam but 0.01 taller and 0.05 longer, so it shows through
    // the top, the bottom and the ends. With equal or smaller sizes it would be hidden inside the
    // beam.
    AddGlowBox(core, {0.05f, 0.13f, kLaserLength + 0.05f}, middle, {1.0f, 0.9f, 0.9f, 1.0f}, {1.0f, 0.8f, 0.8f, 1.0f});
    auto* box = laser->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    // Much larger than the visible beam: it reaches 0.25 to each side and from the root's height
    // up to 1.2, so the beam drawn at 0.9 also hits what stands lower.
    box->size = {0.5f, 1.2f, kLaserLength};
    box->center = {0.0f, 0.6f, kLaserLength * 0.5f};
    AddBody(laser, true, false);
    AddHitSource(laser, false);
    return FinishAttack(laser);
}

// The tongues span z 0 to 0.6, 0.55 to 1.25 and 1.25 to 1.95, growing from 0.3 to 0.8 wide, and
// the box collider covers 0 to 2 at a width of 1. Longer tongues need a longer box, or the flame
// shows where it does not hurt.
GameObject* BuildFlame(GameObject* parent) {
    GameObject* fire = MakeAttackRoot("fire", parent, true);
    // A cone of three widening tongues along the flame's heading, with flickering sparks in it.
    AddGlowBox(fire, {0.3f, 0.3f, 0.6f}, {0.0f, 0.0f, 0.3f}, {1.0f, 0.8f, 0.25f, 1.0f}, {1.0f, 0.7f, 0.2f, 1.0f});
    GameObject* middle = GameObject::Create("flameMiddle", fire);
    AddGlowBox(middle, {0.55f, 0.5f, 0.7f}, {0.0f, 0.05f, 0.9f}, {1.0f, 0.45f, 0.05f, 1.0f}, {1.0f, 0.4f, 0.05f, 1.0f});
    GameObject* tip = GameObject::Create("flameTip", fire);
    AddGlowBox(tip, {0.8f, 0.6f, 0.7f}, {0.0f, 0.1f, 1.6f}, {0.9f, 0.2f, 0.03f, 1.0f}, {0.9f, 0.2f, 0.0f, 1.0f});
    GameObject* sparkObject = GameObject::Create("fireParticle", fire);
    sparkObject->transform.localPosition = {0.0f, 0.1f, 1.0f};
    auto* sparks = AddSparks(sparkObject, {1.0f, 0.5f, 0.1f, 1.0f}, 40, 0.4f, 1.4f, 0.3f);
    sparks->looping = true;
    sparks->playOnAwake = true;
    sparks->emissionRate = 80.0f;
    auto* box = fire->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {1.0f, 1.0f, 2.0f};
    box->center = {0.0f, 0.0f, 1.0f};
    box->SetEnabled(false);  // the thrower switches it on for the flame's live window
    AddBody(fire, true, false);
    AddHitSource(fire, false);
    return FinishAttack(fire);
}

// The root is the grenade's underside: the ball fills heights 0 to 0.3 and the fuse stands on it
// from 0.3 to 0.4.
GameObject* BuildGrenade(GameObject* parent) {
    GameObject* grenade = MakeAttackRoot("grenade", parent, true);
    auto* shape = grenade->AddComponent<engine::ShapeVisual>();
    engine::ShapePart ball;
    ball.kind = engine::ShapePart::Kind::Prism;
    ball.sides = 10;
    ball.size = {0.34f, 0.3f, 0.34f};
    ball.center = {0.0f, 0.15f, 0.0f};
    ball.color = {0.16f, 0.18f, 0.14f, 1.0f};
    ball.topColor = Color{0.3f, 0.32f, 0.26f, 1.0f};
    shape->Add(ball);
    // Its fuse glows red, so the dark ball is seen against the ground.
    GameObject* fuse = GameObject::Create("fuse", grenade);
    AddGlowBox(fuse, {0.08f, 0.1f, 0.08f}, {0.0f, 0.35f, 0.0f}, {1.0f, 0.2f, 0.1f, 1.0f}, {1.0f, 0.15f, 0.05f, 1.0f});
    auto* sphere = grenade->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // With its centre at 0.15 the trigger reaches 0.1 below the ball, so it meets the ground
    // slightly before the ball does.
    sphere->radius = 0.25f;
    sphere->center = {0.0f, 0.15f, 0.0f};
    // The mass comes from GrenadeAI's constant, so the body and the thrower's code share one
    // number.
    AddBody(grenade, false, true)->mass = GrenadeAI::kGrenadeMass;
    grenade->AddComponent<GrenadeLanding>();
    AddHitSource(grenade, true);
    return FinishAttack(grenade);
}

// Sets both the drawn disc, 3.0 across, and the hit sphere of radius 1.5, so the mark on the
// ground matches the reach of the blast.
constexpr float kBlastRadius = 1.5f;

GameObject* BuildBlast(GameObject* parent) {
    GameObject* blast = MakeAttackRoot("grenadeExplosion", parent, true);
    auto* shape = blast->AddComponent<engine::ShapeVisual>();
    engine::ShapePart scorch;
    scorch.kind = engine::ShapePart::Kind::Prism;
    scorch.sides = 16;
    scorch.size = {kBlastRadius * 2.0f, 0.02f, kBlastRadius * 2.0f};
    // The disc fills heights 0.01 to 0.03; lying exactly at ground height it could flicker against
    // the floor.
    scorch.center = {0.0f, 0.02f, 0.0f};
    scorch.color = {1.0f, 0.6f, 0.15f, 1.0f};
    scorch.topColor = Color{1.0f, 0.75f, 0.3f, 1.0f};
    shape->Add(scorch);
    shape->SetEmission(Shine({0.9f, 0.45f, 0.1f, 1.0f}));
    GameObject* fireball = GameObject::Create("fireball", blast);
    fireball->transform.localPosition = {0.0f, 0.5f, 0.0f};
    AddSparks(fireball, {1.0f, 0.85f, 0.35f, 1.0f}, 40, 0.6f, 3.5f, 0.5f);
    GameObject* smoke = GameObject::Create("smoke", blast);
    smoke->transform.localPosition = {0.0f, 0.8f, 0.0f};
    AddSparks(smoke, {0.35f, 0.3f, 0.28f, 0.9f}, 16, 0.9f, 1.5f, 0.6f);
    auto* sphere = blast->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kBlastRadius;
    sphere->SetEnabled(false);  // burns for the blast's moment only
    AddBody(blast, true, false);
    AddHitSource(blast, false);
    return FinishAttack(blast);
}

constexpr float kCraterDepth = 1.8f;  // the crater is shown this far below the tank's feet

GameObject* BuildCrater(GameObject* parent) {
    GameObject* crater = MakeAttackRoot("crater", parent, true);
    GameObject* ring = GameObject::Create("dustRing", crater);
    // Cancels the depth at which the crater is placed: with the root 1.8 below the tank's feet,
    // the ring comes out level with them.
    ring->transform.localPosition = {0.0f, kCraterDepth, 0.0f};
    auto* shape = ring->AddComponent<engine::ShapeVisual>();
    engine::ShapePart dust;
    dust.kind = engine::ShapePart::Kind::Prism;
    dust.sides = 16;
    dust.size = {4.0f, 0.02f, 4.0f};
    dust.center = {0.0f, 0.02f, 0.0f};
    dust.color = {0.62f, 0.52f, 0.38f, 1.0f};
    shape->Add(dust);
    // Copies the dust disc to keep its shape and sides. The pit's top is at 0.045 and the dust's
    // at 0.03, so the smaller dark disc shows above the larger one.
    engine::ShapePart pit = dust;
    pit.size = {2.4f, 0.03f, 2.4f};
    pit.center = {0.0f, 0.03f, 0.0f};
    pit.color = {0.3f, 0.24f, 0.18f, 1.0f};
    shape->Add(pit);
    GameObject* cloud = GameObject::Create("dust", ring);
    // Counted from the ring, which is already raised, so the cloud is 2.2 above the crater's root.
    cloud->transform.localPosition = {0.0f, 0.4f, 0.0f};
    AddSparks(cloud, {0.7f, 0.62f, 0.5f, 0.9f}, 30, 0.8f, 2.6f, 0.45f);
    // The slam hurts through the tank's own hit source (radius 2); the crater's collider stays off,
    // so one slam is one hit.
    auto* sphere = crater->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 2.0f;
    sphere->center = {0.0f, kCraterDepth, 0.0f};
    sphere->SetEnabled(false);
    AddBody(crater, true, false);
    AddHitSource(crater, false);
    return FinishAttack(crater);
}

// The bolt stands on its root, from height 0 to 6. Its collider is left enabled, unlike those of
// the blast and the flame, so no other code has to switch it on.
GameObject* BuildThunderBolt(GameObject* parent) {
    GameObject* bolt = GameObject::Create("thunderBolt", parent);
    AddGlowBox(bolt, {0.18f, 6.0f, 0.18f}, {0.0f, 3.0f, 0.0f}, {1.0f, 1.0f, 0.7f, 1.0f}, {1.0f, 0.95f, 0.5f, 1.0f});
    GameObject* sparks = GameObject::Create("sparks", bolt);
    sparks->transform.localPosition = {0.0f, 0.2f, 0.0f};
    AddSparks(sparks, {1.0f, 0.95f, 0.4f, 1.0f}, 16, 0.3f, 3.0f, 0.25f)->playOnAwake = true;
    auto* sphere = bolt->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 1.0f;
    sphere->center = {0.0f, 0.5f, 0.0f};
    AddBody(bolt, true, false);
    AddHitSource(bolt, false);
    return FinishAttack(bolt);
}

GameObject* BuildThunder(GameObject* parent) {
    GameObject* thunder = GameObject::Create("thunder", parent);
    auto* strike = thunder->AddComponent<ThunderAttack>();
    // The strike holds only the bolt's key, which must match the one registered below; the thunder
    // object itself has no collider and no hit source, and the harm comes from the bolt.
    strike->thunderProjectile = kAttack + "thunderBolt";
    GameObject* circle = GameObject::Create("cautionCircle", thunder);
    circle->transform.localPosition = {0.0f, 0.03f, 0.0f};
    // A quarter turn about x lays the upright sprite flat on the ground; billboard is off below,
    // since a sprite turning to the camera would undo this.
    circle->transform.localEulerAngles = {90.0f, 0.0f, 0.0f};
    circle->transform.localScale = glm::vec3(0.5f);
    auto* visual = circle->AddComponent<engine::SpriteVisual>();
    visual->spriteKey = "glow";
    visual->label = " ";
    visual->billboard = false;
    visual->size = {2.0f, 2.0f};
    // Alpha starts at zero, so the circle is unseen until its colour is changed; the strike gets a
    // reference to it below.
    visual->color = {1.0f, 0.9f, 0.2f, 0.0f};
    strike->cautionCircle = circle;
    return FinishAttack(thunder);
}

// Projectile template to its impact and muzzle-flash templates.
const std::map<std::string, std::pair<std::string, std::string>>& ProjectileHitFlash() {
    // Keyed by the full template key, because RegisterProjectileHitFlash searches with the values
    // of an enemy's effects: attack/turretShell leads to attack/turretShellHit and
    // attack/turretShellFlash.
    static const std::map<std::string, std::pair<std::string, std::string>> table = [] {
        std::map<std::string, std::pair<std::string, std::string>> t;
        for (const BulletLook& look : Bullets())
            t[kAttack + look.name] = {kAttack + look.name + "Hit", kAttack + look.name + "Flash"};
        return t;
    }();
    return table;
}

}  // namespace

// Only ties keys to builders; the objects are made when a template is asked for. A key used in
// EnemyAttackEffects has to be registered here under the same spelling.
void RegisterEnemyAttackTemplates() {
    for (const BulletLook& look : Bullets()) RegisterBullet(look);
    engine::Prefabs::Register(kAttack + "laser", BuildLaser);
    engine::Prefabs::Register(kAttack + "fire", BuildFlame);
    engine::Prefabs::Register(kAttack + "grenade", BuildGrenade);
    engine::Prefabs::Register(kAttack + "grenadeExplosion", BuildBlast);
    engine::Prefabs::Register(kAttack + "crater", BuildCrater);
    engine::Prefabs::Register(kCautionCircleTemplate, [](GameObject* parent) {
        // Radius 1 at scale 1: the mark's scale is its radius.
        return BuildCautionMark(parent, "cautionCircle", {2.0f, 2.0f});
    });
    engine::Prefabs::Register(kCautionLineTemplate, [](GameObject* parent) {
        // One unit long and wide at scale 1: the mark's x scale is its length, y its width.
        return BuildCautionMark(parent, "cautionLine", {1.0f, 1.0f});
    });
    engine::Prefabs::Register(kAttack + "thunderBolt", BuildThunderBolt);
    engine::Prefabs::Register(kThunderTemplate, BuildThunder);
}

// The inner key is the effect's name and the value the template's, and the two can differ: the
// turret's turretBullet is the template turretShell. An unknown unit key gives an empty result,
// not an error.
AttackEffectDic EnemyAttackEffects(const std::string& unitKey) {
    static const std::map<std::string, AttackEffectDic> effects{
        {"drone", {{"droneBullet", kAttack + "droneBullet"}}},
        {"droneAdvance", {{"droneBullet", kAttack + "droneBullet"}}},
        {"turret", {{"turretBullet", kAttack + "turretShell"}}},
        {"turretAdvance", {{"turretBullet", kAttack + "turretShell"}}},
        {"poison", {{"poisonBullet", kAttack + "poisonBullet"}}},
        {"slow", {{"slowBullet", kAttack + "slowBullet"}}},
        {"bazuka", {{"bazukaRocket", kAttack + "bazukaRocket"}}},
        {"laser", {{"laser", kAttack + "laser"}}},
        {"fire", {{"fire", kAttack + "fire"}}},
        {"grenade", {{"grenade", kAttack + "grenade"}, {"grenadeExplosion", kAttack + "grenadeExplosion"}}},
        {"tankerRush", {{"crater", kAttack + "crater"}}},
    };
    auto found = effects.find(unitKey);
    return found == effects.end() ? AttackEffectDic{} : found->second;
}

void RegisterProjectileHitFlash(const AttackEffectDic& dic) {
    EffectManager* effects = EffectManager::Instance();
    // Without an effect manager nothing is recorded, so it has to exist before this is called.
    if (!effects) return;
    for (const auto& entry : dic) {
        auto found = ProjectileHitFlash().find(entry.second);
        // Effects that are no table shot, such as the laser, the flame or the grenade, have no
        // entry and are passed over. Inserting leaves an existing entry as it is, so the drone and
        // droneAdvance can both bring the same bullet.
        if (found != ProjectileHitFlash().end()) effects->projectileHitFlash.insert(*found);
    }
}
