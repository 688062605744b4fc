// The physics world: colliders and bodies, the fixed step with contacts and their callbacks, rays and overlaps.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"

namespace engine {

// Runs in every fixed step of the world: moves the bodies, pushes solid bodies out of solid
// colliders, then reports the contacts that began or ended since the last step
// (OnTriggerEnter/Exit, OnCollisionEnter/Exit) to every enabled component on both colliders'
// objects and on their bodies' objects. Exits are reported first, then enters, each in the order
// the colliders were registered. A collider that is disabled (or whose object is deactivated)
// ends its contacts at the next step, so enabling it again where it overlaps gives a new enter.
// A destroyed collider's contacts end silently.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();

    // The physics world of the current World, or null when none was made.
    static PhysicsWorld* Find();

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // --- Which layers meet ---
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The same for 2D colliders, which have a matrix of their own.
    void IgnoreLayerCollision2D(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision2D(int layerA, int layerB) const;

    // --- Queries (3D colliders that are enabled on active objects) ---
    // The nearest collider on a layer of `layerMask` that the ray enters within maxDistance.
    // The direction need not be of length 1; a zero direction hits nothing. A ray starting
    // inside a collider does not hit that collider. Triggers are hit unless hitTriggers is false.
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit, bool hitTriggers = true) const;
    bool Raycast(const Ray& ray, RaycastHit& hit) const { return Raycast(ray, INFINITY, kDefaultRaycastLayers, hit); }
    // Every collider the ray enters, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY,
                                       uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true) const;
    // Colliders touching the sphere, in registration order.
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true) const;

    // --- The step ---
    // One step of `dt` seconds (the loop calls it with the fixed step; tests may call it directly).
    void Simulate(float dt);
    void FixedStep() override;
    void OnObjectDestroyed(Object* object) override;

    // Contacts (trigger and solid) that stand after the last step.
    size_t ContactCount() const { return contacts.size(); }
    bool InContact(const Collider* a, const Collider* b) const;

    // --- Used by Collider and Rigidbody ---
    void Register(Collider* collider);
    void Register(Rigidbody* body);
    void ColliderDisabled(Collider* collider);

private:
    struct Entry {
        Collider* collider;
        Rigidbody* body;  // attached body, or null
        WorldShape shape;
        int layer;
        bool dynamic;  // attached to a body that moves and can be pushed
    };
    struct Contact {
        uint64_t idA, idB;  // idA < idB
        Ref<Collider> a, b;
        bool trigger;
        bool broken = false;  // a side was disabled since the contact began
    };
    struct Candidate {
        size_t a, b;  // entries, a's id below b's
        bool trigger;
        Penetration penetration;
    };
    struct Event {
        Ref<Collider> a, b;
        bool trigger;
        bool enter;
        bool hasContact;
        Penetration penetration;  // normal from b toward a
    };

    void Integrate(float dt);
    void BuildEntries();
    void FindCandidates();
    bool Meets(const Entry& a, const Entry& b) const;
    void Separate();
    void CollectEvents();
    void Deliver(const Event& event);
    void CompactLists();
    template <typename Visit>
    void ForEachQueryShape(uint32_t layerMask, bool hitTriggers, Visit visit) const;

    std::vector<Collider*> colliders;  // registration order; null where one was destroyed
    std::vector<Rigidbody*> bodies;
    bool listsDirty = false;
    uint64_t nextId = 1;
    std::array<uint32_t, 32> layerMatrix{};  // bit b of row a: layers a and b meet
    std::array<uint32_t, 32> layerMatrix2D{};
    std::vector<Contact> contacts;  // sorted by (idA, idB)

    // Scratch of one step, kept to avoid reallocation.
    std::vector<Entry> entries;
    std::vector<size_t> order;
    std::vector<Candidate> candidates;
    std::vector<Event> events;
};

// The physics world of the current World, made (and added to the loop) on first use.
PhysicsWorld& Physics();

}  // namespace engine
