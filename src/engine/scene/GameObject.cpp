// Scene objects: name, tag, layer, active flag, ordered children, a transform and components.
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

// Builds the scene tree and drives component callbacks from it. A parent's `children` or the
// scene's `roots` owns each placed object, while the pointers handed out own nothing. Changes of
// activity run in two passes: RefreshActiveInHierarchy first corrects the flags of the subtree,
// then PropagateActive runs the callbacks. AttachComponent and PropagateActive share the `awoken`
// and `enabledCalled` flags, so Awake runs once and OnEnable and OnDisable stay paired.
GameObject::GameObject(std::string_view n) : name(n) {}
GameObject::~GameObject() {
    // Children and components go with their object; components first, as the object still holds them.
    components.clear();
    children.clear();
}

// A child takes its parent's scene and activity; without a parent the object becomes a root of the
// active scene, which needs a current world. The returned pointer is not an owner.
GameObject* GameObject::Create(std::string_view name, GameObject* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent = parent;
        raw->scene = parent->scene;
        raw->activeInHierarchy = parent->activeInHierarchy;
        parent->children.push_back(std::move(object));
    } else {
        Scene& scene = World::Get().ActiveScene();
        raw->scene = &scene;
        scene.roots.push_back(std::move(object));
    }
    return raw;
}

void GameObject::SetLayerRecursive(int newLayer) {
    SetLayer(newLayer);
    for (auto& child : children) child->SetLayerRecursive(newLayer);
}

void GameObject::RefreshActiveInHierarchy() {
    const bool now = activeSelf && (!parent || parent->activeInHierarchy);
    if (now == activeInHierarchy) return;  // the descendants follow this flag, so they are right too
    activeInHierarchy = now;
    for (auto& child : children) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    bool wasActive = activeInHierarchy;
    activeSelf = active;
    // Every flag below is right before any callback runs, as the callbacks may look at them.
    RefreshActiveInHierarchy();
    if (wasActive != activeInHierarchy) PropagateActive(activeInHierarchy);
}

void GameObject::PropagateActive(bool nowActive) {
    World& world = World::Get();
    // Indexed, with the size read each turn, because a callback may attach components and
    // reallocate the vector.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->IsDestroying()) continue;
        if (nowActive) {
            if (!ActiveInHierarchy()) return;  // a callback turned us off again
            if (!c->awoken) {
                c->awoken = true;
                c->Awake();
            }
            // Checked again because Awake may have disabled this component or switched the object
            // off.
            if (c->enabled && !c->enabledCalled && ActiveInHierarchy()) {
                c->enabledCalled = true;
                c->OnEnable();
            }
        } else if (c->enabledCalled) {
            c->enabledCalled = false;
            c->OnDisable();
            world.StopRoutinesOf(c);
        }
    }
    // Children switched off by their own flag were inactive before and stay so, and their subtrees
    // with them.
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->activeSelf) children[i]->PropagateActive(nowActive);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Walks up from the new parent; meeting this object there would mean a cycle, with the subtree
    // owning itself.
    for (GameObject* p = newParent; p; p = p->parent)
        if (p == this) {
            Log::Error("오브젝트를 자기 자식 아래로 옮길 수 없습니다");
            return;
        }
    // Read before the move, since afterwards these would be worked out through the new parent.
    glm::vec3 worldPos = transform.Position();
    glm::quat worldRot = transform.Rotation();
    glm::vec3 worldScale = transform.LossyScale();
    bool wasActive = ActiveInHierarchy();

    std::vector<std::unique_ptr<GameObject>>& from = parent ? parent->children : scene->roots;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    parent = newParent;
    if (newParent) {
        Scene* newScene = newParent->scene;
        // The whole subtree changes scene with its root, as each object keeps its own scene
        // pointer.
        Walk([newScene](GameObject& o) { o.scene = newScene; });
        newParent->children.push_back(std::move(self));
    } else {
        scene->roots.push_back(std::move(self));
    }
    RefreshActiveInHierarchy();
    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
        // Local scale is world scale divided by the new parent's, per axis: 6 under a parent of 3
        // becomes 2. A zero parent axis keeps the world value to avoid dividing by zero.
        glm::vec3 parentScale = newParent ? newParent->transform.LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            transform.localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
    }
    bool nowActive = ActiveInHierarchy();
    // Runs last, so callbacks see the new parent, scene and transform.
    if (wasActive != nowActive && activeSelf) PropagateActive(nowActive);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : scene->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent ? parent->children : scene->roots;
    int current = SiblingIndex();
    if (current < 0) return;
    std::unique_ptr<GameObject> self = std::move(list[current]);
    list.erase(list.begin() + current);
    // The index counts positions after removal: moving A of A, B, C to 2 gives B, C, A. Negative
    // values go to the front, too large ones to the end.
    size_t target = index < 0 ? 0 : std::min(static_cast<size_t>(index), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(target), std::move(self));
}

// Follows the path one child name at a time; an empty path returns this object. The first match at
// each level is final: with two children "a", a "b" under the second is not found by "a/b".
GameObject* GameObject::FindChild(std::string_view path, bool includeInactive) const {
    const GameObject* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->children)
            if (child->name == part && !child->IsDestroying() && (includeInactive || child->ActiveInHierarchy())) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

// Depth first: a child and its whole subtree come before the next sibling. Activity is judged by
// `activeSelf` from the children down, so an inactive starting object does not hide them.
GameObject* GameObject::FindDescendant(std::string_view target, bool includeInactive) const {
    for (const auto& child : children) {
        if (child->IsDestroying()) continue;
        if (!includeInactive && !child->activeSelf) continue;
        if (child->name == target) return child.get();
        if (GameObject* found = child->FindDescendant(target, includeInactive)) return found;
    }
    return nullptr;
}

std::string GameObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

void GameObject::Walk(const std::function<void(GameObject&)>& visit) {
    visit(*this);
    for (size_t i = 0; i < children.size(); ++i) children[i]->Walk(visit);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint8_t phases) {
    Component* c = component.get();
    c->gameObject = this;
    c->phases = phases;
    components.push_back(std::move(component));
    // Registered before Awake, so the world already knows the component when its callbacks run. On
    // an inactive object Awake waits for PropagateActive.
    World::Get().RegisterComponent(c);
    if (ActiveInHierarchy()) {
        c->awoken = true;
        c->Awake();
        if (c->enabled && !c->enabledCalled && ActiveInHierarchy() && !c->IsDestroying()) {
            c->enabledCalled = true;
            c->OnEnable();
        }
    }
}

bool GameObject::IsGone(const Component* c) { return c->IsDestroying(); }

}  // namespace engine
