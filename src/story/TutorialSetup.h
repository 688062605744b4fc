// Puts the tutorial into the city and battle scenes: the object "Tutorial" with its engine, the
// bindings of the city's buttons or the battle's checks, and the scene parts they reach.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

class TutorialScript;

// After the city scene is built: the tutorial object, shown by the map loader while a tutorial runs.
TutorialScript* AttachCityTutorial();
// After the battle scene is built: the same, shown by the battle controller while a tutorial runs.
TutorialScript* AttachBattleTutorial();

// Any component of type T in the current world, inactive objects included; null when there is none.
template <typename T>
T* FindInScene() {
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}
