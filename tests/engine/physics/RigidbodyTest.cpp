// Rigid bodies: gravity, forces and impulses, constraints, kinematic bodies, separation from solid colliders.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

BoxCollider* MakeFloor(PhysicsScene& s) {
    auto* floor = s.Make<BoxCollider>("Floor", {0, -0.5f, 0});  // top face at y = 0
    floor->size = {20, 1, 20};
    return floor;
}

}  // namespace

TEST(PhysicsRigidbody, FallsAndRestsOnABox) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> addShape;
        float restingY;  // centre height when resting on the floor
    };
    std::vector<Case> cases{
        {"sphere", [](GameObject* go) { go->AddComponent<SphereCollider>(); }, 0.5f},
        {"box turned about y",
         [](GameObject* go) {
             go->AddComponent<BoxCollider>()->size = {1, 2, 1};
             go->transform.localEulerAngles = {0, 30, 0};
         },
         1.0f},
        {"capsule", [](GameObject* go) { go->AddComponent<CapsuleCollider>(); }, 1.0f},
        {"sphere on a scaled child",
         [](GameObject* go) {
             GameObject* child = GameObject::Create("Shape", go);
             child->transform.localScale = {2, 2, 2};
             child->AddComponent<SphereCollider>();
         },
         1.0f},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        MakeFloor(s);
        auto* body = s.Make<Rigidbody>("Body", {0, 4, 0});
        c.addShape(body->gameObject);
        ContactLog* log = s.Log(body->gameObject, "body");
        s.Step(30);
        EXPECT_LT(body->position().y, 3.0f) << c.what << ": it falls";
        s.Step(120);
        EXPECT_NEAR(body->position().y, c.restingY, 0.02f) << c.what;
        EXPECT_NEAR(body->velocity.y, 0.0f, 0.25f) << c.what;
        EXPECT_NEAR(body->position().x, 0.0f, 1e-4f) << c.what;
        EXPECT_EQ(s.Take(), (std::vector<std::string>{"body CollisionEnter Floor"})) << c.what << ": one landing";
        EXPECT_FALSE(log->sawOutsideFixedStep);
    }
}

TEST(PhysicsRigidbody, ForcesImpulsesAndVelocityChanges) {
    struct Case {
        ForceMode mode;
        glm::vec3 velocityAfterOneStep;  // mass 2, no gravity, force (4, 0, 0), step 0.02 s
    };
    for (auto c : std::vector<Case>{{ForceMode::Force, {0.04f, 0, 0}},
                                    {ForceMode::Acceleration, {0.08f, 0, 0}},
                                    {ForceMode::Impulse, {2, 0, 0}},
                                    {ForceMode::VelocityChange, {4, 0, 0}}}) {
        PhysicsScene s;
        auto* body = s.Make<Rigidbody>("Grenade", {0, 0, 0});
        body->mass = 2.0f;
        body->useGravity = false;
        body->AddForce({4, 0, 0}, c.mode);
        s.Step();
        EXPECT_LT(glm::length(body->velocity - c.velocityAfterOneStep), 1e-5f) << static_cast<int>(c.mode);
        EXPECT_NEAR(body->position().x, c.velocityAfterOneStep.x * 0.02f, 1e-5f);
        s.Step();
        EXPECT_LT(glm::length(body->velocity - c.velocityAfterOneStep), 1e-5f) << "a force lasts one step";
    }
    PhysicsScene s;
    auto* body = s.Make<Rigidbody>("Body", {0, 0, 0});
    body->AddForce({NAN, 0, 0}, ForceMode::Impulse);
    body->mass = 0.0f;  // a broken mass still moves sanely
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    s.Step();
    EXPECT_TRUE(std::isfinite(body->position().x));
    EXPECT_NEAR(body->velocity.x, 1.0f, 1e-6f);
}

TEST(PhysicsRigidbody, ConstraintsFreezeAxesOfMotionAndPushes) {
    PhysicsScene s;
    MakeFloor(s);
    // A walking unit: height frozen, so gravity does not pull it and the floor does not push it.
    auto* unit = s.Make<Rigidbody>("Unit", {0, 0.3f, 0});
    unit->gameObject->AddComponent<SphereCollider>();
    unit->constraints = FreezePositionY | FreezeRotation;
    unit->velocity = {1, 0, 0};
    s.Step(10);
    EXPECT_NEAR(unit->position().y, 0.3f, 1e-5f);
    EXPECT_NEAR(unit->position().x, 0.2f, 1e-4f);

    unit->constraints = FreezeAll;
    s.Step(10);
    EXPECT_NEAR(unit->position().x, 0.2f, 1e-4f) << "frozen in place";
}

TEST(PhysicsRigidbody, SolidBodiesPushEachOtherByMassAndKinematicBodiesStand) {
    PhysicsScene s;
    auto make = [&](const std::string& name, float x, float mass) {
        auto* b = s.Make<Rigidbody>(name, {x, 0, 0});
        b->gameObject->AddComponent<SphereCollider>();
        b->useGravity = false;
        b->mass = mass;
        return b;
    };
    // Two units 0.6 apart overlap by 0.4; the light one moves four times as far.
    Rigidbody* heavy = make("Heavy", 0.0f, 4.0f);
    Rigidbody* light = make("Light", 0.6f, 1.0f);
    s.Step();
    EXPECT_NEAR(light->position().x - heavy->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(heavy->position().x, -0.08f, 1e-3f);
    EXPECT_NEAR(light->position().x, 0.92f, 1e-3f);

    // A kinematic body (a building with a frozen body) is never pushed; the unit is.
    Rigidbody* building = make("Building", 3.0f, 5000.0f);
    building->isKinematic = true;
    Rigidbody* unit = make("Unit", 3.5f, 0.1f);
    s.Step();
    EXPECT_NEAR(building->position().x, 3.0f, 1e-6f);
    EXPECT_NEAR(unit->position().x, 4.0f, 1e-3f);

    // Triggers never push.
    Rigidbody* ghost = make("Ghost", 10.0f, 1.0f);
    ghost->gameObject->GetComponent<SphereCollider>()->isTrigger = true;
    Rigidbody* other = make("Other", 10.2f, 1.0f);
    s.Step();
    EXPECT_NEAR(ghost->position().x, 10.0f, 1e-6f);
    EXPECT_NEAR(other->position().x, 10.2f, 1e-6f);
}

TEST(PhysicsRigidbody, StackOfBoxesSettlesTheSameWayEveryRun) {
    auto run = [] {
        PhysicsScene s;
        MakeFloor(s);
        std::vector<Rigidbody*> boxes;
        for (int i = 0; i < 3; ++i) {
            auto* b = s.Make<Rigidbody>("Crate" + std::to_string(i), {0.1f * i, 0.6f + 1.1f * i, 0});
            b->gameObject->AddComponent<BoxCollider>();
            boxes.push_back(b);
        }
        s.Step(200);
        std::vector<glm::vec3> at;
        for (auto* b : boxes) at.push_back(b->position());
        return at;
    };
    std::vector<glm::vec3> first = run();
    EXPECT_EQ(first, run());
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(first[i].y, 0.5f + i, 0.05f) << i;
}
