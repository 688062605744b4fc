// A plain walking enemy: the hero once landed, walk, stop within reach.
#include "battle/StandInEnemy.h"

#include <algorithm>

#include "battle/MainBattleController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/QuadVisual.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {
// Reach within which the unit stops in front of its target.
constexpr float kStopDistance = 1.5f;

}  // namespace

// Takes the first child of the hero group, and only while it is active in the scene. A hero that
// is not yet active leaves the target null, so FixedUpdate looks again on its next step.
void StandInEnemy::FindTarget() {
    engine::GameObject* heroes = engine::World::Get().Find("MainBattleScript/userGroup", true);
    engine::GameObject* hero = heroes ? heroes->Child(0) : nullptr;
    target = engine::Ref<engine::GameObject>(hero && hero->ActiveInHierarchy() ? hero : nullptr);
}

void StandInEnemy::FixedUpdate() {
    engine::GameObject* script = engine::World::Get().Find("MainBattleScript", true);
    auto* flow = script ? script->GetComponent<MainBattleController>() : nullptr;
    // The walk is held back only when a controller is found and reports no battle yet. In a scene
    // without that controller the unit walks at once.
    if (flow && !flow->battleStartBool) return;
    if (!target) FindTarget();
    engine::GameObject* goal = target.Get();
    if (!goal) return;
    const glm::vec3 here = transform().Position();
    glm::vec3 toGoal = goal->transform.Position() - here;
    // Dropping the height measures the distance along the ground and keeps the unit at its own y
    // while it walks.
    toGoal.y = 0.0f;
    const float distance = glm::length(toGoal);
    if (distance <= kStopDistance) return;
    // The step is capped at what is left before the stopping distance, so a fast unit cannot
    // overshoot: at distance 1.6 it moves at most 0.1. The return above also keeps the division
    // below away from a zero distance.
    const float step = std::min(unitData.speed * engine::Time::deltaTime, distance - kStopDistance);
    transform().SetPosition(here + toGoal / distance * step);
}

engine::GameObject* StandInEnemy::Build(engine::GameObject* parent) {
    engine::GameObject* unit = engine::GameObject::Create("enemy", parent);
    unit->tag = "Enemy";
    unit->AddComponent<StandInEnemy>();
    auto* body = unit->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // FixedUpdate places the unit by setting its position, so the body is kinematic and forces do
    // not move it.
    body->isKinematic = true;
    auto* collider = unit->AddComponent<engine::CapsuleCollider>();
    collider->radius = 0.35f;
    collider->height = 1.6f;
    // Half of the 1.6 height, which puts the capsule's lower end at the unit's origin; the figure
    // below uses the same offset so that both match.
    collider->center = {0.0f, 0.8f, 0.0f};
    auto* figure = unit->AddComponent<engine::BoxVisual>();
    figure->size = {0.7f, 1.6f, 0.7f};
    figure->center = {0.0f, 0.8f, 0.0f};
    figure->SetColor({0.75f, 0.20f, 0.22f, 1.0f});
    engine::GameObject* gauge = engine::GameObject::Create("hpGauge", unit);
    gauge->transform.localPosition = {0.0f, 2.0f, 0.0f};
    auto* bar = gauge->AddComponent<engine::QuadVisual>();
    bar->size = {1.0f, 0.15f};
    bar->facing = engine::QuadFacing::Back;
    bar->SetColor({0.9f, 0.15f, 0.15f, 1.0f});
    return unit;
}
