// An off-screen picture of a battle block under attack from the battle camera (MAYORHERO_BATTLE_SHOTS
// names a folder to keep the PNG in): a house burning with all its damage smokes beside one that has
// fallen to a ruin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameScenes.h"
#include "battle/BattleMapLoader.h"
#include "battle/BuildingSetPosition.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "support/BattleBlock.h"
#include "support/GameTestWorld.h"
#include "support/OffscreenRender.h"

class BattleDamageScreenshot : public GameTestWorld {};

TEST_F(BattleDamageScreenshot, ABurningHouseBesideARuin) {
    RegisterCityScenes();
    StartGame("");
    engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
    world->RunFrames(1);
    engine::Renderer* renderer = AttachOffscreenRenderer(*world);
    ASSERT_NE(renderer, nullptr);
    SetBattleBlock(*MainBattleManager::Instance(), kSampleBattleBlock);
    world->LoadSceneNow("MainBattle");
    world->RunSeconds(10.0f);
    auto* loader = engine::World::Get().Find("BattleMapLoader", true)->GetComponent<BattleMapLoader>();
    const auto building = [&](int dx, int dy) {
        engine::GameObject* model = loader->TileAt(dx, dy)->Child(0);
        return model ? model->GetComponent<BuildingSetPosition>() : nullptr;
    };
    // South-east of the centre, beside the old ruin: a burning house, and the tall house below it fallen.
    BuildingSetPosition* burning = building(2, -1);
    BuildingSetPosition* fallen = building(1, -2);
    ASSERT_NE(burning, nullptr);
    ASSERT_NE(fallen, nullptr);
    burning->hp = burning->originHp * 0.1f;
    burning->CheckDamageSmoke();
    fallen->DestroyBuilding();
    fallen->CheckDestroySmoke();
    world->RunSeconds(6.5f);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(burning->smokeGroupObj->Child(i)->ActiveSelf()) << i;
    // The smokes rise from the roof of the house's body, not from inside it.
    engine::GameObject* body = burning->gameObject->Child(0)->Child(0);
    ASSERT_NE(body, nullptr);
    auto* box = body->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(burning->smokeGroupObj->transform.Position().y, box->bounds().max.y - 0.01f);
    EXPECT_GT(burning->smokeGroupObj->Child(0)->GetComponent<engine::ParticleEmitter>()->ParticleCount(), 0);
    renderer->RenderFrame();
    const std::filesystem::path shot = saveDir / "battle_damage.png";
    ASSERT_TRUE(renderer->Screenshot(shot.string()));
    if (const char* keep = std::getenv("MAYORHERO_BATTLE_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "battle_damage.png",
                                   std::filesystem::copy_options::overwrite_existing);
}
