// The ordinary enemies' object templates and the battle's small templates they use: each enemy a flat
// animated figure with its hit source, hit box, floating gauge, effect and damage-number parents.
#include "combat/enemies/EnemyTemplates.h"

#include <map>

#include "combat/enemies/BossTemplates.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/enemies/EnemyAttackTemplates.h"
#include "combat/enemies/EnemyDetectUserScript.h"
#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/enemies/EnemyRigController.h"
#include "combat/enemies/FireAI.h"
#include "combat/enemies/GrenadeAI.h"
#include "combat/enemies/LaserAI.h"
#include "combat/enemies/MeleeAI.h"
#include "combat/enemies/RangeAI.h"
#include "combat/enemies/TankerRushAI.h"
#include "combat/units/EffectManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/SkeletonVisual.h"
#include "engine/render/WorldText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;

namespace {

// The laser shooter's charge-up beside its gun: a red glow that gathers sparks, hidden until it charges.
void AddLaserCharge(GameObject* unit, LaserAI* laser) {
    GameObject* chargingParent = GameObject::Create("chargingParent", unit);
    // The small offset keeps the glow off the plane of the flat figure.
    chargingParent->transform.localPosition = {0.0f, 0.0f, -0.05f};
    GameObject* charge = GameObject::Create("chargeObject", chargingParent);
    charge->transform.localPosition = {0.55f, 1.05f, 0.0f};
    auto* glow = charge->AddComponent<engine::QuadVisual>();
    glow->facing = engine::QuadFacing::Back;
    glow->size = {0.32f, 0.32f};
    glow->doubleSided = true;
    glow->SetColor({1.0f, 0.3f, 0.25f, 1.0f});
    glow->SetEmission({1.0f, 0.2f, 0.1f, 1.0f});
    auto* sparks = charge->AddComponent<engine::ParticleEmitter>();
    // Nothing here starts the sparks; the laser AI gets the pointer to them below.
    sparks->playOnAwake = false;
    // At 40 sparks a second living 0.3 s each, about 12 are alive at once, which fits under this
    // cap.
    sparks->maxParticles = 16;
    sparks->lifetime = 0.3f;
    sparks->speed = 0.8f;
    sparks->size = 0.1f;
    sparks->emissionRate = 40.0f;
    sparks->color = {1.0f, 0.45f, 0.35f, 1.0f};
    charge->SetActive(false);
    laser->chargingParent = chargingParent;
    laser->chargeObject = charge;
    laser->chargeParticle = sparks;
}

// The AI's name in the template picks the class, and a name without a branch becomes a RangeAI.
// AIHasMethod in EnemyFigureCheck has the same fallback, so an AI that answers other method names
// needs a branch in both places.
void AddAttackAI(GameObject* unit, const EnemyTemplateInfo& info) {
    CommonAI* ai = nullptr;
    const std::string& aiName = info.aiName;
    if (aiName == "MeleeAI") ai = unit->AddComponent<MeleeAI>();
    else if (aiName == "LaserAI") {
        auto* laser = unit->AddComponent<LaserAI>();
        AddLaserCharge(unit, laser);
        ai = laser;
    } else if (aiName == "FireAI") ai = unit->AddComponent<FireAI>();
    else if (aiName == "GrenadeAI") ai = unit->AddComponent<GrenadeAI>();
    else if (aiName == "TankerRushAI") ai = unit->AddComponent<TankerRushAI>();
    else ai = unit->AddComponent<RangeAI>();
    // The effects are looked up by the enemy's key and not by its AI, so two enemies that share
    // RangeAI can show different ones.
    ai->attackEffectDic = EnemyAttackEffects(info.key);
}

// The order matters at the end: FinishEnemyUnit sets layers on the whole tree, so it must run
// after AddAttackAI, which may add children such as the laser's charge object. The key serves as
// both object name and figure name.
GameObject* BuildEnemy(const EnemyTemplateInfo& info, GameObject* parent) {
    GameObject* unit = BuildEnemyParts(info.key, info.key, parent, EnemyFrame{});
    unit->AddComponent<EnemyAction>();
    unit->AddComponent<EnemyRigController>();
    AddAttackAI(unit, info);
    FinishEnemyUnit(unit);
    return unit;
}

// A short burst of coloured sparks: the look of every pooled effect until it has art of its own.
void RegisterEffect(const std::string& key, engine::Color color, int particles, float size) {
    // The factory runs later, when a copy is needed, so it captures its arguments by value. The
    // effect neither plays on creation nor loops; whoever takes one has to play it.
    engine::Prefabs::Register("effect/" + key, [key, color, particles, size](GameObject* parent) {
        GameObject* effect = GameObject::Create(key, parent);
        auto* sparks = effect->AddComponent<engine::ParticleEmitter>();
        sparks->looping = false;
        sparks->playOnAwake = false;
        sparks->maxParticles = particles;
        sparks->lifetime = 0.5f;
        sparks->speed = 1.5f;
        sparks->size = size;
        sparks->color = color;
        return effect;
    });
}

}  // namespace

// The order of the children is a contract: EnemyRigController takes child 4 as the rig, and
// FinishEnemyUnit takes the first child of child 0 as the hit source. A new part belongs after the
// existing ones. The unit's action, driver and attack AI are left to the caller, which must call
// FinishEnemyUnit once they are added.
GameObject* BuildEnemyParts(const std::string& name, const std::string& figureKey, GameObject* parent,
                            const EnemyFrame& frame) {
    GameObject* unit = GameObject::Create(name, parent);
    // AcceptTouch compares this tag with the receiver's, so the shared value keeps enemies from
    // hurting each other.
    unit->tag = "enemyUnit";

    GameObject* hitSource = GameObject::Create("hitSource", unit);       // child 0
    GameObject* hitSourceCollider = GameObject::Create("hitSourceCollider", hitSource);
    hitSourceCollider->transform.localPosition = {0.0f, 0.0f, 0.1f};
    auto* sourceSphere = hitSourceCollider->AddComponent<engine::SphereCollider>();
    sourceSphere->isTrigger = true;
    sourceSphere->radius = 0.3f;
    // The source starts switched off, so an enemy that merely stands against the hero does no
    // damage.
    sourceSphere->SetEnabled(false);
    // The attacker has to be set, since AcceptTouch refuses a touch without one.
    hitSourceCollider->AddComponent<EnemyHitSourceColliderScript>()->attacker = unit;

    GameObject* hitBox = GameObject::Create("hitBox", unit);             // child 1
    auto* boxSphere = hitBox->AddComponent<engine::SphereCollider>();
    boxSphere->isTrigger = true;
    boxSphere->radius = frame.hitBoxRadius;
    // Raising the centre by the radius stands the sphere on the unit's origin: a radius of 0.5
    // covers heights 0 to 1.
    boxSphere->center = {0.0f, frame.hitBoxRadius, 0.0f};

    GameObject* gauge = GameObject::Create("HPGauge", unit);             // child 2
    gauge->transform.localPosition = {0.0f, frame.gaugeHeight, 0.0f};
    GameObject* white = GameObject::Create("hpGaugeWhite", gauge);
    auto* back = white->AddComponent<engine::QuadVisual>();
    back->facing = engine::QuadFacing::Back;
    // The backing is 0.16 high and the bar 0.12, which leaves a rim of 0.02 above and below.
    back->size = {frame.gaugeWidth, 0.16f};
    back->doubleSided = true;
    back->SetColor({0.15f, 0.15f, 0.15f, 1.0f});
    GameObject* red = GameObject::Create("hpGaugeRed", gauge);
    // The bar grows from its left end, so a scale of its x shows the share of health left.
    red->transform.localPosition = {-frame.gaugeWidth * 0.5f, 0.0f, -0.01f};
    auto* bar = red->AddComponent<engine::QuadVisual>();
    bar->facing = engine::QuadFacing::Back;
    bar->size = {frame.gaugeWidth, 0.12f};
    // The quad is shifted by half its width so that its left edge lies on its object's origin.
    // With a width of 1 that origin is at -0.5 and the full bar runs from -0.5 to 0.5; an x scale
    // of 0.4 shortens it to -0.5 to -0.1, with the left end fixed.
    bar->center = {frame.gaugeWidth * 0.5f, 0.0f, 0.0f};
    bar->doubleSided = true;
    bar->SetColor({0.9f, 0.12f, 0.1f, 1.0f});

    GameObject::Create("EffectGroup", unit);                             // child 3
    GameObject* rig = GameObject::Create("rig", unit);                   // child 4
    rig->AddComponent<engine::Skeleton>(figureKey);
    rig->AddComponent<engine::SkeletonVisual>();
    GameObject::Create("dmgParent", unit);                               // child 5
    GameObject* detect = GameObject::Create("detectUser", unit);         // child 6
    detect->AddComponent<EnemyDetectUserScript>();

    auto* body = unit->AddComponent<engine::Rigidbody>();
    // Without gravity, and with height and rotation frozen, physics can only slide the unit over
    // the ground plane; a push can neither lift it nor tip it over.
    body->useGravity = false;
    body->constraints = engine::FreezePositionY | engine::FreezeRotation;
    return unit;
}

void FinishEnemyUnit(GameObject* unit) {
    // The unit's own parts lie on the enemies' layer; its hit source on the enemies' attack layer,
    // which meets neither enemies nor other enemy attacks.
    unit->SetLayerRecursive(kEnemyUnitLayer);
    // This must follow the recursive call, which would otherwise put the hit source back on the
    // unit layer. The check covers a unit without a first child.
    if (GameObject* source = unit->Child(0) ? unit->Child(0)->Child(0) : nullptr) source->SetLayer(kEnemyAttackLayer);
}

const std::vector<EnemyTemplateInfo>& OrdinaryEnemies() {
    // The table is built on the first call and lives until the program ends, so references and the
    // pointers FindOrdinaryEnemy returns stay valid. The second column must match the type in the
    // stat table, which CheckEnemyStatTypes verifies. It does not follow from the kind: tankerRush
    // is a Tank of type "range".
    static const std::vector<EnemyTemplateInfo> enemies{
        {"experimental", "melee", EnemyKind::Melee, "MeleeAI"},
        {"drone", "range", EnemyKind::Drone, "RangeAI"},
        {"turret", "range", EnemyKind::Turret, "RangeAI"},
        {"slow", "range", EnemyKind::Ranged, "RangeAI"},
        {"poison", "range", EnemyKind::Ranged, "RangeAI"},
        {"advancedExperimental", "melee", EnemyKind::Melee, "MeleeAI"},
        {"droneAdvance", "range", EnemyKind::Drone, "RangeAI"},
        {"tankerNormal", "melee", EnemyKind::Tank, "MeleeAI"},
        {"fire", "range", EnemyKind::Ranged, "FireAI"},
        {"grenade", "range", EnemyKind::Ranged, "GrenadeAI"},
        {"turretAdvance", "range", EnemyKind::Turret, "RangeAI"},
        {"bazuka", "range", EnemyKind::Ranged, "RangeAI"},
        {"tankerAdvance", "melee", EnemyKind::Tank, "MeleeAI"},
        {"laser", "range", EnemyKind::Ranged, "LaserAI"},
        {"tankerRush", "range", EnemyKind::Tank, "TankerRushAI"},
    };
    return enemies;
}

// Gives null for a key that is not in the table, so callers have to test the result.
const EnemyTemplateInfo* FindOrdinaryEnemy(const std::string& key) {
    for (const auto& info : OrdinaryEnemies())
        if (info.key == key) return &info;
    return nullptr;
}

void RegisterEnemyTemplates() {
    // Each factory keeps its own copy of the template row and builds the unit only when the prefab
    // is created.
    for (const EnemyTemplateInfo& info : OrdinaryEnemies())
        engine::Prefabs::Register(info.key, [info](GameObject* parent) { return BuildEnemy(info, parent); });

    engine::Prefabs::Register("battle/dmgNumber", [](GameObject* parent) {
        GameObject* number = GameObject::Create("dmgNumber", parent);
        auto* text = number->AddComponent<engine::WorldText>();
        text->bold = true;
        return number;
    });
    // The two dots share one factory and differ only in colour.
    const std::map<std::string, engine::Color> dots{{"battle/minimapDotUser", {0.2f, 0.6f, 1.0f, 1.0f}},
                                                    {"battle/minimapDotEnemy", {1.0f, 0.2f, 0.15f, 1.0f}}};
    for (const auto& entry : dots) {
        const engine::Color color = entry.second;
        engine::Prefabs::Register(entry.first, [color](GameObject* parent) {
            GameObject* dot = GameObject::Create("minimapDot", parent);
            auto* rect = dot->AddComponent<engine::RectTransform>();
            rect->sizeDelta = {8.0f, 8.0f};
            auto* image = dot->AddComponent<engine::Image>();
            image->color = color;
            // A dot starts hidden, so whoever creates it must switch it on.
            dot->SetActive(false);
            return dot;
        });
    }

    // The attack and boss templates are registered from here too, so this one call covers them
    // along with the ordinary enemies.
    RegisterEnemyAttackTemplates();
    RegisterBossTemplates();

    // The effects the enemies show, and the drops they leave.
    RegisterEffect("enemyCreate", {0.7f, 0.3f, 1.0f, 1.0f}, 24, 0.25f);
    // RegisterEffect puts "effect/" in front of the key. DefaultCharacterEffects builds the same
    // names, so a renamed key has to change in both.
    RegisterEffect("enemyAttackEffect", {1.0f, 0.95f, 0.8f, 1.0f}, 10, 0.15f);
    RegisterEffect("enemyAttackHeavy", {1.0f, 0.7f, 0.3f, 1.0f}, 16, 0.22f);
    RegisterEffect("itemCrystal", {0.4f, 0.8f, 1.0f, 1.0f}, 12, 0.15f);
    RegisterEffect("itemMaterial", {0.6f, 0.5f, 0.35f, 1.0f}, 12, 0.15f);
    RegisterEffect("itemCash", {1.0f, 0.85f, 0.2f, 1.0f}, 12, 0.15f);
    RegisterEffect("hit", {1.0f, 1.0f, 1.0f, 1.0f}, 10, 0.12f);
    RegisterEffect("finish", {1.0f, 0.3f, 0.2f, 1.0f}, 20, 0.18f);
    RegisterEffect("bind", {0.5f, 0.9f, 1.0f, 1.0f}, 16, 0.2f);
    RegisterEffect("poison", {0.5f, 1.0f, 0.3f, 1.0f}, 12, 0.15f);
    RegisterEffect("heal", {0.3f, 1.0f, 0.5f, 1.0f}, 14, 0.15f);
    RegisterEffect("defense", {0.55f, 0.8f, 1.0f, 1.0f}, 14, 0.18f);  // a hit met by the hero's guard
}

AttackEffectDic DefaultCharacterEffects() {
    AttackEffectDic dic;
    // Each short key is paired with its prefab name, for example "hit" with "effect/hit". The
    // bind, poison and heal effects are registered above but are not part of this default set.
    for (const char* key : {"enemyCreate", "enemyAttackEffect", "enemyAttackHeavy", "itemCrystal", "itemMaterial",
                            "itemCash", "hit", "finish", "defense"})
        dic.emplace_back(key, std::string("effect/") + key);
    return dic;
}
