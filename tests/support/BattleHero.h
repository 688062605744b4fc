// The hero in unit tests: the battle's real hero object (actor, movement, animation driver, hit box as
// child 1, animated figure, hit source, direction arrow) under `userGroup`, and the battle's
// delayed-call manager.
#pragma once

#include <glm/glm.hpp>

#include "combat/units/CharacterState.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "combat/units/UserUnitTemplate.h"
#include "core/events/RoutineManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/BoxVisual.h"
#include "engine/scene/GameObject.h"

// A hero under `userGroup` at `position` with `health` of `health` HP, and a routine manager. The
// hero carries a plain block too, whose colour shows the figure's colour changes in tests.
inline UserAction* MakeBattleHero(engine::GameObject* userGroup, const glm::vec3& position, float health = 100.0f) {
    if (!RoutineManager::Instance()) engine::GameObject::Create("RoutineManager")->AddComponent<RoutineManager>();
    // The combo count lives in the shared attack state; every test's battle starts from rest.
    CharacterState::characterAttack.actionCombo = 0;
    engine::GameObject* hero = BuildUserUnit(userGroup);
    hero->transform.localPosition = position;
    hero->AddComponent<engine::BoxVisual>()->SetColor({0.2f, 0.45f, 0.95f, 1.0f});
    auto* user = hero->GetComponent<UserAction>();
    user->unitData.health = user->unitData.health100 = health;
    return user;
}

// Whether the hero lies knocked down.
inline bool IsKnockedDown(const UserAction* user) {
    return user->characterState && user->characterState->Name() == "CharacterDown";
}
