// The hero in the battle scene entered from the city: it lands, walks with the arrow keys once the
// fight has begun, and its A key hurts an enemy standing in front of it.
#include "battle/BattleMapLoader.h"
#include "battle/MainBattleController.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/units/RigController.h"
#include "combat/units/UserAction.h"
#include "core/state/GameManager.h"
#include "engine/anim/Skeleton.h"
#include "engine/input/Input.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

using HeroInBattle = CityMapTest;

TEST_F(HeroInBattle, TheHeroLandsWalksAndStrikes) {
    LoadingPageScript::Create();
    EnterCity();
    ASSERT_TRUE(StartBattleFromCity(*world));
    engine::GameObject* heroObject = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true);
    ASSERT_NE(heroObject, nullptr);
    auto* hero = heroObject->GetComponent<UserAction>();
    ASSERT_NE(hero, nullptr);
    world->RunSeconds(0.5f);
    const auto* flow = engine::World::Get().Find("MainBattleScript")->GetComponent<MainBattleController>();
    ASSERT_NE(flow, nullptr);
    // The fight begins, and the hero lands a little later with its entrance.
    ASSERT_TRUE(world->RunUntil([&] { return flow->battleStartBool; }, 15.0f));
    ASSERT_TRUE(world->RunUntil([&] { return hero->rigController->Skeleton()->CurrentAnimationName(0) == "idle"; },
                                6.0f))
        << hero->rigController->Skeleton()->CurrentAnimationName(0) << " " << heroObject->ActiveInHierarchy();
    EXPECT_EQ(hero->characterState->Name(), "CharacterIdle");
    EXPECT_GT(hero->unitData.health, 0.0f);
    // The controls open with the HUD, once the landing is over.
    ASSERT_TRUE(world->RunUntil([] { return !GameManager::Instance()->pauseBattle; }, 5.0f));

    engine::GameObject* enemies = engine::World::Get().Find("MainBattleScript/EnemyGroup", true);
    ASSERT_GT(enemies->ChildCount(), 0u);
    for (const auto& e : enemies->Children()) e->GetComponent<EnemyAction>()->isBind = true;  // held still

    const glm::vec3 start = heroObject->transform.Position();
    engine::Input::Get().InjectKey(engine::Key::Right, true);
    world->RunSeconds(1.0f);
    EXPECT_EQ(hero->characterState->Name(), "CharacterMove");
    engine::Input::Get().InjectKey(engine::Key::Right, false);
    world->RunFrames(3);
    EXPECT_EQ(hero->characterState->Name(), "CharacterIdle");
    EXPECT_GT(heroObject->transform.Position().x - start.x, 1.5f);

    // A drag on the on-screen stick walks it as the arrow keys do: down the screen is south.
    const glm::vec3 beforeDrag = heroObject->transform.Position();
    engine::Input::Get().InjectPointerDown(400.0f, 450.0f);
    world->RunFrames(1);
    engine::Input::Get().InjectPointerMove(400.0f, 560.0f);
    world->RunSeconds(1.0f);
    EXPECT_EQ(hero->characterState->Name(), "CharacterMove");
    engine::Input::Get().InjectPointerUp(400.0f, 560.0f);
    world->RunFrames(3);
    EXPECT_LT(heroObject->transform.Position().z - beforeDrag.z, -1.0f);
    // Back up again, to where the enemy will stand.
    engine::Input::Get().InjectKey(engine::Key::Up, true);
    world->RunSeconds(1.0f);
    engine::Input::Get().InjectKey(engine::Key::Up, false);
    world->RunFrames(3);

    // An enemy put right in front of the hero, which faces right after walking right.
    auto* enemy = enemies->Child(0)->GetComponent<EnemyAction>();
    enemy->transform().SetPosition(heroObject->transform.Position() + glm::vec3(0.8f, 0.0f, 0.0f));
    world->RunFrames(3);
    const float before = enemy->unitData.health;
    engine::Input::Get().InjectKeyPress(engine::Key::A);
    world->RunSeconds(0.3f);
    EXPECT_EQ(hero->characterState->Name(), "CharacterAttack");
    EXPECT_LT(enemy->unitData.health, before);
    EXPECT_GT(hero->totalchargingTime, 0.0f);
}

// The map has no walls of its own: walking, dashing and being pushed all end at the edge of the
// square inside the grey ring, for the hero and for the enemies alike.
TEST_F(HeroInBattle, NoUnitLeavesTheMapInsideTheRing) {
    LoadingPageScript::Create();
    EnterCity();
    ASSERT_TRUE(StartBattleFromCity(*world));
    engine::GameObject* heroObject = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true);
    ASSERT_NE(heroObject, nullptr);
    const auto* flow = engine::World::Get().Find("MainBattleScript")->GetComponent<MainBattleController>();
    ASSERT_TRUE(world->RunUntil([&] { return flow->battleStartBool && !GameManager::Instance()->pauseBattle; }, 25.0f));
    const auto* map = engine::World::Get().Find("BattleMapLoader")->GetComponent<BattleMapLoader>();
    ASSERT_NE(map, nullptr);
    // Inside the ring of grey tiles, which the camera's square holds with room to spare.
    EXPECT_GT(map->playLimit, 10.0f);
    EXPECT_LT(map->playLimit, map->cameraLimit - BattleMapLoader::kTileSize * 0.9f);
    engine::GameObject* enemies = engine::World::Get().Find("MainBattleScript/EnemyGroup", true);
    ASSERT_GT(enemies->ChildCount(), 0u);
    for (const auto& e : enemies->Children()) e->GetComponent<EnemyAction>()->isBind = true;

    // Twenty seconds to the left, then twenty down, dashing now and then: the hero ends in the corner.
    for (engine::Key key : {engine::Key::Left, engine::Key::Down}) {
        engine::Input::Get().InjectKey(key, true);
        for (int i = 0; i < 20; ++i) {
            engine::Input::Get().InjectKeyPress(engine::Key::S);
            world->RunSeconds(1.0f);
            const glm::vec3 at = heroObject->transform.Position();
            ASSERT_GE(at.x, -map->playLimit) << "after " << i + 1 << " s";
            ASSERT_GE(at.z, -map->playLimit) << "after " << i + 1 << " s";
        }
        engine::Input::Get().InjectKey(key, false);
        world->RunFrames(3);
    }
    EXPECT_NEAR(heroObject->transform.Position().x, -map->playLimit, 0.01f);
    EXPECT_NEAR(heroObject->transform.Position().z, -map->playLimit, 0.01f);

    // An enemy thrown far past the edge is back at it by the next frame.
    engine::GameObject* enemy = enemies->Child(0);
    enemy->transform.SetPosition({map->playLimit + 12.0f, 0.0f, 3.0f});
    world->RunFrames(1);
    EXPECT_NEAR(enemy->transform.Position().x, map->playLimit, 0.01f);
    EXPECT_NEAR(enemy->transform.Position().z, 3.0f, 0.01f);
}
