// The breakable box: broken by the hero's touch, it leaves its heal pickup.
#include "combat/units/BoxScript.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

// Ties the box's depth to its height on every update and, at the hero's 2D touch, swaps the box
// for a heal pickup under the same parent.
void BoxScript::Update() {
    glm::vec3 position = transform().Position();
    position.z = position.y;
    transform().SetPosition(position);
}

void BoxScript::OnTriggerEnter(engine::Collider* other) {
    engine::GameObject* toucher = other ? other->gameObject->Parent() : nullptr;
    // A null or parentless collider leaves toucher null, which ends the test before other is read.
    if (!toucher || !other->is2D || toucher->tag != "userUnit") return;
    if (engine::GameObject* heal = engine::Prefabs::Instantiate(itemHeal, gameObject->Parent()))
        heal->transform.SetPosition(transform().Position());
    else engine::Log::Warningf("상자의 회복 아이템 템플릿 '{}' 이 없어 아무것도 남기지 않음", itemHeal);
    engine::Destroy(gameObject);
}
