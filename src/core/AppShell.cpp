// The game's scenes and the first one the app starts.
#include "core/AppShell.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void RegisterGameScenes() {
    // Until the splash stands, the app opens on an empty scene.
    engine::SceneRegistry::Register("Empty", [] { engine::GameObject::Create("Empty"); });
}

std::string FirstSceneName() { return "Empty"; }
