// The breakable box: the hero's 2D touch breaks it and leaves the heal pickup where it stood; other
// touches leave it standing.
#include <string>

#include <gtest/gtest.h>

#include "combat/units/BoxScript.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

// Builds a unit whose tag sits on the root while the kinematic body and its 2D sphere are on a
// child, then lets it overlap a box trigger in a small physics world. The test runs the same scene
// once per tag, and only the tag decides whether the box survives. The box has to settle for a few
// frames before the toucher is made, because its depth is checked first and the pickup is later
// expected at that settled place.
engine::GameObject* MakeToucher(const char* tag, glm::vec3 at) {
    engine::GameObject* unit = engine::GameObject::Create("unit");
    unit->tag = tag;
    engine::GameObject* body = engine::GameObject::Create("body", unit);
    body->transform.SetPosition(at);
    body->AddComponent<engine::Rigidbody>()->isKinematic = true;
    body->AddComponent<engine::SphereCollider>()->is2D = true;
    return unit;
}

}  // namespace

TEST(BreakableBox, TheHerosTouchLeavesTheHealPickupWhereTheBoxStood) {
    for (const char* tag : {"userUnit", "enemyUnit"}) {
        SCOPED_TRACE(tag);
        engine::World world;
        world.AddSubsystem<engine::PhysicsWorld>();
        // Matches the frame length passed to RunFrames, so physics keeps pace with the frames run.
        engine::Time::fixedDeltaTime = 0.02f;
        engine::Prefabs::Register("test/itemHeal", [](engine::GameObject* parent) {
            return engine::GameObject::Create("itemHeal", parent);
        });
        engine::GameObject* items = engine::GameObject::Create("ItemGroup");
        engine::GameObject* boxObject = engine::GameObject::Create("box", items);
        boxObject->transform.SetPosition({1.0f, 2.0f, 0.0f});
        auto* trigger = boxObject->AddComponent<engine::BoxCollider>();
        trigger->is2D = true;
        trigger->isTrigger = true;
        boxObject->AddComponent<BoxScript>()->itemHeal = "test/itemHeal";
        // The raw pointer cannot tell that the box is gone. This reference turns false once the
        // object is destroyed, so it can be tested after the touch.
        const engine::Ref<engine::GameObject> box(boxObject);

        world.RunFrames(2, 0.02f);
        ASSERT_TRUE(box);
        EXPECT_EQ(boxObject->transform.Position().z, 2.0f) << "the box stands with its z at its y";
        // Only 0.2 and 0.1 away in x and y but 7 away in z (-5 against 2), so the touch can come
        // only from a test that ignores depth.
        MakeToucher(tag, {1.2f, 2.1f, -5.0f});
        world.RunFrames(3, 0.02f);

        const bool hero = std::string(tag) == "userUnit";
        EXPECT_EQ(static_cast<bool>(box), !hero);
        engine::GameObject* heal = items->FindChild("itemHeal");
        // Looked up directly under the item group, so the pickup must become the box's sibling;
        // for the enemy tag there must be none.
        ASSERT_EQ(heal != nullptr, hero);
        if (heal) {
            // The z of 2 is the box's settled depth, not the 0 it was created with.
            EXPECT_EQ(heal->transform.Position(), glm::vec3(1.0f, 2.0f, 2.0f));
        }
    }
}
