// Rays and sphere overlaps: layer masks, nearest hit, points and normals on every shape, bad rays.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/physics/LayerMask.h"

using namespace physics_test;

TEST(PhysicsQueries, RayWithALayerMaskSeesOnlyThoseLayers) {
    PhysicsScene s;
    // An obstacle on layer 30 in front of a wall on layer 31, as a knock-back meets them.
    auto* near = s.Make<BoxCollider>("Obstacle30", {3, 0, 0}, 30);
    // A default box is one unit wide, so the face toward the ray is at 6 - 0.5 = 5.5. That gives
    // the distance and point checked below.
    auto* far = s.Make<BoxCollider>("Wall31", {6, 0, 0}, 31);
    s.Make<SphereCollider>("Unit", {1.5f, 0, 0}, 13);
    Ray ray{{0, 0, 0}, {1, 0, 0}};
    RaycastHit hit;

    // The unit and the obstacle both stand nearer on this ray. The mask has to drop them before
    // the nearest hit is chosen.
    ASSERT_TRUE(s.physics->Raycast(ray, 10.0f, LayerMask::Of(31), hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 5.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);

    ASSERT_TRUE(s.physics->Raycast(ray, 10.0f, LayerMask::Of(30) | LayerMask::Of(31), hit));
    EXPECT_EQ(hit.collider, near);
    // This overload takes no mask or length. The sphere at 1.5 begins at x = 1, ahead of the
    // obstacle at 2.5.
    ASSERT_TRUE(s.physics->Raycast(ray, hit)) << "default layers include 13";
    EXPECT_EQ(hit.gameObject()->name, "Unit");

    EXPECT_FALSE(s.physics->Raycast(ray, 5.0f, LayerMask::Of(31), hit)) << "too short";
    EXPECT_FALSE(s.physics->Raycast(ray, 10.0f, LayerMask::Of(25), hit));

    // Disabled colliders and triggers when asked to skip them.
    far->SetEnabled(false);
    EXPECT_FALSE(s.physics->Raycast(ray, 10.0f, LayerMask::Of(31), hit));
    far->SetEnabled(true);
    far->isTrigger = true;
    // Triggers count as hits unless the last argument is false.
    EXPECT_TRUE(s.physics->Raycast(ray, 10.0f, LayerMask::Of(31), hit));
    EXPECT_FALSE(s.physics->Raycast(ray, 10.0f, LayerMask::Of(31), hit, false));
}

// Names the test gives layers 20 and 21 give masks of those layers; a freed name is gone.
TEST(PhysicsQueries, LayerNamesGiveMasks) {
    // Layer names are static and outlive the scene, so the test gives both names up again before
    // it ends.
    LayerMask::SetLayerName(20, "Ground");
    LayerMask::SetLayerName(21, "Building");
    EXPECT_EQ(LayerMask::LayerToName(21), "Building");
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Building"}), LayerMask::Of(20) | LayerMask::Of(21));
    PhysicsScene s;
    auto* ground = s.Make<BoxCollider>("Ground(0, 0)", {0, -0.5f, 0}, LayerMask::NameToLayer("Ground"));
    // The ground's top lies at y = -0.5 + 0.5 = 0 and it reaches from x = -5 to 5, so it lies
    // under the building as well.
    ground->size = {10, 1, 10};
    auto* building = s.Make<BoxCollider>("Model", {2, 1, 0}, LayerMask::NameToLayer("Building"));
    auto* ignored = s.Make<SphereCollider>("Ignored", {-2, 5, 0}, LayerMask::NameToLayer("Ignore Raycast"));
    RaycastHit hit;
    // An infinite length is valid. At x = 2 the ray meets the building's top at y = 1.5 before the
    // ground at 0.
    ASSERT_TRUE(
        s.physics->Raycast({{2, 10, 0}, {0, -1, 0}}, INFINITY, LayerMask::GetMask({"Ground", "Building"}), hit));
    EXPECT_EQ(hit.collider, building);
    ASSERT_TRUE(
        s.physics->Raycast({{-3, 10, 0}, {0, -1, 0}}, INFINITY, LayerMask::GetMask({"Ground", "Building"}), hit));
    EXPECT_EQ(hit.collider, ground);
    // The building covers only x 1.5 to 2.5, so the same ray at x = -3 finds nothing once Ground
    // is out of the mask.
    EXPECT_FALSE(s.physics->Raycast({{-3, 10, 0}, {0, -1, 0}}, INFINITY, LayerMask::GetMask({"Building"}), hit));
    // "Ignore Raycast" is outside the default layers.
    EXPECT_FALSE(s.physics->Raycast({{-2, 10, 0}, {0, -1, 0}}, 7.0f, kDefaultRaycastLayers, hit));
    // The collider's own Raycast takes no layer mask, so it still hits. The sphere's top is at y =
    // 5.5, 4.5 along the ray, and a length of 7 stops at y = 3, well above the ground.
    EXPECT_TRUE(ignored->Raycast({{-2, 10, 0}, {0, -1, 0}}, 7.0f, hit));

    Log::SetQuiet(true);
    // An unknown name gives -1 as a layer but adds no bit to a mask, so check for -1 before using
    // the result as a layer number.
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::GetMask({"NoSuchLayer"}), 0u);
    LayerMask::SetLayerName(20, "");
    LayerMask::SetLayerName(21, "");
    EXPECT_EQ(LayerMask::NameToLayer("Building"), -1);
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Building"}), 0u);
    Log::SetQuiet(false);
}

// Where rays enter each kind of shape, placed by position, rotation and scale.
TEST(PhysicsQueries, RaysEnterEveryShapeAtTheRightPointAndNormal) {
    // One row of the table. The collider is built by a function because each row gets its own
    // scene, made later in the loop. The distance is in world units and the normal points out of
    // the shape, against the ray.
    struct Case {
        const char* what;
        std::function<Collider*(PhysicsScene&)> make;
        Ray ray;
        float distance;
        glm::vec3 normal;
    };
    std::vector<Case> cases{
        {"sphere scaled by its parent",
         [](PhysicsScene& s) {
             GameObject* parent = GameObject::Create("Parent");
             // The parent's scale acts on the child's offset and on its radius, so the ray enters
             // at 10 - 1 = 9.
             parent->transform.localScale = {2, 2, 2};
             auto* c = s.Make<SphereCollider>("Ball", {0, 0, 5}, 0, parent);  // world (0, 0, 10), radius 1
             return c;
         },
         {{0, 0, 0}, {0, 0, 1}},
         9.0f,
         {0, 0, -1}},
        {"box turned 90 degrees about y with its centre offset",
         [](PhysicsScene& s) {
             auto* c = s.Make<BoxCollider>("Box", {10, 0, 0});
             c->size = {4, 1, 1};  // long along local x, which now points along -z
             c->center = {1, 0, 0};
             // The turn also swings the local centre offset, from +x to -z. The box's middle lands
             // at z = -1 with half length 2, so a ray starting at z = -10 enters at -3, after 7
             // units.
             c->transform().localEulerAngles = {0, 90, 0};
             return c;
         },
         {{10, 0, -10}, {0, 0, 1}},
         7.0f,
         {0, 0, -1}},  // spans z -3 to 1 around (10, 0, -1)
        {"box hit from below",
         [](PhysicsScene& s) {
             // The direction in this row has length 2, yet the expected distance is 4.5 and not
             // 2.25: distances do not depend on the direction's length.
             return s.Make<BoxCollider>("Box", {0, 5, 0});
         },
         {{0, 0, 0}, {0, 2, 0}},
         4.5f,
         {0, -1, 0}},
        {"upright capsule hit on its side",
         [](PhysicsScene& s) {
             // At y = 0.3 the ray meets the straight part of the side, which runs from -0.5 to
             // 0.5, so the normal has no upward tilt.
             return s.Make<CapsuleCollider>("Capsule", {5, 0, 0});
         },
         {{0, 0.3f, 0}, {1, 0, 0}},
         4.5f,
         {-1, 0, 0}},
        {"upright capsule hit on its top cap",
         [](PhysicsScene& s) {
             // The default height of 2 includes the caps, so the top is at y = 1 and the ray from
             // 10 travels 9.
             return s.Make<CapsuleCollider>("Capsule", {0, 0, 0});
         },
         {{0, 10, 0}, {0, -1, 0}},
         9.0f,
         {0, 1, 0}},
        {"capsule along x hit on its end",
         [](PhysicsScene& s) {
             auto* c = s.Make<CapsuleCollider>("Capsule", {0, 0, 0});
             // Direction 0 lays the capsule along x. With a height of 4, caps included, its end is
             // at x = -2, 8 units from the origin of the ray.
             c->direction = 0;
             c->height = 4.0f;
             return c;
         },
         {{-10, 0, 0}, {1, 0, 0}},
         8.0f,
         {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        PhysicsScene s;
        Collider* collider = c.make(s);
        RaycastHit hit;
        // ASSERT rather than EXPECT, since the checks below read hit, which means nothing after a
        // miss. The text names the failing row.
        ASSERT_TRUE(s.physics->Raycast(c.ray, 100.0f, kAllLayers, hit)) << c.what;
        EXPECT_EQ(hit.collider, collider) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        // The direction is normalised here as well, or the row with length 2 would expect a point
        // twice as far along.
        glm::vec3 expectedPoint = c.ray.origin + glm::normalize(c.ray.direction) * c.distance;
        EXPECT_LT(glm::length(hit.point - expectedPoint), 1e-3f) << c.what;
        EXPECT_LT(glm::length(hit.normal - c.normal), 1e-3f) << c.what;
    }
}

TEST(PhysicsQueries, BadRaysAndRaysFromInsideHitNothing) {
    PhysicsScene s;
    s.Make<BoxCollider>("Box", {0, 0, 0});
    s.Make<SphereCollider>("Ball", {5, 0, 0});
    RaycastHit hit;
    EXPECT_FALSE(s.physics->Raycast({{-5, 0, 0}, {0, 0, 0}}, 100.0f, kAllLayers, hit)) << "zero direction";
    EXPECT_FALSE(s.physics->Raycast({{-5, 0, 0}, {NAN, 0, 0}}, 100.0f, kAllLayers, hit));
    // NaN is false in every ordinary comparison, so a plain "length < 0" test would let it
    // through. It needs a check of its own, for the length as for the direction.
    EXPECT_FALSE(s.physics->Raycast({{-5, 0, 0}, {1, 0, 0}}, NAN, kAllLayers, hit));
    EXPECT_FALSE(s.physics->Raycast({{-5, 0, 0}, {1, 0, 0}}, -1.0f, kAllLayers, hit));
    // From inside the box the ray leaves it unseen and meets the ball.
    ASSERT_TRUE(s.physics->Raycast({{0, 0, 0}, {1, 0, 0}}, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.gameObject()->name, "Ball");
    EXPECT_TRUE(s.physics->RaycastAll({{0, 0, 0}, {0, 0, 0}}).empty());
}

// The spheres and the box are made out of order, so the expected names hold only if hits are
// sorted by distance. Aside lies 3 units off the ray with a radius of 0.5 and is missed.
TEST(PhysicsQueries, RaycastAllListsEveryHitNearestFirst) {
    PhysicsScene s;
    s.Make<SphereCollider>("C", {9, 0, 0});
    s.Make<SphereCollider>("A", {3, 0, 0});
    s.Make<BoxCollider>("B", {6, 0, 0});
    s.Make<SphereCollider>("Aside", {6, 3, 0});
    auto hits = s.physics->RaycastAll({{0, 0, 0}, {1, 0, 0}}, 100.0f);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject()->name);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    // Entry points are at 2.5, 5.5 and 8.5, so a length of 6 reaches A and B. B counts although
    // its centre is right at the limit.
    EXPECT_EQ(s.physics->RaycastAll({{0, 0, 0}, {1, 0, 0}}, 6.0f).size(), 2u);
}

TEST(PhysicsQueries, OverlapSphereFindsTouchingCollidersOfTheMask) {
    PhysicsScene s;
    s.Make<SphereCollider>("Touching", {1.4f, 0, 0});  // radius 0.5: 0.1 into the query
    s.Make<SphereCollider>("Apart", {1.6f, 0, 0.2f});
    s.Make<BoxCollider>("BoxCorner", {1.2f, 1.2f, 0});  // nearest corner at (0.7, 0.7): inside r 1
    s.Make<CapsuleCollider>("OtherLayer", {0, 0, 0}, 9);
    // Sits at the very centre of the query and on an allowed layer, so only its 2D flag can keep
    // it out of the result.
    auto* flat = s.Make<SphereCollider>("Flat2D", {0, 0, 0});
    flat->is2D = true;
    std::vector<std::string> names;
    // The expected names follow the order in which the colliders were made. The capsule surrounds
    // the centre too, but the inverted mask removes layer 9.
    for (Collider* c : s.physics->OverlapSphere({0, 0, 0}, 1.0f, ~LayerMask::Of(9))) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Touching", "BoxCorner"}));
    EXPECT_TRUE(s.physics->OverlapSphere({0, 0, 0}, NAN).empty());
    // A radius of 0 is a valid query for a single point, unlike NaN. The capsule contains that
    // point and is the one collider on layer 9.
    EXPECT_EQ(s.physics->OverlapSphere({0, 0, 0}, 0.0f, LayerMask::Of(9)).size(), 1u);
}
