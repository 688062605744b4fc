// The pre-battle page: the villains' power, the enemy list with its violet boss names, the booster slots
// filled through the chooser, and the start that spends one booster of each slotted stack.
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"

#include "city/ui/BattleStartPage.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/StatCalculator.h"
#include "core/shell/LoadingPageScript.h"
#include "core/state/GameModes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"
#include "items/ItemLook.h"

// One enemy's power for the cases that matter: the health share is a fifth for bosses and a tenth for
// the others; bosses ignore the city level and the gauge; the gauge counts up to 1.495 below full.
TEST(BattleStartPower, VillainPowerOfOneEnemy) {
    struct Case {
        const char* type;
        int level;
        float gauge;
        int power, health;
        float affiPower, affiHealth;
        int expected;
    };
    for (const Case c : std::vector<Case>{
             {"melee", 3, 40.0f, 20, 100, 1.0f, 1.0f, 632},   // power 29, health 218: round(21.8 x 29)
             {"boss", 3, 40.0f, 29, 218, 1.0f, 1.0f, 1264},   // the same figures as a boss: round(43.6 x 29)
             {"boss", 9, 99.0f, 29, 218, 1.0f, 1.0f, 1264},   // level and gauge do not touch a boss
             {"melee", 3, 100.0f, 20, 100, 1.0f, 1.0f, 437},  // full gauge: power 24, health 182
             {"melee", 0, 99.0f, 20, 100, 1.0f, 1.0f, 450},   // 1.495: power 30, health 150
             {"melee", 0, 100.0f, 20, 100, 1.0f, 1.0f, 200},
             {"range", 0, 0.0f, 3, 18, 1.0f, 1.0f, 5},        // round(1.8 x 3) = round(5.4)
             {"boss", 0, 0.0f, 30, 2500, 1.1f, 1.2f, 19800},  // a challenge: health 3000, power x 1.1
         }) {
        EXPECT_EQ(BattleStartPage::EnemyPower(c.type, c.level, c.gauge, c.power, c.health, c.affiPower, c.affiHealth),
                  c.expected)
            << c.type << " level " << c.level << " gauge " << c.gauge;
    }
}

class BattleStartPageScene : public CityMapTest {
protected:
    static LocalMapUIViewController* Hud() { return LocalMapUIViewController::Instance(); }
    static BattleStartPage* Page() { return Hud()->missionBoxObj->GetComponent<BattleStartPage>(); }

    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(2);
    }

    // The city of a new game with the pre-battle page up over its first glowing road.
    void OpenPage() {
        EnterCity();
        Hud()->TouchBtnBattleLocation();
        world->RunFrames(2);
        engine::GameObject* road = FirstGlowingRoad();
        ASSERT_NE(road, nullptr);
        Hud()->selectBattleLocation->GetComponent<SelectBattleLocation>()->SelectTile(road);
        world->RunSeconds(0.2f);
        ASSERT_TRUE(Hud()->missionBoxObj->ActiveSelf());
    }

    // A stack of `count` boosters of `key` in the inventory; its "GETORDER".
    static int GiveBoosters(const char* key, int count, int rating = 1) {
        engine::Json first = Inventory::AddInventoryItem(key, rating, std::nullopt, false);
        for (int i = 1; i < count; ++i) Inventory::AddInventoryItem(key, rating, std::nullopt, true);
        return first["GETORDER"].AsInt();
    }

    static engine::Json Boosters() { return GameManager::Instance()->inventoryJSON["CONSUMABLE"]["booster"]; }
    static int CountOf(int getOrder) {
        for (const engine::Json& record : Boosters().Elements())
            if (record["GETORDER"].AsInt() == getOrder) return record["COUNT"].AsInt();
        return 0;
    }
    static std::string Slot(int slot) { return "UICanvas/missionBoxObj/btnConsumable/btnConsumable" + std::to_string(slot); }
    static std::string ItemButton(int getOrder) {
        return "UICanvas/missionBoxObj/consumablePage/itemList/Content/item" + std::to_string(getOrder);
    }
    static engine::GameObject* Chooser() { return Page()->consumablePage.Get(); }
};

TEST_F(BattleStartPageScene, TheEnemyListShowsEachKindWithItsCountAndBossesInViolet) {
    OpenPage();
    GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"] = 3;
    GameManager::Instance()->dataJSON["ID"]["VILLAIN_GAUGE"] = 40.0f;
    GameEventManager::Instance()->totalEnemyDic = {{"experimental", 3}, {"doctorBoss", 1}, {"drone", 2}};
    Page()->SetStageInformation();
    world->RunFrames(1);
    engine::GameObject* list = Page()->m_scrollContentEnemy.Get();
    ASSERT_EQ(list->ChildCount(), 3u);
    struct Entry {
        const char* key;
        const char* name;
        const char* count;
        bool boss;
    };
    const Entry entries[] = {{"experimental", "실험체", "3", false}, {"doctorBoss", "닥터 매드", "1", true},
                             {"drone", "정찰 드론", "2", false}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(entries[i].key);
        engine::GameObject* entry = list->Child(i);
        EXPECT_EQ(entry->GetComponent<engine::Image>()->sprite, std::string("Sprite/enemyIcon/") + entries[i].key);
        for (size_t child = 0; child < 2; ++child) {
            const engine::Text* text = entry->Child(child)->GetComponent<engine::Text>();
            EXPECT_EQ(text->GetText(), child == 0 ? entries[i].name : entries[i].count);
            EXPECT_EQ(text->color == kBossNameColor, entries[i].boss);
            EXPECT_EQ(text->outlineColor == std::optional<engine::Color>(kBossNameOutline), entries[i].boss);
        }
    }
    // experimental (melee 3 / 24) at level 3 and gauge 40: power 5, health 53, so round(26.5) = 26 each; the boss
    // 2500 / 5 x 30; drones (range 3 / 18): power 5, health 40, so 20 each.
    EXPECT_EQ(Page()->totalVillainPower, 3 * 26 + 15000 + 2 * 20);
    EXPECT_EQ(Page()->villainPower->GetText(), std::to_string(3 * 26 + 15000 + 2 * 20));
    EXPECT_EQ(GameManager::Instance()->villainPower, Page()->totalVillainPower);
    EXPECT_EQ(Page()->heroPower->GetText(), std::to_string(HeroStats::Instance()->heroPower));

    // Shown again, the page starts empty and builds the list 0.1 s later from the battle set-up's list.
    Hud()->missionBoxObj->SetActive(false);
    Hud()->missionBoxObj->SetActive(true);
    world->RunFrames(2);
    EXPECT_EQ(list->ChildCount(), 0u);
    EXPECT_EQ(Page()->villainPower->GetText(), "");
    world->RunSeconds(0.1f);
    EXPECT_EQ(list->ChildCount(), 3u);
    EXPECT_EQ(Page()->totalVillainPower, 3 * 26 + 15000 + 2 * 20);
}

TEST_F(BattleStartPageScene, BoosterSlotsFillFromTheChooserAndARecordGoesIntoOneSlotOnly) {
    StartGame("");
    const int attack = GiveBoosters("atkBooster", 3, 2);
    const int shield = GiveBoosters("defBooster", 1);
    OpenPage();
    // An empty slot opens the chooser with one button per booster record.
    Tap(Slot(0));
    ASSERT_TRUE(Chooser()->ActiveSelf());
    EXPECT_EQ(Page()->m_scrollContent->ChildCount(), 2u);
    engine::GameObject* attackButton = world->Find(ItemButton(attack), true);
    ASSERT_NE(attackButton, nullptr);
    EXPECT_EQ(attackButton->Child(0)->GetComponent<engine::Text>()->GetText(), "공격 부스터 x 3");
    EXPECT_EQ(attackButton->Child(0)->GetComponent<engine::Text>()->outlineColor,
              std::optional<engine::Color>(RatingOutlineColor(2)));
    EXPECT_EQ(attackButton->Child(1)->Child(0)->GetComponent<engine::Image>()->sprite, "Sprite/itemIcon/atkBooster");
    Tap(ItemButton(attack));
    EXPECT_FALSE(Chooser()->ActiveSelf());
    EXPECT_EQ(GameManager::Instance()->useConsumableJSON[0]["GETORDER"].AsInt(), attack);
    EXPECT_EQ(world->Find(Slot(0))->Child(0)->GetComponent<engine::Image>()->sprite, "Sprite/itemIcon/atkBooster");

    // In the chooser of the next slot the slotted record is covered and cannot be chosen again.
    Tap(Slot(1));
    ASSERT_TRUE(Chooser()->ActiveSelf());
    attackButton = world->Find(ItemButton(attack), true);
    EXPECT_TRUE(attackButton->Child(4)->ActiveSelf());
    EXPECT_FALSE(attackButton->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(world->Find(ItemButton(shield), true)->Child(4)->ActiveSelf());
    engine::TapUI(ItemButton(attack));
    world->RunFrames(2);
    EXPECT_FALSE(GameManager::Instance()->useConsumableJSON[1].Has("KEY"));
    Tap("UICanvas/missionBoxObj/consumablePage/ExitConsumablePage");
    EXPECT_FALSE(Chooser()->ActiveSelf());

    // A filled slot is emptied by a tap, without the chooser.
    Tap(Slot(0));
    EXPECT_FALSE(Chooser()->ActiveSelf());
    EXPECT_FALSE(GameManager::Instance()->useConsumableJSON[0].Has("KEY"));
    EXPECT_EQ(world->Find(Slot(0))->Child(0)->GetComponent<engine::Image>()->sprite, "");
    // Slots filled and the page hidden: the slots are empty, and nothing left the inventory.
    Tap(Slot(2));
    Tap(ItemButton(shield));
    ASSERT_TRUE(GameManager::Instance()->useConsumableJSON[2].Has("KEY"));
    Hud()->TouchToMainForBattle();
    world->RunFrames(2);
    for (int slot = 0; slot < kBoosterSlots; ++slot)
        EXPECT_FALSE(GameManager::Instance()->useConsumableJSON[slot].Has("KEY")) << slot;
    EXPECT_EQ(CountOf(attack), 3);
    EXPECT_EQ(CountOf(shield), 1);
}

// The start applies every slotted booster and spends one of its stack; an empty slot spends nothing.
TEST_F(BattleStartPageScene, TheStartAppliesEachSlottedBoosterAndSpendsOneOfItsStack) {
    struct Case {
        const char* key;
        int rating;
        int stack;
    };
    const std::vector<Case> cases{{"atkBooster", 1, 3}, {"defBooster", 2, 1}, {"villainStop", 2, 2}};
    StartGame("");
    LoadingPageScript::Create();
    std::vector<int> orders;
    for (const Case& c : cases) orders.push_back(GiveBoosters(c.key, c.stack, c.rating));
    const int unused = GiveBoosters("hpBooster", 2);
    OpenPage();
    HeroStats* hero = HeroStats::Instance();
    const float attack = hero->finalStat.Get("attack");
    const float defense = hero->finalStat.Get("defense");
    const float health = hero->finalStat.Get("health");
    for (size_t i = 0; i < cases.size(); ++i) {
        Tap(Slot(static_cast<int>(i)));
        Tap(ItemButton(orders[i]));
    }
    Tap("UICanvas/missionBoxObj/TouchBtnBattleStart");
    EXPECT_TRUE(GameModes::nowBattle);
    EXPECT_FALSE(Page()->btnBattleStart->interactable);
    // Rating 1 of atkBooster adds its "rank1min" 20, rating 2 of defBooster its "rank2min" 30.
    EXPECT_FLOAT_EQ(hero->finalStat.Get("attack"), attack + 20.0f);
    EXPECT_FLOAT_EQ(hero->finalStat.Get("defense"), defense + 30.0f);
    EXPECT_FLOAT_EQ(hero->finalStat.Get("health"), health);
    EXPECT_TRUE(MainBattleManager::Instance()->villainGaugeStop);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(CountOf(orders[i]), cases[i].stack - 1) << cases[i].key;
    EXPECT_EQ(Boosters().Count(), 3u);  // the stack of one is gone, the others stay
    EXPECT_EQ(CountOf(unused), 2);

    // With every slot empty nothing is spent, and the boosts an earlier battle's boosters left are gone.
    NewRun(true);
    RegisterCityScenes();
    StartGame("");
    LoadingPageScript::Create();
    const int kept = GiveBoosters("atkBooster", 2);
    OpenPage();
    const float plain = HeroStats::Instance()->finalStat.Get("attack");
    StatCalculator::Instance()->ItemStatApply("atkBooster", 1);
    MainBattleManager::Instance()->villainGaugeStop = true;
    MainBattleManager::Instance()->crystalRadar = true;
    Tap("UICanvas/missionBoxObj/TouchBtnBattleStart");
    EXPECT_TRUE(GameModes::nowBattle);
    EXPECT_EQ(CountOf(kept), 2);
    EXPECT_FLOAT_EQ(HeroStats::Instance()->finalStat.Get("attack"), plain);
    EXPECT_FALSE(MainBattleManager::Instance()->villainGaugeStop);
    EXPECT_FALSE(MainBattleManager::Instance()->crystalRadar);
}
