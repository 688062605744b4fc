// Buildings in front of the hero turn see-through, and back when the hero moves on.
#include "battle/BuildingHider.h"

#include "battle/BuildingSetPosition.h"
#include "combat/units/BattleLayers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Visual.h"

namespace {
// The battle tile of a building's model collider: the collider's grandparent.
engine::GameObject* TileOf(engine::Collider* collider) {
    engine::GameObject* building = collider && collider->gameObject ? collider->gameObject->Parent() : nullptr;
    return building ? building->Parent() : nullptr;
}
}  // namespace

void BuildingHider::Start() { userUnit = engine::Ref<engine::GameObject>(gameObject); }

void BuildingHider::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* tile = TileOf(other);
    if (!tile || other->transform().Position().z >= transform().Position().z) return;
    auto* building = other->gameObject->Parent()->GetComponent<BuildingSetPosition>();
    // The building's hit box sits on its model; the model draws through its body below it.
    auto* visual = other->gameObject->GetComponentInChildren<engine::Visual>();
    if (!building || !visual || !building->matHide || dic.count(tile->name)) return;
    dic[tile->name] = visual->SharedMaterial();
    visual->SetSharedMaterial(building->matHide);
}

void BuildingHider::OnTriggerExit(engine::Collider* other) {
    engine::GameObject* tile = TileOf(other);
    if (!tile) return;
    const auto found = dic.find(tile->name);
    if (found == dic.end()) return;
    if (auto* visual = other->gameObject->GetComponentInChildren<engine::Visual>())
        visual->SetSharedMaterial(found->second);
    dic.erase(found);
}

void BuildingHider::AddTo(engine::GameObject* hero) {
    hero->SetLayer(kHeroBodyLayer);  // the enemies' shots fly through the sensor to the hit box
    auto* sphere = hero->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kTriggerRadius;
    auto* body = hero->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    hero->AddComponent<BuildingHider>();
}
