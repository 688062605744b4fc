// The battle map lends its spawner to the summoner boss through the battle state while the map is up:
// a summoned enemy lands on the map counted and marked, and the spawner goes with the map.
#include "battle/BattleMapLoader.h"
#include "battle/MainBattleController.h"
#include "combat/enemies/EnemyAction.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "support/BattleFlowWorld.h"

using namespace battleflow;

TEST_F(BattleFlow, TheSummonHookLivesWithTheBattleMap) {
    EnterBattle();
    MainBattleManager* battle = MainBattleManager::Instance();
    ASSERT_TRUE(battle->createEnemyOnTile);
    const int before = battle->netTotalEnemy;
    const size_t living = LivingEnemies().size();
    engine::GameObject* summoned = battle->createEnemyOnTile("experimental", true);
    ASSERT_NE(summoned, nullptr);
    auto* unit = summoned->GetComponent<EnemyAction>();
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isSummon);
    EXPECT_EQ(unit->unitData.name, "experimental");
    EXPECT_GT(unit->unitData.health, 0.0f) << "the battle's stats";
    EXPECT_EQ(battle->netTotalEnemy, before + 1);
    EXPECT_EQ(LivingEnemies().size(), living + 1);

    // The battle ends with this wave.
    GameEventManager::Instance()->waveEnemyDic.erase(2);
    flow->totalWaveCount = 2;
    KillAll();
    world->RunSeconds(0.5f);
    ASSERT_TRUE(PassResultPage());
    ASSERT_TRUE(BackInCity(30.0f));
    EXPECT_FALSE(battle->createEnemyOnTile) << "no battle map, no spawner";
}
