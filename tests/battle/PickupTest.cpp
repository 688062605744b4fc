// Pickups on the real battle scene: the jump from the pool, the 3 s wait, the flight that speeds up
// every physics step, the distance at which they are collected, and what each kind yields by city level.
#include <map>

#include "battle/ItemHomingScript.h"
#include "combat/units/EffectManager.h"
#include "core/events/EventManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "support/BattleSceneWorld.h"

class Pickups : public BattleSceneWorld {
protected:
    void SetUp() override {
        BattleSceneWorld::SetUp();
        LoadBattle();
        hero = Find("MainBattleScript/userGroup/userUnit");
        ASSERT_NE(hero, nullptr);
        dropper = engine::GameObject::Create("dropper");
        for (const char* event : {"CollectCash", "CollectMaterial", "CollectCrystal"})
            EventManager::Instance().Listen(event, dropper, [this](const std::string& id, engine::Object*,
                                                                   const EventParam& param) {
                collected[id].push_back(EventParamInt(param));
            });
    }
    // Shows a pickup of `key` where the dropper stands, for the 5 s a dead enemy's loot stays, and
    // returns it.
    ItemHomingScript* Drop(const std::string& key, const glm::vec3& at) {
        dropper->transform.localPosition = at;
        EffectManager::Instance()->ShowItem(key, dropper, 5.0f);
        const EffectManager::Pool* pool = EffectManager::Instance()->CharacterPool(key);
        for (const auto& copy : pool->copies)
            if (copy && copy->ActiveSelf() && copy->transform.Position() == at && !copy->GetComponent<ItemHomingScript>()->collect)
                return copy->GetComponent<ItemHomingScript>();
        return nullptr;
    }
    void SetCityLevel(int level) { GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"] = level; }

    engine::GameObject* hero = nullptr;
    engine::GameObject* dropper = nullptr;
    std::map<std::string, std::vector<int>> collected;
};

TEST_F(Pickups, EachDropJumpsWaitsThreeSecondsThenFliesFasterEveryStepAndIsCollectedAtTheHero) {
    const glm::vec3 at = hero->transform.Position() + glm::vec3(4.0f, 0.0f, 3.0f);
    ItemHomingScript* drop = Drop("itemCash", at);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->gameObject->tag, "itemGold");
    // The jump: (a, 50, b) with whole a and b from -10 to 9, on the drop's mass.
    const glm::vec3 v = drop->rb->velocity * kPickupMass;
    EXPECT_FLOAT_EQ(v.y, kPickupJumpImpulse);
    for (float side : {v.x, v.z}) {
        EXPECT_NEAR(side, std::round(side), 1e-3f);
        EXPECT_GE(side, -10.0f);
        EXPECT_LE(side, 9.0f);
    }
    EXPECT_FALSE(drop->collect);
    EXPECT_FLOAT_EQ(drop->speed, kPickupStartSpeed);
    world->RunSeconds(2.9f);
    EXPECT_FALSE(drop->collect);
    EXPECT_FLOAT_EQ(drop->speed, kPickupStartSpeed);
    // Back on the ground it was dropped on.
    EXPECT_NEAR(drop->transform().Position().y, at.y, 1e-3f);
    world->RunSeconds(0.15f);
    EXPECT_TRUE(drop->collect);
    const double fixedBefore = engine::Time::fixedTime;
    const float speedBefore = drop->speed;
    world->RunSeconds(0.2f);
    const double steps = (engine::Time::fixedTime - fixedBefore) / engine::Time::fixedDeltaTime;
    if (drop->gameObject->ActiveSelf()) {
        EXPECT_NEAR(drop->speed - speedBefore, kPickupSpeedStep * steps, 1e-3f);
    }
    ASSERT_TRUE(world->RunUntil([&] { return !drop->gameObject->ActiveSelf(); }, 3.0f));
    ASSERT_EQ(collected["CollectCash"].size(), 1u);

    // Shown again once its pool has taken it back: it jumps again, waits again and starts again at
    // the first speed.
    world->RunSeconds(2.0f);
    ItemHomingScript* again = nullptr;
    for (int i = 0; i < 12 && again != drop; ++i) again = Drop("itemCash", at + glm::vec3(0.0f, 0.0f, 0.01f * i));
    ASSERT_EQ(again, drop);
    EXPECT_FALSE(drop->collect);
    EXPECT_FLOAT_EQ(drop->speed, kPickupStartSpeed);
    EXPECT_FLOAT_EQ(drop->rb->velocity.y * kPickupMass, kPickupJumpImpulse);
}

TEST_F(Pickups, ADropIsCollectedWithinFiveHundredthsOfTheHeroAndNotBefore) {
    struct Case {
        glm::vec3 offset;
        bool collectedAtOnce;
    };
    for (const Case& c : {Case{{0.05f, 0.0f, 0.0f}, true}, Case{{0.0f, 0.0f, 0.0f}, true},
                          Case{{0.0f, 0.03f, 0.04f}, true}, Case{{0.0f, 0.0f, 0.06f}, false},
                          // Straight behind the hero, or above it, is not at the hero.
                          Case{{0.0f, 0.0f, 3.0f}, false}, Case{{0.0f, 2.0f, 0.0f}, false}}) {
        SCOPED_TRACE(c.offset.z + c.offset.y * 10.0f);
        ItemHomingScript* drop = Drop("itemCrystal", hero->transform.Position() + c.offset);
        ASSERT_NE(drop, nullptr);
        drop->collect = true;
        drop->MoveItem();
        EXPECT_EQ(!drop->gameObject->ActiveSelf(), c.collectedAtOnce);
        drop->gameObject->SetActive(false);
    }
}

TEST_F(Pickups, CashAndMaterialGrowWithTheCityLevelAndCrystalIsOneOrTwo) {
    struct Case {
        int cityLevel;
        const char* key;
        const char* event;
        int least, most;
    };
    for (const Case c : {Case{0, "itemCash", "CollectCash", 8, 12}, Case{10, "itemCash", "CollectCash", 48, 72},
                         Case{4, "itemCash", "CollectCash", 24, 36}, Case{0, "itemMaterial", "CollectMaterial", 4, 6},
                         Case{10, "itemMaterial", "CollectMaterial", 24, 36},
                         Case{0, "itemCrystal", "CollectCrystal", 1, 2}, Case{10, "itemCrystal", "CollectCrystal", 1, 2},
                         // A level past the table's end counts as its last.
                         Case{14, "itemCash", "CollectCash", 48, 72}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.cityLevel));
        SetCityLevel(c.cityLevel);
        collected.clear();
        for (int i = 0; i < 10; ++i)
            ASSERT_NE(Drop(c.key, hero->transform.Position() + glm::vec3(-2.0f + 0.4f * i, 0.0f, 2.0f)), nullptr);
        world->RunSeconds(5.1f);
        const std::vector<int>& amounts = collected[c.event];
        ASSERT_EQ(amounts.size(), 10u);
        for (int amount : amounts) {
            EXPECT_GE(amount, c.least);
            EXPECT_LE(amount, c.most);
        }
        EXPECT_EQ(collected.size(), 1u);
        if (c.least == 1) {
            EXPECT_NE(std::count(amounts.begin(), amounts.end(), 1), 10);
        }
    }
}
