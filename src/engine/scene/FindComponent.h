// Finding a component by the path of its object.
#pragma once

#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// The first component of type T (a class, or an interface a component implements) on the object at
// `path` of the current world, inactive objects included; null when there is none.
template <typename T>
T* FindComponentAt(std::string_view path) {
    GameObject* object = World::Get().Find(path, true);
    return object ? object->GetComponent<T>() : nullptr;
}

// The same, with `component` set to the component itself, so a caller can notice when it is gone.
template <typename T>
T* FindComponentAt(std::string_view path, Ref<Component>& component) {
    T* found = FindComponentAt<T>(path);
    component = Ref<Component>(dynamic_cast<Component*>(found));
    return found;
}

}  // namespace engine
