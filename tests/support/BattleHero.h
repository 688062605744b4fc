// The hero as the enemies' hits meet it in unit tests: the actor with its animation driver, its hit
// box as child 1, the effect and damage-number parents, and the battle's delayed-call manager.
#pragma once

#include <glm/glm.hpp>

#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "core/events/RoutineManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/scene/GameObject.h"

// A hero under `userGroup` at `position` with `health` of `health` HP, and a routine manager.
inline UserAction* MakeBattleHero(engine::GameObject* userGroup, const glm::vec3& position, float health = 100.0f) {
    if (!RoutineManager::Instance()) engine::GameObject::Create("RoutineManager")->AddComponent<RoutineManager>();
    engine::GameObject* hero = engine::GameObject::Create("userUnit", userGroup);
    hero->tag = "userUnit";
    hero->transform.localPosition = position;
    hero->AddComponent<engine::BoxVisual>()->SetColor({0.2f, 0.45f, 0.95f, 1.0f});
    engine::GameObject::Create("hitSource", hero);
    engine::GameObject* hitBox = engine::GameObject::Create("hitBox", hero);
    auto* body = hitBox->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* sphere = hitBox->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.7f;
    sphere->center = {0.0f, 0.5f, 0.0f};
    engine::GameObject::Create("EffectGroup", hero);
    engine::GameObject::Create("dmgParent", hero);
    engine::GameObject::Create("bulletShield", hero)->SetActive(false);
    hero->AddComponent<RigController>();
    auto* user = hero->AddComponent<UserAction>();
    user->unitData.health = user->unitData.health100 = health;
    return user;
}
