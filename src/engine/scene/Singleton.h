// The rule of the long-lived managers: the first instance of a kind holds the role, a later one
// destroys itself, and the role is kept as a Ref, so a destroyed holder reads as null.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

// Base of a manager reached as `T::Instance()`. T derives from it and from an engine::Object (a
// Component, or a plain Object that a holder keeps), and claims the role where it wakes.
template <typename T>
class Singleton {
public:
    // The instance that holds the role, or null when none does or it has been destroyed.
    static T* Instance() { return roleHolder.Get(); }
    // The same as a Ref, for holders that keep it.
    static Ref<T> InstanceRef() { return roleHolder; }

    // Gives the role to `self` (tests that set a manager up by hand; null clears the role).
    static void SetInstance(T* self) { roleHolder = Ref<T>(self); }

protected:
    // Claims the role for `self`: true when it holds it. A later instance destroys its object and
    // gets false; with `persistent` the holder's object survives scene changes.
    static bool ClaimInstance(T* self, bool persistent = true) {
        if (T* holder = roleHolder.Get(); holder && holder != self) {
            Destroy(self->gameObject);
            return false;
        }
        roleHolder = Ref<T>(self);
        if (persistent) DontDestroyOnLoad(self->gameObject);
        return true;
    }
    // Takes the role for `self` when no one holds it, without destroying anything (owners that a
    // holder keeps, and scene pieces whose later copies simply stay out of the role).
    static bool ClaimFirst(T* self) {
        if (roleHolder.Get()) return roleHolder.Get() == self;
        roleHolder = Ref<T>(self);
        return true;
    }
    // Gives the role up when `self` holds it (from OnDestroy, so the role is free at once).
    static void ReleaseInstance(const T* self) {
        if (roleHolder.Get() == self) roleHolder.Reset();
    }

private:
    static inline Ref<T> roleHolder;
};

}  // namespace engine
