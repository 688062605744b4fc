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
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/sdl/SdlOffscreen.h"
#include "support/GameTestWorld.h"

namespace {

// The block around the battle location, north row first.
const char* const kBlock[7][7] = {
    {"r1_0", "c2_1", "e0", "w1010", "i3_2", "r2_0", "c1_0"},
    {"r3_1", "e0", "r1_2", "w1010", "c3_0", "e0", "i1_0"},
    {"i2_0", "r2_1", "c1_0", "w1010", "r1_0", "i2_1", "r3_0"},
    {"w0101", "w0101", "w0101", "w1111", "w0101", "w0101", "w0101"},
    {"c3_2", "r1_0", "e0", "w1010", "r2_0", "r2_0", "c2_0"},
    {"r2_1", "i1_0", "c2_0", "w1010", "r3_1", "e0", "i3_0"},
    {"e0", "r1_0", "i2_2", "w1010", "c1_1", "r1_0", "e0"},
};

}  // namespace

class BattleDamageScreenshot : public GameTestWorld {};

TEST_F(BattleDamageScreenshot, ABurningHouseBesideARuin) {
    RegisterCityScenes();
    StartGame("");
    engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
    world->RunFrames(1);
    engine::Screen::width = 1600;
    engine::Screen::height = 720;
    std::string error;
    auto backend = engine::SdlOffscreenBackend::Create(error);
    ASSERT_TRUE(backend) << error;
    auto* renderer = world->AddSubsystem<engine::Renderer>(std::move(backend));
    MainBattleManager* battle = MainBattleManager::Instance();
    battle->battleLocationVector = {10, -10, 0};
    battle->_keyTileClass.assign(7, std::vector<std::string>(7));
    battle->_keyTileClassDetail = battle->_keyTileClassVariation = battle->_keyTileClass;
    battle->_keyTileRotation.assign(7, std::vector<int>(7, 0));
    for (size_t i = 0; i < 7; ++i)
        for (size_t j = 0; j < 7; ++j) {
            const std::string key = kBlock[i][j];
            battle->_keyTileClass[i][j] = key.substr(0, 1);
            const size_t bar = key.find('_');
            battle->_keyTileClassDetail[i][j] = bar == std::string::npos ? key.substr(1) : key.substr(1, bar - 1);
            battle->_keyTileClassVariation[i][j] = bar == std::string::npos ? "0" : key.substr(bar + 1);
        }
    world->LoadSceneNow("MainBattle");
    world->RunSeconds(10.0f);
    auto* loader = engine::World::Get().Find("BattleMapLoader", true)->GetComponent<BattleMapLoader>();
    const auto building = [&](int dx, int dy) {
        engine::GameObject* model = loader->TileAt(dx, dy)->Child(0);
        return model ? model->GetComponent<BuildingSetPosition>() : nullptr;
    };
    // South-east of the centre: a burning house, and its neighbour fallen.
    BuildingSetPosition* burning = building(1, -1);
    BuildingSetPosition* fallen = building(2, -1);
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
