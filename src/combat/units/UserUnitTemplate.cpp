// The hero's battle object and its effects.
#include "combat/units/UserUnitTemplate.h"

#include "combat/units/BattleLayers.h"
#include "combat/units/RigController.h"
#include "combat/units/SkinChanger.h"
#include "combat/units/UserAction.h"
#include "combat/units/UserController.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "combat/units/UserSkillTemplates.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SkeletonVisual.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

using engine::GameObject;

namespace {

constexpr float kHitBoxRadius = 0.7f;
constexpr float kHitBoxHeight = 0.5f;
constexpr float kBodyHeight = 0.9f;  // the middle of the figure, in the hero's own units
constexpr float kArrowDistance = 1.4f;

void AddKinematicBody(GameObject* object) {
    auto* body = object->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
}

}  // namespace

GameObject* BuildUserUnit(GameObject* userGroup) {
    GameObject* hero = GameObject::Create("userUnit", userGroup);
    hero->tag = "userUnit";
    // The hero's own body and sensors: the enemies' shots fly through them to the hit box.
    hero->SetLayer(kHeroBodyLayer);

    GameObject::Create("dmgParent", hero);  // child 0
    // Child 1, the hit box: a body of its own, so its contacts stay apart from the hero's other parts.
    GameObject* hitBox = GameObject::Create("hitBox", hero);
    AddKinematicBody(hitBox);
    auto* box = hitBox->AddComponent<engine::SphereCollider>();
    box->isTrigger = true;
    // From the ground up to the chest: the enemies' swings and shots come low.
    box->radius = kHitBoxRadius;
    box->center = {0.0f, kHitBoxHeight, 0.0f};
    GameObject::Create("EffectGroup", hero)->transform.localPosition = {0.0f, kBodyHeight, 0.0f};  // child 2
    GameObject* shield = GameObject::Create("bulletShield", hero);  // child 3
    shield->transform.localPosition = {0.0f, kBodyHeight, 0.0f};
    auto* shieldLook = shield->AddComponent<engine::BoxVisual>();
    shieldLook->size = glm::vec3(0.3f);
    shieldLook->SetColor({0.5f, 0.85f, 1.0f, 0.35f});
    shield->SetActive(false);
    GameObject* figure = GameObject::Create("rig", hero);  // child 4
    figure->AddComponent<engine::Skeleton>("hero");
    figure->AddComponent<engine::SkeletonVisual>();
    figure->AddComponent<SkinChanger>();
    GameObject* circle = GameObject::Create("attackRangeCircle", hero);  // child 5
    // A round mark on the ground, its colour held in the visual's own tint so the skills can fade it.
    // The circle's object rests one unit under the hero's middle, as the skills place it; drawn that
    // low it would lie under the ground, so the disc itself sits on the ground.
    auto* ring = circle->AddComponent<engine::ShapeVisual>();
    engine::ShapePart disc;
    disc.kind = engine::ShapePart::Kind::Prism;
    disc.size = {3.0f, 0.0f, 3.0f};
    disc.center = {0.0f, 1.05f, 0.0f};
    disc.sides = 16;
    ring->Add(disc);
    ring->blockColor = engine::Color{1.0f, 0.4f, 0.3f, 0.0f};
    circle->transform.localPosition = {0.0f, -1.0f, 0.0f};
    circle->SetActive(false);
    GameObject* finder = GameObject::Create("finder", hero);  // child 6: its child 0 measures the nearest enemy
    GameObject::Create("finderPoint", finder);
    // Child 7, turned with the figure: the attack hit source rides on it, in front of the hero.
    GameObject* flip = GameObject::Create("unitRig", hero);
    GameObject* source = GameObject::Create("hitSource", flip);
    source->transform.localPosition = {0.0f, kBodyHeight, 0.0f};
    GameObject* sourceCollider = GameObject::Create("hitSourceCollider", source);
    sourceCollider->SetLayer(kHeroBodyLayer);
    AddKinematicBody(sourceCollider);
    auto* sphere = sourceCollider->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.5f;
    sphere->SetEnabled(false);
    auto* hits = sourceCollider->AddComponent<UserHitSourceColliderScript>();
    hits->attacker = engine::Ref<GameObject>(hero);
    // Child 8, the direction arrow on the ground: child 0 its point, child 1 the arrow drawn ahead.
    GameObject* direction = GameObject::Create("directionArrow", hero);
    GameObject::Create("directionPoint", direction);
    GameObject* arrow = GameObject::Create("arrow", direction);
    arrow->transform.localPosition = {kArrowDistance, 0.02f, 0.0f};
    auto* arrowLook = arrow->AddComponent<engine::QuadVisual>();
    arrowLook->size = {0.5f, 0.25f};
    arrowLook->SetColor({1.0f, 0.9f, 0.3f, 0.85f});

    // The hero's own body: a kinematic one, moved by the states and the dash.
    auto* body = hero->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    body->mass = 0.1f;
    auto* bodySphere = hero->AddComponent<engine::SphereCollider>();
    bodySphere->isTrigger = true;
    bodySphere->radius = 0.4f;
    bodySphere->center = {0.0f, kBodyHeight, 0.0f};
    auto* rig = hero->AddComponent<RigController>();
    rig->controlCharacter = engine::Ref<GameObject>(figure);
    hero->AddComponent<UserController>();
    auto* user = hero->AddComponent<UserAction>();
    user->directionObj = engine::Ref<GameObject>(direction);
    user->attackRangeCircle = engine::Ref<GameObject>(circle);
    user->hitSourceObj = engine::Ref<GameObject>(source);
    user->hitsourceColliderObj = engine::Ref<GameObject>(sourceCollider);
    user->hitSourceCollider = engine::Ref<engine::SphereCollider>(sphere);
    return hero;
}

void RegisterUserEffects() {
    RegisterUserSkillTemplates();
    // The slash of a normal attack: a quick fan of pale sparks.
    engine::Prefabs::Register("effect/userAttackEffect", [](GameObject* parent) {
        GameObject* effect = GameObject::Create("userAttackEffect", parent);
        GameObject::Create("slash", effect);
        GameObject* sparks = GameObject::Create("sparks", effect);  // child 1
        sparks->transform.localPosition = {1.0f, 0.9f, 0.0f};
        auto* particles = sparks->AddComponent<engine::ParticleEmitter>();
        particles->color = {0.85f, 0.95f, 1.0f, 1.0f};
        return effect;
    });
}
