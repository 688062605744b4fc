// The table service lives for the whole run: the first object keeps the role, a later one goes.
#include "core/save/SaveDataController.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "support/GameTestWorld.h"

using SaveDataControllerRole = BareGameWorld;

TEST_F(SaveDataControllerRole, FirstKeepsTheRoleAndSurvivesSceneChanges) {
    engine::SceneRegistry::Register("TablesTestScene", [] {
        engine::GameObject::Create("SaveDataController")->AddComponent<SaveDataController>();
    });
    world->LoadSceneNow("TablesTestScene");
    world->Step(1.0f / 60);
    SaveDataController* first = SaveDataController::Instance();
    ASSERT_NE(first, nullptr);

    // The next scene brings its own object: it destroys itself and the first stays.
    world->LoadScene("TablesTestScene");
    world->Step(1.0f / 60);
    world->Step(1.0f / 60);
    EXPECT_EQ(SaveDataController::Instance(), first);
    int objects = 0;
    for (engine::GameObject* root : world->Roots())
        if (root->name == "SaveDataController") ++objects;
    EXPECT_EQ(objects, 1);

    // The role ends with the object.
    world.reset();
    EXPECT_EQ(SaveDataController::Instance(), nullptr);
}
