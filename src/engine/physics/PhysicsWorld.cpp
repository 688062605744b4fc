// The physics world: body motion, sweep-and-prune contacts, separation of solid bodies, callbacks and queries.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Runs the fixed step for registered bodies and colliders, and answers ray and sphere queries. A
// step moves the bodies, copies the active colliders into `entries`, finds touching pairs, pushes
// solid ones apart, compares the pairs with those of the previous step and then calls the
// components. Candidates refer to entries by index, and `contacts` carries the touching pairs over
// to the next step. Registration order runs through it all: it fixes the order of pairs, of events
// and of equal query results. Queries read the collider list and the current transforms, not the
// step's entries.
constexpr int kSeparationPasses = 4;  // passes over the solid contacts per step (stacks settle)
// Solid colliders this close still touch, so a body resting on another does not flicker in and
// out of contact with the rounding of its pushed-out position.
constexpr float kContactOffset = 0.01f;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

void SetMatrix(std::array<uint32_t, 32>& matrix, int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Errorf("레이어 충돌 설정의 레이어 번호가 잘못되었습니다: {}, {}", a, b);
        return;
    }
    // Both rows are changed so the matrix stays symmetric and a pair can be looked up either way
    // round. Ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
    if (ignore) {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    } else {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    }
}

bool Ignored(const std::array<uint32_t, 32>& matrix, int a, int b) {
    // A number outside 0 to 31 counts as not ignored; the check also keeps it from indexing the
    // array or shifting too far.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (matrix[a] & (1u << b)) == 0;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
    // A set bit means the two layers meet, so at the start every pair of layers does.
    layerMatrix.fill(~0u);
    layerMatrix2D.fill(~0u);
}

PhysicsWorld* PhysicsWorld::Find() {
    World* world = World::Current();
    return world ? world->GetSubsystem<PhysicsWorld>() : nullptr;
}

// Unlike Find, which can return null, this adds the subsystem to the world on first use.
PhysicsWorld& Physics() {
    World& world = World::Get();
    if (auto* physics = world.GetSubsystem<PhysicsWorld>()) return *physics;
    return *world.AddSubsystem<PhysicsWorld>();
}

// --- Layers ---

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { SetMatrix(layerMatrix, a, b, ignore); }
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return Ignored(layerMatrix, a, b); }
void PhysicsWorld::IgnoreLayerCollision2D(int a, int b, bool ignore) { SetMatrix(layerMatrix2D, a, b, ignore); }
bool PhysicsWorld::GetIgnoreLayerCollision2D(int a, int b) const { return Ignored(layerMatrix2D, a, b); }

// --- Registration ---

void PhysicsWorld::Register(Collider* collider) {
    collider->registeredWith = this;
    collider->physicsIndex = colliders.size();
    // Ids only rise and are not handed out again on removal, so they can identify a contact's
    // colliders across steps. The index is just the current slot and changes when the lists are
    // compacted.
    collider->physicsId = nextId++;
    colliders.push_back(collider);
}

void PhysicsWorld::Register(Rigidbody* body) {
    body->registeredWith = this;
    body->physicsIndex = bodies.size();
    bodies.push_back(body);
}

void PhysicsWorld::ColliderDisabled(Collider* collider) {
    // Marking the contact instead of erasing it lets CollectEvents still report the exit. If the
    // collider is enabled again before the next step and still touches, the mark yields an exit
    // followed by an enter.
    for (Contact& contact : contacts)
        if (contact.idA == collider->physicsId || contact.idB == collider->physicsId) contact.broken = true;
}

void PhysicsWorld::OnObjectDestroyed(Object* object) {
    if (auto* collider = dynamic_cast<Collider*>(object)) {
        if (collider->registeredWith != this) return;
        // The slot is emptied, not erased, so the other colliders' indices stay valid and a loop
        // over the list is not disturbed. CompactLists closes the gaps at the start of the next
        // step.
        colliders[collider->physicsIndex] = nullptr;
        collider->registeredWith = nullptr;
        listsDirty = true;
        uint64_t id = collider->physicsId;
        // The contacts go at once, so no exit is reported for a destroyed collider.
        std::erase_if(contacts, [id](const Contact& c) { return c.idA == id || c.idB == id; });
    } else if (auto* body = dynamic_cast<Rigidbody*>(object)) {
        if (body->registeredWith != this) return;
        bodies[body->physicsIndex] = nullptr;
        body->registeredWith = nullptr;
        listsDirty = true;
    }
}

void PhysicsWorld::CompactLists() {
    if (!listsDirty) return;
    // Erasing keeps the remaining order, so colliders stay sorted by id, which BuildEntries and
    // CollectEvents rely on.
    std::erase(colliders, nullptr);
    std::erase(bodies, nullptr);
    for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->physicsIndex = i;
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->physicsIndex = i;
    listsDirty = false;
}

bool PhysicsWorld::InContact(const Collider* a, const Collider* b) const {
    for (const Contact& c : contacts)
        if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return true;
    return false;
}

// --- The step ---

void PhysicsWorld::FixedStep() { Simulate(Time::fixedDeltaTime); }

void PhysicsWorld::Simulate(float dt) {
    // Must come first: the stages after it use physicsIndex as a position in `bodies`, and
    // callbacks of the previous step may have left gaps.
    CompactLists();
    Integrate(dt);
    BuildEntries();
    FindCandidates();
    Separate();
    CollectEvents();
    // Callbacks may enable, disable or make colliders: they work on the lists, not on this step's copy.
    std::vector<Event> toDeliver;
    // The member is emptied before any callback runs, so a callback that starts another step
    // cannot change the list being walked here.
    toDeliver.swap(events);
    for (const Event& event : toDeliver) Deliver(event);
    toDeliver.clear();
    if (events.empty()) events.swap(toDeliver);  // keep the storage
}

void PhysicsWorld::Integrate(float dt) {
    for (Rigidbody* body : bodies) {
        if (!body) continue;
        if (!body->IsDynamic()) {
            // Dropped so that acceleration gathered while the body is not dynamic does not burst
            // out once it becomes dynamic.
            body->pendingAcceleration = glm::vec3(0.0f);
            continue;
        }
        glm::vec3 acceleration = body->pendingAcceleration + (body->useGravity ? gravity : glm::vec3(0.0f));
        body->pendingAcceleration = glm::vec3(0.0f);
        // Velocity is updated before position, and the move below uses the new value. From rest,
        // with gravity -10 and dt 0.02, the velocity becomes -0.2 and the body moves -0.004 in its
        // first step.
        body->velocity = (body->velocity + acceleration * dt) * body->FreeAxes();
        // Checked before the move so that a bad velocity does not reach the transform, where it
        // would spoil the shapes as well.
        if (!Finite(body->velocity)) {
            Log::Warningf("'{}'의 속도가 올바른 수가 아니어서 멈춥니다", body->Name());
            body->velocity = glm::vec3(0.0f);
        }
        if (body->velocity != glm::vec3(0.0f)) {
            Transform& t = body->gameObject->transform;
            t.SetPosition(t.Position() + body->velocity * dt);
        }
    }
}

void PhysicsWorld::BuildEntries() {
    entries.clear();
    for (Collider* c : colliders) {
        // A collider left out here gets no candidates, so its earlier contacts are found missing
        // in CollectEvents and end there.
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        Entry e{};
        if (!c->WorldShapeNow(e.shape)) continue;
        e.collider = c;
        e.body = c->attachedRigidbody();
        // The body must be registered with this world, because Separate uses its physicsIndex to
        // address an array sized by this world's bodies.
        e.dynamic = e.body && e.body->IsDynamic() && e.body->registeredWith == this;
        e.layer = c->Layer();
        entries.push_back(e);
    }
}

bool PhysicsWorld::Meets(const Entry& a, const Entry& b) const {
    if (a.collider->is2D != b.collider->is2D) return false;
    // The null test matters: two colliders without a body would otherwise count as parts of the
    // same one.
    if (a.body && a.body == b.body) return false;  // parts of one body
    return !Ignored(a.collider->is2D ? layerMatrix2D : layerMatrix, a.layer, b.layer);
}

void PhysicsWorld::FindCandidates() {
    candidates.clear();
    order.resize(entries.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorted by left edge, with the entry index breaking ties so that equal edges give the same
    // order each time.
    std::sort(order.begin(), order.end(), [this](size_t l, size_t r) {
        float a = entries[l].shape.bounds.min.x, b = entries[r].shape.bounds.min.x;
        return a != b ? a < b : l < r;
    });
    // Sweep along x. Two static colliders never meet, so the statics are only visited by bodies.
    std::vector<size_t> openBodies, openStatics;
    // Drops entries that end left of `minX`. They can't touch a later entry either, since `minX`
    // only grows along the sweep. An entry ending at x = 1.0 stays open for a start of 1.005,
    // within the contact offset, and is dropped for 1.02.
    auto prune = [this](std::vector<size_t>& open, float minX) {
        std::erase_if(open, [&](size_t k) { return entries[k].shape.bounds.max.x + kContactOffset < minX; });
    };
    auto test = [this](size_t i, size_t j) {
        // The smaller index goes first whichever side the sweep reached last, so a pair has one
        // form and can be matched with the previous step's.
        size_t a = std::min(i, j), b = std::max(i, j);
        const Entry& ea = entries[a];
        const Entry& eb = entries[b];
        if (!Meets(ea, eb)) return;
        bool trigger = ea.collider->isTrigger || eb.collider->isTrigger;
        if (!trigger && !ea.dynamic && !eb.dynamic) return;  // nothing here can move or report
        Candidate candidate{a, b, trigger, {}};
        // Triggers need a real overlap and no penetration data; solid pairs also count when they
        // are merely within the contact offset.
        bool touching = trigger ? shapes::Overlap(ea.shape, eb.shape, nullptr)
                                : shapes::Overlap(ea.shape, eb.shape, &candidate.penetration, kContactOffset);
        if (touching) candidates.push_back(candidate);
    };
    // Only x is swept; the overlap tests settle y and z. Each entry is tested against those
    // already open, so a pair is tested once.
    for (size_t i : order) {
        float minX = entries[i].shape.bounds.min.x;
        prune(openBodies, minX);
        for (size_t j : openBodies) test(i, j);
        // The test is for having a body, not for being dynamic: a body that isn't dynamic must
        // still meet static triggers.
        if (entries[i].body) {
            prune(openStatics, minX);
            for (size_t j : openStatics) test(i, j);
            openBodies.push_back(i);
        } else {
            openStatics.push_back(i);
        }
    }
    // The sweep finds pairs in x order. Sorting by entry index restores registration order, which
    // the merge in CollectEvents needs and which makes the pushes below run in a fixed order.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& l, const Candidate& r) { return l.a != r.a ? l.a < r.a : l.b < r.b; });
}

void PhysicsWorld::Separate() {
    bool anySolid = std::any_of(candidates.begin(), candidates.end(), [](const Candidate& c) { return !c.trigger; });
    if (!anySolid) return;
    // Moves of each body this step, and its entries, so later contacts see the moved shapes.
    std::vector<glm::vec3> bodyDelta(bodies.size(), glm::vec3(0.0f));
    auto moveBody = [&](Rigidbody* body, const glm::vec3& delta) {
        bodyDelta[body->physicsIndex] += delta;
        // All entries of the body move, since it may carry several colliders and a push on one
        // shifts the others too.
        for (Entry& e : entries)
            if (e.body == body) e.shape.Translate(delta);
    };
    // Pushing one pair apart can press another together, so the contacts are gone through again
    // with the moved shapes.
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        for (const Candidate& c : candidates) {
            if (c.trigger) continue;
            Entry& a = entries[c.a];
            Entry& b = entries[c.b];
            // The penetration found by the sweep holds until one of the two has been pushed.
            Penetration p = c.penetration;
            bool moved = (a.dynamic && bodyDelta[a.body->physicsIndex] != glm::vec3(0.0f)) ||
                         (b.dynamic && bodyDelta[b.body->physicsIndex] != glm::vec3(0.0f));
            // The new test has no contact offset, so pairs that no longer overlap are skipped.
            if ((pass > 0 || moved) && !shapes::Overlap(a.shape, b.shape, &p)) continue;
            if (p.depth <= 0.0f) continue;  // only near: nothing to push
            float wa = a.dynamic ? a.body->InverseMass() : 0.0f;
            float wb = b.dynamic ? b.body->InverseMass() : 0.0f;
            float total = wa + wb;
            // Neither side can be pushed, and the divisions by `total` below would fail.
            if (total <= 0.0f) continue;
            glm::vec3 freeA = a.dynamic ? a.body->FreeAxes() : glm::vec3(0.0f);
            glm::vec3 freeB = b.dynamic ? b.body->FreeAxes() : glm::vec3(0.0f);
            // The depth is shared by inverse mass, so the lighter body moves further. With inverse
            // masses 1 and 1/3 and a depth of 0.4, a moves 0.3 and b 0.1. A side that is not
            // dynamic has weight 0 and leaves the whole push to the other. The normal points from
            // b toward a, hence the opposite signs.
            glm::vec3 moveA = p.normal * (p.depth * wa / total) * freeA;
            glm::vec3 moveB = -p.normal * (p.depth * wb / total) * freeB;
            if (moveA != glm::vec3(0.0f)) moveBody(a.body, moveA);
            if (moveB != glm::vec3(0.0f)) moveBody(b.body, moveB);
            // Stop the closing speed along the normal (no bounce, no friction).
            glm::vec3 va = a.dynamic ? a.body->velocity : glm::vec3(0.0f);
            glm::vec3 vb = b.dynamic ? b.body->velocity : glm::vec3(0.0f);
            float closing = glm::dot(va - vb, p.normal);
            // Negative means the two approach; bodies already parting keep their speed. If a falls
            // at 2 onto a static b with the normal up, `closing` is -2, the impulse times a's
            // weight gives +2, and a stops along the normal.
            if (closing < 0.0f) {
                float impulse = -closing / total;
                if (a.dynamic) a.body->velocity += p.normal * (impulse * wa) * freeA;
                if (b.dynamic) b.body->velocity -= p.normal * (impulse * wb) * freeB;
            }
        }
    }
    // Each moved body gets its summed push in a single transform write.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (bodies[i] && bodyDelta[i] != glm::vec3(0.0f)) {
            Transform& t = bodies[i]->gameObject->transform;
            t.SetPosition(t.Position() + bodyDelta[i]);
        }
}

void PhysicsWorld::CollectEvents() {
    std::vector<Contact> now;
    now.reserve(candidates.size());
    for (const Candidate& c : candidates) {
        Collider* a = entries[c.a].collider;
        Collider* b = entries[c.b].collider;
        // `now` gets one element per candidate in the same order, so index j below fits both
        // lists.
        now.push_back({a->physicsId, b->physicsId, Ref<Collider>(a), Ref<Collider>(b), c.trigger});
    }
    // Entries are in registration order, so `now` is sorted by ids like `contacts`.
    std::vector<Event> exits, enters;
    // A contact with a collider on its way out ends without a word, whether or not a step runs
    // between the Destroy call and the end of the frame.
    auto exitOf = [&](const Contact& old) {
        Collider* a = old.a.Get();
        Collider* b = old.b.Get();
        if (a && b && !a->IsDestroying() && !b->IsDestroying())
            exits.push_back({old.a, old.b, old.trigger, false, false, {}});
    };
    size_t i = 0, j = 0;
    // Merges two lists sorted by (idA, idB). With old pairs (1,2), (1,4) and new pairs (1,2),
    // (1,3), the first is in both and stays silent, (1,3) enters, and (1,4) exits.
    while (i < contacts.size() || j < now.size()) {
        // True when the old pair sorts before the next new one or no new ones are left: it has no
        // partner in this step, so it has ended.
        bool takeOld = j == now.size() ||
                       (i < contacts.size() &&
                        (contacts[i].idA != now[j].idA ? contacts[i].idA < now[j].idA : contacts[i].idB < now[j].idB));
        bool same = !takeOld && i < contacts.size() && contacts[i].idA == now[j].idA && contacts[i].idB == now[j].idB;
        if (takeOld) {
            exitOf(contacts[i++]);
            continue;
        }
        const Candidate& c = candidates[j];
        if (same) {
            const Contact& old = contacts[i++];
            // An unbroken contact of the same kind needs no event. If it was broken by a disable,
            // or changed between solid and trigger, it exits as the old kind and enters as the new
            // one.
            if (!old.broken && old.trigger == now[j].trigger) {
                ++j;
                continue;
            }
            exitOf(old);
        }
        enters.push_back({now[j].a, now[j].b, c.trigger, true, !c.trigger, c.penetration});
        ++j;
    }
    // Replaced before delivery, so InContact called from a callback already gives this step's
    // state.
    contacts = std::move(now);
    events = std::move(exits);
    // All exits are delivered before the first enter of the step.
    events.insert(events.end(), enters.begin(), enters.end());
}

void PhysicsWorld::Deliver(const Event& event) {
    // Looked up for each event, because a callback for an earlier event may have removed one of
    // the colliders.
    Collider* a = event.a.Get();
    Collider* b = event.b.Get();
    if (!a || !b) return;
    auto tell = [&event](Collider* self, Collider* other, const glm::vec3& normalTowardSelf) {
        Rigidbody* selfBody = self->attachedRigidbody();
        Collision collision;
        if (!event.trigger) {
            Rigidbody* otherBody = other->attachedRigidbody();
            collision.collider = other;
            collision.rigidbody = otherBody;
            collision.gameObject = other->gameObject;
            // Read at delivery, after Separate has taken away the closing speed and earlier
            // callbacks have run, so it is not the speed before the impact.
            collision.relativeVelocity =
                (otherBody ? otherBody->velocity : glm::vec3(0.0f)) - (selfBody ? selfBody->velocity : glm::vec3(0.0f));
            // Set only for solid enters. Separation is the negated depth: an overlap of 0.02 is
            // reported as -0.02.
            if (event.hasContact)
                collision.contacts.push_back(
                    {event.penetration.point, normalTowardSelf, -event.penetration.depth, self, other});
        }
        GameObject* receivers[2] = {self->gameObject, nullptr};
        // The body's object is told as well when the collider sits on a child; the comparison
        // keeps a shared object from being told twice.
        if (selfBody && selfBody->gameObject != self->gameObject) receivers[1] = selfBody->gameObject;
        Ref<Collider> otherRef(other);
        for (GameObject* receiver : receivers) {
            if (!receiver) continue;
            // A callback may add or remove components, which could upset a loop over the live
            // list, so references are collected first.
            std::vector<Ref<Component>> components;
            for (const auto& component : receiver->Components()) components.emplace_back(component.get());
            for (const Ref<Component>& ref : components) {
                Component* c = ref.Get();
                // Checked again before each call, since the previous callback may have disabled or
                // destroyed this component or removed the other collider.
                if (!c || c->IsDestroying() || !c->IsActiveAndEnabled() || !otherRef) continue;
                if (event.trigger) {
                    if (event.enter) c->OnTriggerEnter(other);
                    else c->OnTriggerExit(other);
                } else {
                    if (event.enter) c->OnCollisionEnter(collision);
                    else c->OnCollisionExit(collision);
                }
            }
        }
    };
    // The normal already points from b toward a, as a's side needs it; b gets it reversed.
    tell(a, b, event.penetration.normal);
    if (event.b) tell(b, a, -event.penetration.normal);
}

// --- Queries ---

template <typename Visit>
void PhysicsWorld::ForEachQueryShape(uint32_t layerMask, bool hitTriggers, Visit visit) const {
    // Shapes are placed from the transforms as they are now, so a query between steps sees objects
    // moved since the last one. Visits run in registration order.
    for (Collider* c : colliders) {
        if (!c || c->is2D || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        if ((layerMask & LayerMask::Of(c->Layer())) == 0 || (c->isTrigger && !hitTriggers)) continue;
        WorldShape shape;
        if (c->WorldShapeNow(shape)) visit(c, shape);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           bool hitTriggers) const {
    float length = glm::length(ray.direction);
    // An infinite `maxDistance` passes these checks; NaN and negative distances do not.
    if (!(length > 1e-12f) || !Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance) ||
        maxDistance < 0.0f)
        return false;
    glm::vec3 direction = ray.direction / length;
    bool found = false;
    ForEachQueryShape(layerMask, hitTriggers, [&](Collider* c, const WorldShape& shape) {
        float distance = 0.0f;
        glm::vec3 normal;
        // Once something is hit, only the stretch up to that hit is tested for the remaining
        // colliders.
        float limit = found ? hit.distance : maxDistance;
        if (!shapes::Raycast(shape, ray.origin, direction, limit, distance, normal)) return;
        if (found && distance >= hit.distance) return;  // the first registered wins a tie
        found = true;
        hit.point = ray.origin + direction * distance;
        hit.normal = normal;
        hit.distance = distance;
        hit.collider = c;
    });
    return found;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    float length = glm::length(ray.direction);
    if (!(length > 1e-12f) || !Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance) ||
        maxDistance < 0.0f)
        return hits;
    glm::vec3 direction = ray.direction / length;
    ForEachQueryShape(layerMask, hitTriggers, [&](Collider* c, const WorldShape& shape) {
        float distance = 0.0f;
        glm::vec3 normal;
        if (shapes::Raycast(shape, ray.origin, direction, maxDistance, distance, normal))
            hits.push_back({ray.origin + direction * distance, normal, distance, c});
    });
    // The stable sort leaves hits at equal distance in registration order, in line with the tie
    // rule of Raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& l, const RaycastHit& r) { return l.distance < r.distance; });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   bool hitTriggers) const {
    std::vector<Collider*> found;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return found;
    WorldShape sphere;
    sphere.kind = ShapeKind::Sphere;
    // Both segment ends sit at the center, the same form SphereCollider::Place gives a sphere.
    sphere.center = sphere.p0 = sphere.p1 = center;
    sphere.radius = radius;
    sphere.ComputeBounds();
    ForEachQueryShape(layerMask, hitTriggers, [&](Collider* c, const WorldShape& shape) {
        if (shapes::Overlap(shape, sphere, nullptr)) found.push_back(c);
    });
    return found;
}

}  // namespace engine
