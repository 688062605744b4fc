// Scenes and the registries of scene builders and object templates.
#include "engine/scene/Scene.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Keeps two process-wide maps of builder functions, one for scenes and one for object templates,
// and searches a scene's roots by name. Both maps are function-local statics made on first use, so
// code that registers during static initialisation finds them ready. Registering a name again
// replaces its builder. World::BuildScene fetches a scene builder through Find, while Instantiate
// looks up and runs a template builder in one step.
std::map<std::string, SceneRegistry::Builder, std::less<>>& SceneBuilders() {
    static std::map<std::string, SceneRegistry::Builder, std::less<>> builders;
    return builders;
}
std::map<std::string, Prefabs::Builder, std::less<>>& PrefabBuilders() {
    static std::map<std::string, Prefabs::Builder, std::less<>> builders;
    return builders;
}
}  // namespace

GameObject* Scene::FindRoot(std::string_view rootName, bool includeInactive) const {
    for (const auto& root : roots)
        if (root->name == rootName && !root->IsDestroying() && (includeInactive || root->ActiveSelf()))
            return root.get();
    return nullptr;
}

void SceneRegistry::Register(const std::string& name, Builder builder) { SceneBuilders()[name] = std::move(builder); }

// The pointer leads into a map node, so it stays valid while other names are registered.
const SceneRegistry::Builder* SceneRegistry::Find(std::string_view name) {
    auto& builders = SceneBuilders();
    auto it = builders.find(name);
    return it == builders.end() ? nullptr : &it->second;
}

void Prefabs::Register(const std::string& key, Builder builder) { PrefabBuilders()[key] = std::move(builder); }

bool Prefabs::Has(std::string_view key) { return PrefabBuilders().count(key) > 0; }

GameObject* Prefabs::Instantiate(std::string_view key, GameObject* parent) {
    auto& builders = PrefabBuilders();
    auto it = builders.find(key);
    if (it == builders.end()) {
        Log::Errorf("오브젝트 템플릿 '{}'을(를) 찾을 수 없습니다", key);
        return nullptr;
    }
    return it->second(parent);
}

}  // namespace engine
