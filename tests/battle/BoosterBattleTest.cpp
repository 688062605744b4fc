// A battle with boosters slotted on the pre-battle page: the player's taps put them in, the battle's hero
// fights with their boosts, and the next save holds exactly one fewer of each stack.
#include "support/BattleFlowWorld.h"

#include "city/ui/BattleStartPage.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/StatCalculator.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"

using BoosterBattle = BattleFlow;

TEST_F(BoosterBattle, ABattleWithBoostersSlottedUsesOneOfEachStack) {
    LoadingPageScript::Create();
    EnterCity();
    // Stacks of 3 attack and 2 health boosters and a single radar; the spare defence boosters stay out.
    struct Stack {
        const char* key;
        int count;
        int getOrder = 0;
    };
    std::vector<Stack> stacks{{"atkBooster", 3}, {"hpBooster", 2}, {"cashRadar", 1}, {"defBooster", 2}};
    for (Stack& s : stacks) {
        s.getOrder = Inventory::AddInventoryItem(s.key, 1, std::nullopt, false)["GETORDER"].AsInt();
        for (int i = 1; i < s.count; ++i) Inventory::AddInventoryItem(s.key, 1, std::nullopt, true);
    }
    HeroStats* stats = HeroStats::Instance();
    const float attack = stats->finalStat.Get("attack");
    const float health = stats->finalStat.Get("health");
    const float defense = stats->finalStat.Get("defense");

    std::string error;
    ASSERT_TRUE(engine::TapUI("UICanvas/sideUI/TouchBtnBattleLocation", &error)) << error;
    world->RunFrames(3);
    engine::GameObject* road = FirstGlowingRoad();
    ASSERT_NE(road, nullptr);
    LocalMapUIViewController::Instance()->selectBattleLocation->GetComponent<SelectBattleLocation>()->SelectTile(road);
    world->RunSeconds(0.3f);
    for (int slot = 0; slot < 3; ++slot) {
        const std::string item = "UICanvas/missionBoxObj/consumablePage/itemList/Content/item" +
                                 std::to_string(stacks[static_cast<size_t>(slot)].getOrder);
        for (const std::string& path :
             {"UICanvas/missionBoxObj/btnConsumable/btnConsumable" + std::to_string(slot), item}) {
            ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
            world->RunFrames(2);
        }
    }
    ASSERT_TRUE(engine::TapUI("UICanvas/missionBoxObj/TouchBtnBattleStart", &error)) << error;
    ASSERT_TRUE(world->RunUntil([] { return engine::World::Get().ActiveSceneName() == "MainBattle"; }, 10.0f));
    EnterBattle();

    // Rating 1: attack + 20, health + 20 %, the gold radar on; defence as it was.
    EXPECT_FLOAT_EQ(hero->unitData.power, attack + 20.0f);
    EXPECT_FLOAT_EQ(hero->unitData.health100, StatCalculator::IncreaseStatRelative(health, 20));
    EXPECT_FLOAT_EQ(hero->unitData.defense, defense);
    EXPECT_TRUE(MainBattleManager::Instance()->cashRadar);

    const engine::Json saved = NextSave();
    const engine::Json boosters = saved["InventoryData"]["CONSUMABLE"]["booster"];
    const auto countOf = [&](int getOrder) {
        for (const engine::Json& record : boosters.Elements())
            if (record["GETORDER"].AsInt() == getOrder) return record["COUNT"].AsInt();
        return 0;
    };
    for (const Stack& s : stacks) {
        const bool slotted = std::string(s.key) != "defBooster";
        EXPECT_EQ(countOf(s.getOrder), s.count - (slotted ? 1 : 0)) << s.key;
    }
    EXPECT_EQ(boosters.Count(), 3u);  // the single radar's record is gone
}
