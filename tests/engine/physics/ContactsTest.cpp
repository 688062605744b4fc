// Trigger and collision enter/exit: when they come, to whom, and how enabling, layers and destruction change them.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace physics_test;
using Lines = std::vector<std::string>;

namespace {

// A unit with a body and a trigger hit source on a child, the way battle units are built.
struct Unit {
    GameObject* root;
    Rigidbody* body;
    SphereCollider* hitSource;
};

Unit MakeUnit(PhysicsScene& s, const std::string& name, glm::vec3 position) {
    auto* body = s.Make<Rigidbody>(name, position);
    body->useGravity = false;
    body->isKinematic = true;
    GameObject* child = GameObject::Create(name + "HitSource", body->gameObject);
    auto* sphere = child->AddComponent<SphereCollider>();
    sphere->isTrigger = true;
    return {body->gameObject, body, sphere};
}

}  // namespace

TEST(PhysicsContacts, TriggerEnterAndExitReachBothSidesAndTheBodyObjectInTheFixedStep) {
    PhysicsScene s;
    Unit unit = MakeUnit(s, "Enemy", {0, 0, 0});
    auto* box = s.Make<BoxCollider>("Building", {5, 0, 0});
    ContactLog* onHitSource = s.Log(unit.hitSource->gameObject, "source");
    ContactLog* onUnit = s.Log(unit.root, "unit");
    ContactLog* onBuilding = s.Log(box->gameObject, "building");

    s.Step();
    EXPECT_TRUE(s.Take().empty());

    unit.root->transform.localPosition = {4.8f, 0, 0};
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"source TriggerEnter Building", "unit TriggerEnter Building",
                               "building TriggerEnter EnemyHitSource"}));
    s.Step(3);
    EXPECT_TRUE(s.Take().empty()) << "a standing contact reports nothing more";

    unit.root->transform.localPosition = {0, 0, 0};
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"source TriggerExit Building", "unit TriggerExit Building",
                               "building TriggerExit EnemyHitSource"}));
    for (ContactLog* log : {onHitSource, onUnit, onBuilding}) EXPECT_FALSE(log->sawOutsideFixedStep);
}

TEST(PhysicsContacts, EnablingAnOverlappingColliderAgainGivesANewEnter) {
    PhysicsScene s;
    Unit unit = MakeUnit(s, "Hero", {0, 0, 0});
    auto* target = s.Make<SphereCollider>("Enemy", {0.5f, 0, 0});
    s.Log(target->gameObject, "enemy");
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerEnter HeroHitSource"}));

    // Off and on again between two steps, as an attack that re-arms its hit source in one frame.
    unit.hitSource->SetEnabled(false);
    unit.hitSource->SetEnabled(true);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerExit HeroHitSource", "enemy TriggerEnter HeroHitSource"}));

    // Off for a step: the exit comes at once, the enter when it is back.
    unit.hitSource->SetEnabled(false);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerExit HeroHitSource"}));
    s.Step();
    EXPECT_TRUE(s.Take().empty());
    unit.hitSource->SetEnabled(true);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerEnter HeroHitSource"}));

    // The same through the object's active flag.
    unit.hitSource->gameObject->SetActive(false);
    unit.hitSource->gameObject->SetActive(true);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerExit HeroHitSource", "enemy TriggerEnter HeroHitSource"}));
}

TEST(PhysicsContacts, DeactivatedSideHearsNothingButTheOtherSideGetsTheExit) {
    PhysicsScene s;
    Unit unit = MakeUnit(s, "Hero", {0, 0, 0});
    s.Log(unit.root, "hero");
    auto* target = s.Make<SphereCollider>("Enemy", {0.5f, 0, 0});
    s.Log(target->gameObject, "enemy");
    s.Step();
    s.Take();
    unit.root->SetActive(false);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerExit HeroHitSource"}));
}

TEST(PhysicsContacts, DestroyingAColliderEndsItsContactsSilently) {
    PhysicsScene s;
    Unit unit = MakeUnit(s, "Hero", {0, 0, 0});
    auto* target = s.Make<SphereCollider>("Enemy", {0.5f, 0, 0});
    s.Log(target->gameObject, "enemy");
    s.Step();
    s.Take();
    Destroy(unit.root);
    s.Step(3);
    EXPECT_TRUE(s.Take().empty());
    EXPECT_EQ(s.physics->ContactCount(), 0u);
    // A destroyed collider is gone from queries too.
    RaycastHit hit;
    EXPECT_FALSE(s.physics->Raycast({{-5, 0, 0}, {1, 0, 0}}, 4.0f, kAllLayers, hit));
}

TEST(PhysicsContacts, StaticCollidersNeverReportEachOther) {
    PhysicsScene s;
    auto* a = s.Make<BoxCollider>("TileA", {0, 0, 0});
    a->isTrigger = true;
    s.Make<BoxCollider>("TileB", {0.5f, 0, 0});
    s.Log(a->gameObject, "a");
    s.Step();
    EXPECT_TRUE(s.Take().empty());
}

TEST(PhysicsContacts, LayerMatrixDecidesWhichLayersMeet) {
    PhysicsScene s;
    Unit unit = MakeUnit(s, "Hero", {0, 0, 0});
    unit.hitSource->gameObject->SetLayer(8);
    auto* target = s.Make<SphereCollider>("Enemy", {0.5f, 0, 0}, 9);
    s.Log(target->gameObject, "enemy");

    s.physics->IgnoreLayerCollision(9, 8, true);
    EXPECT_TRUE(s.physics->GetIgnoreLayerCollision(8, 9));
    s.Step();
    EXPECT_TRUE(s.Take().empty());

    s.physics->IgnoreLayerCollision(8, 9, false);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerEnter HeroHitSource"}));

    // Switching a pair off while they touch ends the contact.
    s.physics->IgnoreLayerCollision(8, 9, true);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerExit HeroHitSource"}));

    // The 2D matrix is separate: it leaves 3D colliders alone.
    s.physics->IgnoreLayerCollision(8, 9, false);
    s.physics->IgnoreLayerCollision2D(8, 9, true);
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"enemy TriggerEnter HeroHitSource"}));

    // A bad layer number is reported and changes nothing.
    engine::Log::SetQuiet(true);
    s.physics->IgnoreLayerCollision(8, 40, true);
    engine::Log::SetQuiet(false);
    EXPECT_TRUE(engine::Log::Contains("레이어"));
}

TEST(PhysicsContacts, TwoDimensionalTriggersMeetInThePlaneAndFollowThe2DSwitch) {
    PhysicsScene s;
    // The breakable box on layer 9 and the hero's 2D body on layer 8, far apart in z.
    auto* hero = s.Make<Rigidbody>("userUnit", {0, 0, 0}, 8);
    hero->isKinematic = true;
    auto* heroCircle = hero->gameObject->AddComponent<SphereCollider>();
    heroCircle->is2D = true;
    auto* box = s.Make<BoxCollider>("Box", {0.8f, 0.2f, 30.0f}, 9);
    box->is2D = true;
    box->isTrigger = true;
    s.Log(box->gameObject, "box");
    // A 3D collider in the same place is not part of the 2D world.
    s.Make<SphereCollider>("Solid3D", {0.8f, 0.2f, 0.0f}, 9)->isTrigger = true;

    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"box TriggerEnter userUnit"}));

    s.physics->IgnoreLayerCollision2D(8, 9, true);
    EXPECT_TRUE(s.physics->GetIgnoreLayerCollision2D(9, 8));
    EXPECT_FALSE(s.physics->GetIgnoreLayerCollision(9, 8));
    s.Step();
    EXPECT_EQ(s.Take(), (Lines{"box TriggerExit userUnit"}));
}

TEST(PhysicsContacts, SolidContactReportsCollisionWithNormalTowardTheReceiver) {
    PhysicsScene s;
    auto* ball = s.Make<Rigidbody>("Ball", {0, 0.9f, 0});
    ball->useGravity = false;
    ball->velocity = {0, -1, 0};
    ball->gameObject->AddComponent<SphereCollider>();
    ContactLog* ballLog = s.Log(ball->gameObject, "ball");
    auto* floor = s.Make<BoxCollider>("Floor", {0, 0, 0});
    floor->size = {10, 1, 10};
    ContactLog* floorLog = s.Log(floor->gameObject, "floor");

    s.Step(3);
    EXPECT_EQ(s.Take(), (Lines{"ball CollisionEnter Floor", "floor CollisionEnter Ball"}));
    ASSERT_EQ(ballLog->lastEnter.contacts.size(), 1u);
    EXPECT_NEAR(ballLog->lastEnter.contacts[0].normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(ballLog->lastEnter.gameObject, floor->gameObject);
    EXPECT_EQ(ballLog->lastEnter.rigidbody, nullptr);
    EXPECT_NEAR(floorLog->lastEnter.contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(floorLog->lastEnter.rigidbody, ball);

    ball->velocity = {0, 5, 0};
    s.Step(3);
    EXPECT_EQ(s.Take(), (Lines{"ball CollisionExit Floor", "floor CollisionExit Ball"}));
}

TEST(PhysicsContacts, CallbacksMayDisableAndDestroyDuringDelivery) {
    // A hit source that switches itself off on its first hit, as a one-hit attack does.
    struct OneHit : Component {
        int hits = 0;
        void OnTriggerEnter(Collider* other) override {
            ++hits;
            gameObject->GetComponent<Collider>()->SetEnabled(false);
            Destroy(other->gameObject);
        }
    };
    PhysicsScene s;
    Unit unit = MakeUnit(s, "Hero", {0, 0, 0});
    auto* oneHit = unit.hitSource->gameObject->AddComponent<OneHit>();
    s.Make<SphereCollider>("EnemyA", {0.5f, 0, 0});
    s.Make<SphereCollider>("EnemyB", {-0.5f, 0, 0});
    s.Step();
    // Both enters of the step are delivered; the collider is off afterwards and the enemies are gone.
    EXPECT_EQ(oneHit->hits, 2);
    s.Step(2);
    EXPECT_EQ(oneHit->hits, 2);
    EXPECT_EQ(s.physics->ContactCount(), 0u);
    EXPECT_EQ(s.world.Find("EnemyA"), nullptr);
}

TEST(PhysicsContacts, PhysicsIsMadeOnFirstUseWhenTheLoopHasNone) {
    World world;
    Time::fixedDeltaTime = 0.02f;
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    auto* body = GameObject::Create("Body")->AddComponent<Rigidbody>();
    body->gameObject->AddComponent<SphereCollider>();
    ASSERT_NE(PhysicsWorld::Find(), nullptr);
    EXPECT_EQ(&Physics(), PhysicsWorld::Find());
    world.RunFrames(5, 0.02f);
    EXPECT_LT(body->transform().Position().y, 0.0f);
}
