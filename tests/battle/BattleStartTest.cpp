// A new game goes from the city's battle button through the location pick and the start into the
// battle scene: the block's buildings stand on the battle map, the first wave comes on the roads that
// reach the centre, and the enemies walk toward their target once the mission has started and the
// hero has landed.
#include <limits>

#include "battle/BattleMapLoader.h"
#include "battle/BuildingSetPosition.h"
#include "battle/CenterConnectChecker.h"
#include "battle/MainBattleController.h"
#include "city/map/TileKey.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/GameModes.h"
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

namespace {

engine::GameObject* Find(const char* path) { return engine::World::Get().Find(path, true); }

// Horizontal distance from an enemy to its target.
float DistanceToTarget(const engine::GameObject* unit) {
    const auto* enemy = unit->GetComponent<EnemyAction>();
    const engine::GameObject* target = enemy ? enemy->target.Get() : nullptr;
    if (!target) return std::numeric_limits<float>::max();
    const glm::vec3 d = target->transform.Position() - unit->transform.Position();
    return glm::length(glm::vec2(d.x, d.z));
}

}  // namespace

using BattleStart = CityMapTest;

TEST_F(BattleStart, ANewGameEntersTheBattleOfTheBlockAroundThePickedRoadAndItsFirstWaveWalks) {
    LoadingPageScript::Create();
    EnterCity();
    glm::ivec2 road{0};
    ASSERT_TRUE(StartBattleFromCity(*world, &road));
    ASSERT_TRUE(GameModes::nowBattle);
    world->RunSeconds(0.5f);
    MainBattleManager* battle = MainBattleManager::Instance();
    EXPECT_TRUE(battle->isAfterBattle);

    // Every cell of the 7 x 7 block is a tile named by its offset; the buildings of the city stand on it.
    const engine::Json map = GameManager::Instance()->mapDataJSON;
    engine::GameObject* tiles = Find("Grid/mapTiles");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->ChildCount(), 49u);
    int buildings = 0;
    for (int dx = -3; dx <= 3; ++dx)
        for (int dy = -3; dy <= 3; ++dy) {
            const std::string name = std::to_string(dy) + "_" + std::to_string(dx);
            engine::GameObject* tile = tiles->Child(static_cast<size_t>((dx + 3) * 7 + (3 - dy)));
            ASSERT_EQ(tile->name, name);
            const int column = road.x + dx;
            const int row = road.y - dy;
            const engine::Json record = map[std::to_string(row)][std::to_string(column)];
            const std::string key = record.IsObject() ? record["tileType"].AsString() : "e0";
            const char kind = key.empty() ? 'e' : key[0];
            auto* standing = tile->Child(0) ? tile->Child(0)->GetComponent<BuildingSetPosition>() : nullptr;
            if (kind == 'w' || kind == 'W' || kind == 'e') {
                EXPECT_EQ(standing, nullptr) << name << " " << key;
                continue;
            }
            ASSERT_NE(standing, nullptr) << name << " " << key;
            EXPECT_EQ(standing->buildingType, std::string(1, kind)) << name;
            EXPECT_EQ(standing->buildingSize, std::string(1, key[1])) << name;
            ++buildings;
        }
    EXPECT_GT(buildings, 0);

    // The first wave stands within 3 units of the roads connected to the centre.
    const GameEventManager* events = GameEventManager::Instance();
    ASSERT_TRUE(events->waveEnemyDic.count(1));
    engine::GameObject* enemies = Find("MainBattleScript/EnemyGroup");
    ASSERT_EQ(enemies->ChildCount(), events->waveEnemyDic.at(1).size());
    EXPECT_EQ(battle->netTotalEnemy, static_cast<int>(enemies->ChildCount()));
    const auto* loader = Find("BattleMapLoader")->GetComponent<BattleMapLoader>();
    ASSERT_FALSE(loader->centerConnectedObjectList.empty());
    for (const auto& tile : loader->centerConnectedObjectList) {
        const auto* checker = tile->GetComponent<CenterConnectChecker>();
        EXPECT_TRUE(checker->isConnected);
        EXPECT_EQ(checker->thisTileType, "w");
    }
    for (const auto& enemy : enemies->Children()) {
        const glm::vec3 at = enemy->transform.Position();
        bool nearRoad = false;
        for (const auto& tile : loader->centerConnectedObjectList) {
            const glm::vec3 t = tile->transform.Position();
            nearRoad = nearRoad || (std::abs(at.x - t.x) <= 3.0f && std::abs(at.z - t.z) <= 3.0f);
        }
        EXPECT_TRUE(nearRoad) << enemy->name;
        EXPECT_NE(enemy->GetComponent<EnemyAction>(), nullptr) << enemy->name;
    }

    // The enemies wait for the mission start and the hero's landing, take the hero as their target
    // and walk toward it.
    ASSERT_TRUE(world->RunUntil([&] { return loader->mainBattleController->battleStartBool; }, 10.0f));
    const auto allHunting = [&] {
        for (const auto& enemy : enemies->Children())
            if (!enemy->GetComponent<EnemyAction>()->target) return false;
        return true;
    };
    ASSERT_TRUE(world->RunUntil(allHunting, 10.0f));
    std::vector<float> before;
    for (const auto& enemy : enemies->Children()) before.push_back(DistanceToTarget(enemy.get()));
    world->RunSeconds(2.0f);
    for (size_t i = 0; i < enemies->ChildCount(); ++i)
        EXPECT_TRUE(DistanceToTarget(enemies->Child(i)) < before[i] - 0.5f || DistanceToTarget(enemies->Child(i)) <= 1.6f)
            << i << ": " << before[i] << " -> " << DistanceToTarget(enemies->Child(i));
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "MainBattle");
}
