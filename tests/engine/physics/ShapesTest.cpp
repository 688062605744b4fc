// Shape against shape: overlap decisions near the edges where bounds agree but shapes do not, and push normals.
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"

using namespace physics_test;

namespace {

struct Placed {
    const char* kind;  // "sphere", "box", "capsule" (upright), "capsuleX"
    glm::vec3 position;
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
};

Collider* Build(const Placed& p) {
    GameObject* go = GameObject::Create(p.kind);
    go->transform.localPosition = p.position;
    go->transform.localEulerAngles = p.euler;
    go->transform.localScale = p.scale;
    std::string kind = p.kind;
    if (kind == "sphere") return go->AddComponent<SphereCollider>();
    if (kind == "box") return go->AddComponent<BoxCollider>();
    auto* capsule = go->AddComponent<CapsuleCollider>();
    if (kind == "capsuleX") capsule->direction = 0;
    return capsule;
}

}  // namespace

TEST(PhysicsShapes, OverlapAndPushNormalForEveryPairOfShapes) {
    struct Case {
        const char* what;
        Placed a, b;
        bool overlap;
        glm::vec3 normal;  // push direction for a, when overlapping
        float depth;
    };
    const float diagonal = std::sqrt(0.5f);  // half diagonal of a unit box turned 45 degrees
    std::vector<Case> cases{
        {"spheres apart", {"sphere", {0, 0, 0}}, {"sphere", {1.01f, 0, 0}}, false, {}, 0},
        {"spheres overlapping", {"sphere", {0, 0, 0}}, {"sphere", {0.8f, 0, 0}}, true, {-1, 0, 0}, 0.2f},
        {"sphere by a box corner, bounds overlap only", {"sphere", {0.9f, 0.9f, 0}}, {"box", {0, 0, 0}}, false, {}, 0},
        {"sphere resting into a box face", {"sphere", {0, 0.9f, 0}}, {"box", {0, 0, 0}}, true, {0, 1, 0}, 0.1f},
        {"sphere centre inside a box leaves by the nearest face",
         {"sphere", {0.4f, 0.1f, 0}},
         {"box", {0, 0, 0}},
         true,
         {1, 0, 0},
         0.6f},
        {"boxes turned 45 degrees, corners short of each other",
         {"box", {0, 0, 0}, {0, 45, 0}},
         {"box", {2 * diagonal + 0.05f, 0, 0}, {0, 45, 0}},
         false,
         {},
         0},
        {"boxes turned 45 degrees, face to face along their x",
         {"box", {0, 0, 0}, {0, 45, 0}},
         {"box", {0.9f * diagonal, 0, -0.9f * diagonal}, {0, 45, 0}},
         true,
         {-diagonal, 0, diagonal},
         0.1f},
        {"box on a scaled box", {"box", {0, 1.4f, 0}}, {"box", {0, 0, 0}, {0, 0, 0}, {4, 2, 4}}, true, {0, 1, 0}, 0.1f},
        {"capsules crossing at right angles",
         {"capsule", {0, 0, 0}},
         {"capsuleX", {0, 0.5f, 0.9f}},
         true,
         {0, 0, -1},
         0.1f},
        {"capsule beside a box", {"capsule", {1.2f, 0, 0}}, {"box", {0, 0, 0}}, false, {}, 0},
        {"capsule end into a box top", {"capsule", {0, 1.4f, 0}}, {"box", {0, 0, 0}}, true, {0, 1, 0}, 0.1f},
        {"capsule lying across a box", {"capsuleX", {0, 0.9f, 0}}, {"box", {0, 0, 0}}, true, {0, 1, 0}, 0.1f},
    };
    for (const Case& c : cases) {
        World world;
        Collider* a = Build(c.a);
        Collider* b = Build(c.b);
        WorldShape sa, sb;
        ASSERT_TRUE(a->WorldShapeNow(sa) && b->WorldShapeNow(sb)) << c.what;
        Penetration p;
        EXPECT_EQ(shapes::Overlap(sa, sb, &p), c.overlap) << c.what;
        EXPECT_EQ(shapes::Overlap(sb, sa, nullptr), c.overlap) << c.what << " (swapped)";
        if (!c.overlap) continue;
        EXPECT_LT(glm::length(p.normal - glm::normalize(c.normal)), 1e-3f)
            << c.what << ": normal " << p.normal.x << ", " << p.normal.y << ", " << p.normal.z;
        EXPECT_NEAR(p.depth, c.depth, 1e-3f) << c.what;
    }
}

TEST(PhysicsShapes, TransformWithoutFiniteNumbersMakesNoShape) {
    PhysicsScene s;
    auto* sphere = s.Make<SphereCollider>("Lost", {NAN, 0, 0});
    WorldShape shape;
    EXPECT_FALSE(sphere->WorldShapeNow(shape));
    sphere->gameObject->AddComponent<Rigidbody>()->useGravity = false;  // a body, so the pair counts
    auto* near = s.Make<SphereCollider>("Near", {0, 0, 0});
    near->isTrigger = true;
    s.Step(3);  // neither counted nor crashing
    EXPECT_EQ(s.physics->ContactCount(), 0u);
    RaycastHit hit;
    ASSERT_TRUE(s.physics->Raycast({{-5, 0, 0}, {1, 0, 0}}, 100.0f, kAllLayers, hit));
    EXPECT_EQ(hit.collider, near);
}
