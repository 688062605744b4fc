// Behaviour attached to a scene object: enabling, routines and delayed calls by name.
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace engine {

// Keeps a component's enabled flag and its callbacks in step, and passes routines, delayed calls
// and destruction on to the current World. A handle holds just an id, with 0 for no routine, and
// checks that a world exists first, so it may outlive one.
void RoutineHandle::Stop() {
    if (id && World::Current()) World::Get().StopRoutine(id);
    id = 0;
}

bool RoutineHandle::Running() const { return id && World::Current() && World::Get().RoutineRunning(id); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // On an inactive object just the flag changes; GameObject::PropagateActive reads it when the
    // object turns active.
    if (!gameObject || !gameObject->ActiveInHierarchy() || IsDestroying()) return;
    if (value && !enabledCalled) {
        // Set before the callback, so an OnEnable that disables its own component still gets the
        // matching OnDisable.
        enabledCalled = true;
        OnEnable();
    } else if (!value && enabledCalled) {
        enabledCalled = false;
        OnDisable();
        StopAllRoutines();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return RoutineHandle(World::Get().StartRoutine(this, std::move(routine)));
}

void Component::StopAllRoutines() { World::Get().StopRoutinesOf(this); }

void Component::Invoke(std::string_view name, float delay) { World::Get().AddInvoke(this, name, delay, 0.0f); }
void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
    World::Get().AddInvoke(this, name, delay, rate);
}
void Component::CancelInvoke() { World::Get().CancelInvokes(this, {}, true); }
void Component::CancelInvoke(std::string_view name) { World::Get().CancelInvokes(this, name, false); }
bool Component::IsInvoking(std::string_view name) const { return World::Get().HasInvoke(this, name); }

void Destroy(Object* object, float delay) {
    if (object) World::Get().QueueDestroy(object, delay);
}

}  // namespace engine
