// Helpers of the physics tests: a world with physics, objects with colliders, a callback recorder.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace physics_test {

using namespace engine;

// Writes "<label> <callback> <other object>" for every contact callback it gets.
struct ContactLog : Component {
    // Points at the vector owned by the PhysicsScene that made this log, so several logs write one
    // list in the order the callbacks arrive. While it is null, Note records no text.
    std::vector<std::string>* lines = nullptr;
    std::string label;
    // Stays true once Note has set it, so a single check at the end of a test covers every
    // callback before it.
    bool sawOutsideFixedStep = false;
    void Note(const char* what, Collider* other) {
        if (!Time::inFixedStep) sawOutsideFixedStep = true;
        if (lines) lines->push_back(label + " " + what + " " + (other ? other->Name() : "?"));
    }
    void OnTriggerEnter(Collider* other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(Collider* other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        // Keeps a copy so that a test can look at the normal, contacts and rigidbody after the
        // step. Exits leave it alone.
        lastEnter = c;
        Note("CollisionEnter", c.collider);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.collider); }
    Collision lastEnter;
};

// One fixed step of 0.02 s per frame.
struct PhysicsScene {
    // Declared before physics because members are initialised in that order and the constructor
    // calls world to make the subsystem.
    World world;
    PhysicsWorld* physics;
    std::vector<std::string> lines;
    // Must equal the frame time that Step passes to RunFrames. With 0.02 in both places, Step(3)
    // means three fixed steps.
    PhysicsScene() : physics(world.AddSubsystem<PhysicsWorld>()) { Time::fixedDeltaTime = 0.02f; }
    void Step(int steps = 1) { world.RunFrames(steps, 0.02f); }

    template <typename C>
    C* Make(const std::string& name, glm::vec3 position, int layer = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        // Place and layer are set before the component is added, so a collider never exists at the
        // origin or on another layer first.
        go->transform.localPosition = position;
        go->SetLayer(layer);
        return go->AddComponent<C>();
    }
    ContactLog* Log(GameObject* go, const std::string& label) {
        auto* log = go->AddComponent<ContactLog>();
        log->lines = &lines;
        log->label = label;
        return log;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // The swap leaves lines empty, so the next Take returns only what came since this one.
        taken.swap(lines);
        return taken;
    }
};

}  // namespace physics_test
