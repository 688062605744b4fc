// A plain walking enemy: nearest standing building, walk, stop within reach.
#include "battle/StandInEnemy.h"

#include <algorithm>
#include <limits>

#include "battle/BuildingSetPosition.h"
#include "battle/MainBattleController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/QuadVisual.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {
// Reach within which the unit stops in front of its target (a building's half width and a step).
constexpr float kStopDistance = 3.5f;

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }
}  // namespace

void StandInEnemy::FindTarget() {
    engine::GameObject* tiles = engine::World::Get().Find("Grid/mapTiles", true);
    if (!tiles) return;
    const glm::vec2 here = Ground(transform().Position());
    float best = std::numeric_limits<float>::max();
    engine::GameObject* found = nullptr;
    for (const auto& tile : tiles->Children()) {
        engine::GameObject* building = tile->Child(0);
        auto* standing = building ? building->GetComponent<BuildingSetPosition>() : nullptr;
        if (!standing || !standing->Enabled() || standing->hp <= 0.0f) continue;
        engine::GameObject* model = building->Child(0);
        auto* box = model ? model->GetComponent<engine::BoxCollider>() : nullptr;
        if (!box || !box->Enabled()) continue;  // the ring's buildings cannot be reached
        const float d = glm::length(Ground(building->transform.Position()) - here);
        if (d < best) best = d, found = building;
    }
    target = engine::Ref<engine::GameObject>(found);
}

void StandInEnemy::FixedUpdate() {
    engine::GameObject* script = engine::World::Get().Find("MainBattleScript", true);
    auto* flow = script ? script->GetComponent<MainBattleController>() : nullptr;
    if (flow && !flow->battleStartBool) return;
    if (!target) FindTarget();
    engine::GameObject* goal = target.Get();
    if (!goal) return;
    const glm::vec3 here = transform().Position();
    glm::vec3 toGoal = goal->transform.Position() - here;
    toGoal.y = 0.0f;
    const float distance = glm::length(toGoal);
    if (distance <= kStopDistance) return;
    const float step = std::min(unitData.speed * engine::Time::deltaTime, distance - kStopDistance);
    transform().SetPosition(here + toGoal / distance * step);
}

engine::GameObject* StandInEnemy::Build(engine::GameObject* parent) {
    engine::GameObject* unit = engine::GameObject::Create("enemy", parent);
    unit->tag = "Enemy";
    unit->AddComponent<StandInEnemy>();
    auto* body = unit->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    auto* collider = unit->AddComponent<engine::CapsuleCollider>();
    collider->radius = 0.35f;
    collider->height = 1.6f;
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
