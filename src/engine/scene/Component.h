// Behaviour attached to a scene object, with the lifetime callbacks, routines and delayed calls by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

class Collider;
struct Collision;

// Stops one routine started by StartRoutine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id(id) {}
    void Stop();
    bool Running() const;
    uint64_t Id() const { return id; }

private:
    uint64_t id = 0;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject = nullptr;
    Transform& transform() const { return gameObject->transform; }
    const std::string& Name() const { return gameObject->name; }

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and on an active object.
    bool IsActiveAndEnabled() const { return enabled && gameObject && gameObject->ActiveInHierarchy(); }

    // Lifetime callbacks, in the order the loop calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Operations this class lets data call by name (see MethodTable); false when unknown.
    virtual bool CallMethod(std::string_view /*name*/) { return false; }

    // Runs `routine` until its first wait, then on the loop; it ends with this component.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }

    // Calls the operation `name` by name after `delay` seconds of game time (repeating when rate > 0).
    void Invoke(std::string_view name, float delay);
    void InvokeRepeating(std::string_view name, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // The loop phases a component class has its own code for; the world calls each phase only on
    // the components that have it.
    enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };

private:
    friend class GameObject;
    friend class World;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;   // OnEnable has run without a matching OnDisable
    uint8_t phases = kAllPhases;  // the loop phases of this component's class
    size_t worldIndex = 0;        // place in the world's list of components
    size_t startIndex = 0;        // place in the world's list of components waiting for Start
    size_t phaseIndex[3] = {};    // place in the world's list of each phase it has
};

// The loop phases of component class T: a class keeps a phase unless its member is plainly
// Component's own (an override that is private or overloaded keeps it too).
template <typename T>
constexpr uint8_t LoopPhasesOf() {
    using BaseHook = void (Component::*)();
    constexpr bool ownFixed = !requires { requires std::is_same_v<decltype(&T::FixedUpdate), BaseHook>; };
    constexpr bool ownUpdate = !requires { requires std::is_same_v<decltype(&T::Update), BaseHook>; };
    constexpr bool ownLate = !requires { requires std::is_same_v<decltype(&T::LateUpdate), BaseHook>; };
    return static_cast<uint8_t>((ownFixed ? Component::kFixedUpdate : 0) | (ownUpdate ? Component::kUpdate : 0) |
                                (ownLate ? Component::kLateUpdate : 0));
}

// Destroys an object or a component at the end of this frame (after `delay` seconds when given).
void Destroy(Object* object, float delay = 0.0f);
// Keeps a root object alive across scene changes.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
