// A scene: the root objects built by a registered scene builder; plus the registries of scene
// builders and object templates.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;

    GameObject* FindRoot(std::string_view rootName, bool includeInactive = true) const;
};

// Scenes are built by code: a builder registered under the scene's name fills a fresh scene.
class SceneRegistry {
public:
    using Builder = std::function<void()>;
    static void Register(const std::string& name, Builder builder);
    static const Builder* Find(std::string_view name);
};

// Object templates: a builder under a key makes an object under a parent.
class Prefabs {
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;
    static void Register(const std::string& key, Builder builder);
    static bool Has(std::string_view key);
    // Makes the object of template `key` under `parent`; null (with a logged line) for an unknown key.
    static GameObject* Instantiate(std::string_view key, GameObject* parent = nullptr);
};

// Progress of a scene loaded in the background.
struct AsyncSceneLoad {
    std::string sceneName;
    float progress = 0.0f;             // 0 to 0.9 while loading, 1 when done
    bool allowSceneActivation = true;  // while false the load holds at 0.9
    bool isDone = false;
    int framesLoading = 0;
};

}  // namespace engine
