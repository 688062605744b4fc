// The hero's skill objects and effects: glowing shapes read from the far battle camera, each skill in
// a colour of its own (orange ball, golden wave, pale blue bolts, cyan bind, green poison).
#include "combat/units/UserSkillTemplates.h"
#include "combat/units/EffectSparks.h"

#include "combat/units/BattleLayers.h"
#include "combat/units/ImpactCollider.h"
#include "combat/units/SkillProjectile.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ShapeVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::Color;
using engine::GameObject;

namespace {

constexpr float kShotHeight = 0.9f;  // the height the hero's shots fly at (the middle of the figure)

// A share of the colour shines through, so the shape lights up against the ground.
Color Glow(Color c, float share = 0.45f) { return {c.r * share, c.g * share, c.b * share, 1.0f}; }

void AddKinematicBody(GameObject* object) {
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
}

void AddGlowBox(GameObject* object, const glm::vec3& size, const glm::vec3& center, Color color) {
    auto* box = object->AddComponent<engine::BoxVisual>();
    box->size = size;
    box->center = center;
    box->SetColor(color);
    box->SetEmission(Glow(color));
}

// A flat disc on the ground, `radius` wide.
void AddDisc(GameObject* object, float radius, Color color) {
    auto* shape = object->AddComponent<engine::ShapeVisual>();
    engine::ShapePart disc;
    disc.kind = engine::ShapePart::Kind::Prism;
    disc.size = {radius * 2.0f, 0.0f, radius * 2.0f};
    disc.center = {0.0f, 0.03f, 0.0f};
    disc.sides = 16;
    disc.color = color;
    shape->Add(disc);
    shape->SetEmission(Glow(color, 0.3f));
}

// The hero's hit rules on an object: a projectile's, whose hits give no SP.
UserHitSourceColliderScript* AddHeroHits(GameObject* object) {
    auto* hits = object->AddComponent<UserHitSourceColliderScript>();
    hits->isBullet = true;
    hits->ownFactors = true;
    return hits;
}

GameObject* BuildExplosionBall(GameObject* parent) {
    const Color orange{1.0f, 0.55f, 0.12f, 1.0f};
    GameObject* ball = GameObject::Create("explosionBall", parent);
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.45f;
    sphere->center = {0.0f, kShotHeight, 0.0f};
    AddKinematicBody(ball);
    AddHeroHits(ball);
    auto* flight = ball->AddComponent<SkillProjectile>();
    flight->speed = 8.0f;
    flight->fuseSeconds = 0.9f;
    GameObject* shell = GameObject::Create("shell", ball);
    shell->transform.localPosition = {0.0f, kShotHeight, 0.0f};
    AddGlowBox(shell, glm::vec3(0.34f), glm::vec3(0.0f), {1.0f, 0.85f, 0.4f, 1.0f});
    AddSparks(shell, orange, 24, 0.25f, 0.6f, 0.45f, true);
    GameObject* blast = GameObject::Create("explosion", ball);
    blast->transform.localPosition = {0.0f, kShotHeight, 0.0f};
    // The blast has a body of its own: its touches are its own, not the ball's.
    AddKinematicBody(blast);
    auto* blastSphere = blast->AddComponent<engine::SphereCollider>();
    blastSphere->isTrigger = true;
    blastSphere->radius = 2.0f;
    blastSphere->SetEnabled(false);
    AddHeroHits(blast);
    blast->AddComponent<ImpactCollider>()->sphereCollider = engine::Ref<engine::SphereCollider>(blastSphere);
    AddSparks(blast, orange, 40, 0.5f, 4.0f, 0.5f, false);
    GameObject* ring = GameObject::Create("ring", blast);
    ring->transform.localPosition = {0.0f, -kShotHeight, 0.0f};
    AddDisc(ring, 2.0f, {1.0f, 0.45f, 0.1f, 0.45f});
    blast->SetActive(false);
    flight->shell = engine::Ref<GameObject>(shell);
    flight->burst = engine::Ref<GameObject>(blast);
    ball->SetLayerRecursive(kHeroBodyLayer);
    return ball;
}

GameObject* BuildFinalStrike(GameObject* parent) {
    const Color gold{1.0f, 0.85f, 0.35f, 1.0f};
    GameObject* strike = GameObject::Create("finalStrike", parent);
    // A broad wave ahead of the hero, along its heading, striking for the first moments only.
    constexpr float kLength = 6.0f, kWidth = 3.0f;
    auto* box = strike->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {kWidth, 2.0f, kLength};
    box->center = {0.0f, 1.0f, kLength * 0.5f};
    AddKinematicBody(strike);
    AddHeroHits(strike);
    auto* window = strike->AddComponent<SkillProjectile>();
    window->burstOnHit = false;
    window->liveSeconds = 0.3f;
    AddGlowBox(strike, {kWidth, 0.08f, kLength}, {0.0f, 0.05f, kLength * 0.5f}, {1.0f, 0.8f, 0.3f, 0.55f});
    GameObject* crest = GameObject::Create("crest", strike);
    AddGlowBox(crest, {kWidth * 0.8f, 1.4f, 0.25f}, {0.0f, 0.7f, kLength * 0.35f}, {1.0f, 0.95f, 0.7f, 0.85f});
    GameObject* sparks = GameObject::Create("sparks", strike);
    sparks->transform.localPosition = {0.0f, 0.6f, kLength * 0.5f};
    AddSparks(sparks, gold, 48, 0.5f, 3.5f, 0.4f, false);
    strike->SetLayerRecursive(kHeroBodyLayer);
    return strike;
}

// One bolt of the chain, along +z over one unit: the skill stretches it from one enemy to the next.
GameObject* BuildChainBolt(GameObject* parent) {
    GameObject* bolt = GameObject::Create("chainLightening", parent);
    AddGlowBox(bolt, {0.16f, 0.16f, 1.0f}, {0.0f, kShotHeight, 0.5f}, {0.45f, 0.75f, 1.0f, 0.9f});
    GameObject* core = GameObject::Create("core", bolt);
    AddGlowBox(core, {0.06f, 0.06f, 1.02f}, {0.0f, kShotHeight, 0.5f}, {0.95f, 0.98f, 1.0f, 1.0f});
    GameObject* sparks = GameObject::Create("sparks", bolt);
    sparks->transform.localPosition = {0.0f, kShotHeight, 1.0f};
    AddSparks(sparks, {0.6f, 0.85f, 1.0f, 1.0f}, 12, 0.25f, 2.0f, 0.25f, false);
    bolt->SetLayerRecursive(kHeroBodyLayer);
    return bolt;
}

GameObject* BuildBurst(GameObject* parent, const char* name, float radius, Color color) {
    GameObject* burst = GameObject::Create(name, parent);
    AddDisc(burst, radius, {color.r, color.g, color.b, 0.4f});
    GameObject* sparks = GameObject::Create("sparks", burst);
    sparks->transform.localPosition = {0.0f, 0.5f, 0.0f};
    AddSparks(sparks, color, 30, 0.5f, radius * 2.0f, 0.35f, false);
    burst->SetLayerRecursive(kHeroBodyLayer);
    return burst;
}

void RegisterCharacterEffect(const char* key, Color color, int count, float lifetime, float speed, float size,
                             bool looping) {
    engine::Prefabs::Register(std::string("effect/") + key, [=](GameObject* parent) {
        GameObject* effect = GameObject::Create(key, parent);
        AddSparks(effect, color, count, lifetime, speed, size, looping);
        return effect;
    });
}

}  // namespace

void RegisterUserSkillTemplates() {
    engine::Prefabs::Register("skill/explosionBall", BuildExplosionBall);
    engine::Prefabs::Register("skill/finalStrike", BuildFinalStrike);
    engine::Prefabs::Register("skill/chainLightening", BuildChainBolt);
    engine::Prefabs::Register("skill/bind", [](GameObject* parent) {
        return BuildBurst(parent, "bind", 1.4f, {0.45f, 0.9f, 1.0f, 1.0f});
    });
    engine::Prefabs::Register("skill/poison", [](GameObject* parent) {
        return BuildBurst(parent, "poison", 0.8f, {0.45f, 1.0f, 0.3f, 1.0f});
    });
    // The wind-up of a cast: a burst that reads around the hero from the far camera.
    RegisterCharacterEffect("charging", {1.0f, 0.95f, 0.55f, 1.0f}, 36, 0.7f, 1.6f, 0.4f, false);
    RegisterCharacterEffect("chargingEx", {1.0f, 0.45f, 0.3f, 1.0f}, 44, 0.8f, 2.0f, 0.45f, false);
    RegisterCharacterEffect("emission", {1.0f, 1.0f, 0.85f, 1.0f}, 48, 0.5f, 5.0f, 0.4f, false);
    RegisterCharacterEffect("powerUp", {1.0f, 0.4f, 0.25f, 0.8f}, 12, 0.6f, 0.5f, 0.3f, true);
    RegisterCharacterEffect("skillHeal", {0.35f, 1.0f, 0.5f, 1.0f}, 16, 0.5f, 1.0f, 0.25f, false);
    // The bonus of a wave reached: a golden shower around the hero as the next wave comes in.
    RegisterCharacterEffect("waveBonusEffect", {1.0f, 0.82f, 0.3f, 1.0f}, 32, 1.0f, 1.8f, 0.3f, false);
}

AttackEffectDic UserCharacterEffects() {
    return {{"charging", "effect/charging"},
            {"chargingEx", "effect/chargingEx"},
            {"emission", "effect/emission"},
            {"powerUp", "effect/powerUp"},
            {"heal", "effect/skillHeal"},
            {"waveBonusEffect", "effect/waveBonusEffect"}};
}

AttackEffectDic UserSkillEffects() {
    return {{"explosionBall", "skill/explosionBall"},
            {"bind", "skill/bind"},
            {"poison", "skill/poison"},
            {"chainLightening", "skill/chainLightening"},
            {"finalStrike", "skill/finalStrike"}};
}
