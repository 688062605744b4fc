// Behaviour attached to a scene object, with the lifetime callbacks, routines and delayed calls by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

private:
    friend class GameObject;
    friend class World;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable has run without a matching OnDisable
    size_t worldIndex = 0;       // place in the world's list of components
};

// Destroys an object or a component at the end of this frame (after `delay` seconds when given).
void Destroy(Object* object, float delay = 0.0f);
// Keeps a root object alive across scene changes.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
