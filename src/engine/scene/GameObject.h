// Scene objects: name, tag, layer, active flag, ordered children, a transform and components.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;
template <typename T>
constexpr uint8_t LoopPhasesOf();

class GameObject : public Object {
public:
    // Makes an object under `parent`, or at the root of the active scene.
    static GameObject* Create(std::string_view name, GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{this};

    int Layer() const { return layer; }
    void SetLayer(int newLayer) { layer = newLayer < 0 ? 0 : (newLayer > 31 ? 31 : newLayer); }
    // Sets the layer of this object and every descendant.
    void SetLayerRecursive(int newLayer);

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every parent too (kept up to date wherever activity or parents change).
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return parent; }
    Scene* OwnerScene() const { return scene; }
    // Moves this object under `newParent` (null: the scene root), keeping its world position when asked.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    size_t ChildCount() const { return children.size(); }
    GameObject* Child(size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A direct child by name, or a descendant by path "a/b/c".
    GameObject* FindChild(std::string_view path, bool includeInactive = true) const;
    // Depth-first search of the descendants for a name.
    GameObject* FindDescendant(std::string_view name, bool includeInactive = true) const;
    // "Root/child/..." path of this object.
    std::string Path() const;

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), LoopPhasesOf<T>());
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsGone(c.get())) found.push_back(t);
        return found;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, includeInactive);
        return found;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }

    // Calls `visit` for this object and every descendant, depth first in child order.
    void Walk(const std::function<void(GameObject&)>& visit);

private:
    friend class World;
    friend class Scene;
    friend class Component;
    explicit GameObject(std::string_view name);
    void AttachComponent(std::unique_ptr<Component> component, uint8_t phases);
    static bool IsGone(const Component* c);
    void PropagateActive(bool nowActive);
    // Recomputes the active-in-hierarchy flag of this object and of the descendants it changes.
    void RefreshActiveInHierarchy();
    template <typename T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) found.push_back(t);
        for (const auto& child : children) child->CollectInChildren<T>(found, includeInactive);
    }

    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool persistent = false;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
