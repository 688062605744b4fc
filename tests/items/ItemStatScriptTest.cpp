// The equipment layer of the hero's stats: worn pieces' rolled stats applied by stat key.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/state/GameManager.h"
#include "core/tables/ItemTypes.h"
#include "engine/core/Log.h"
#include "items/HeroStats.h"
#include "items/ItemStatScript.h"
#include "support/TempDirTest.h"

namespace {

using Stats = std::vector<std::pair<std::string, int>>;

// A hero of a game state outside the scene, with the base stats the buildings would give.
class EquipmentStats : public QuietLogTest {
protected:
    void SetUp() override {
        QuietLogTest::SetUp();
        hero.CopyStatKey();
        for (std::string_view key : kBaseStatKeys) hero.characterStat.Set(key, 1.0f);
    }

    // Puts a piece with `stats` in `slot`.
    void Wear(const std::string& slot, const Stats& stats) {
        engine::Json piece = hero.EquipNode()[slot];
        piece["KEY"] = "goggle";
        piece["RATING"] = 3;
        for (const auto& [key, value] : stats) piece["STAT"][key] = value;
    }

    GameManager game;
    HeroStats hero{game};
    ItemStatScript items{game, hero};
};

}  // namespace

TEST_F(EquipmentStats, NothingWornLeavesEveryEquipmentStatAtZero) {
    hero.calcedStat.Set("POW", 9.0f);  // what an earlier pass left
    items.CalcItemStat();
    ASSERT_EQ(hero.calcedStat.Count(), 18);
    size_t i = 0;
    for (const auto& [key, value] : hero.calcedStat) {
        EXPECT_EQ(key, kStatKeys[i++]);  // keys and their order stay
        EXPECT_FLOAT_EQ(value, 0.0f) << key;
    }
}

// Every stat the tables may put on a piece of equipment has its operation, so wearing one never logs.
TEST_F(EquipmentStats, EveryEquipmentStatTheTablesMayNameHasItsOperation) {
    for (std::string_view key : kEquipmentStatKeys) EXPECT_TRUE(items.CallStatOperation(key, 1)) << key;
    EXPECT_FALSE(engine::Log::Contains("메소드가 없음"));
}

// Each case: the hero's base stats, what is worn, and what the equipment layer then holds.
TEST_F(EquipmentStats, StatOperationsByKey) {
    struct Case {
        const char* what;
        float baseHp;
        std::vector<std::pair<std::string, Stats>> worn;
        std::vector<std::pair<std::string, float>> expected;
    };
    const std::vector<Case> cases{
        {"POW on two items adds both", 1.0f, {{"clothesUp", {{"POW", 3}}}, {"glove", {{"POW", 3}}}}, {{"POW", 6.0f}}},
        {"HPRatio 10 on HP 4: 0.4 rounds to 0, raised to the least 1",
         4.0f,
         {{"clothesDown", {{"HPRatio", 10}}}},
         {{"HP", 1.0f}}},
        {"HPRatio 25 on HP 4: exactly 1", 4.0f, {{"clothesDown", {{"HPRatio", 25}}}}, {{"HP", 1.0f}}},
        {"HPRatio 35 on HP 4: 1.4 rounds to 1", 4.0f, {{"clothesDown", {{"HPRatio", 35}}}}, {{"HP", 1.0f}}},
        {"HPRatio 10 on HP 25: 2.5 rounds to even", 25.0f, {{"clothesDown", {{"HPRatio", 10}}}}, {{"HP", 2.0f}}},
        {"HPRatio 30 on HP 25: 7.5 rounds to even", 25.0f, {{"clothesDown", {{"HPRatio", 30}}}}, {{"HP", 8.0f}}},
        {"absolute base stats and reduceDamage, each on its own key",
         1.0f,
         {{"clothesUp", {{"DEX", 2}, {"CON", 4}}}, {"shoes", {{"HP", 5}, {"DEF", 7}, {"reduceDamage", 3}}}},
         {{"DEX", 2.0f}, {"CON", 4.0f}, {"HP", 5.0f}, {"DEF", 7.0f}, {"reduceDamage", 3.0f}}},
        {"percentages of stats the base layer holds at 0 add nothing",
         1.0f,
         {{"accesary1", {{"attackSpeed", 10}, {"dashRange", 18}, {"criticalDamage", 60}}}},
         {{"attackSpeed", 0.0f}, {"dashRange", 0.0f}, {"criticalDamage", 0.0f}}},
        {"skill power and healing act elsewhere",
         1.0f,
         {{"accesary2", {{"skillAttack", 120}, {"restoreHp", 50}}}},
         {{"HP", 0.0f}}},
        {"the skill slots are never applied",
         1.0f,
         {{"normal", {{"POW", 5}}}, {"ex", {{"DEF", 5}, {"reduceDamage", 2}}}, {"glove", {{"POW", 1}}}},
         {{"POW", 1.0f}, {"DEF", 0.0f}, {"reduceDamage", 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.dataJSON["ID"]["CHARACTER"]["MainCharacter"]["EQUIP"] = engine::Json::Object();
        hero.characterStat.Set("HP", c.baseHp);
        for (const auto& [slot, stats] : c.worn) Wear(slot, stats);
        items.CalcItemStat();
        float total = 0.0f;
        for (const auto& entry : hero.calcedStat) total += entry.second;
        float expectedTotal = 0.0f;
        for (const auto& [key, value] : c.expected) {
            EXPECT_FLOAT_EQ(hero.calcedStat.Get(key), value) << key;
            expectedTotal += value;
        }
        EXPECT_FLOAT_EQ(total, expectedTotal);  // nothing else moved
    }
}

TEST_F(EquipmentStats, AStatKeyWithoutAnOperationIsLoggedAndThePassGoesOn) {
    // The shipped tables roll sub and extra stats such as "attack" and "spGauge" that no operation
    // takes: each is named in the log, and the stats after it still count.
    Wear("clothesUp", {{"attack", 5}, {"POW", 2}});
    Wear("clothesDown", {{"spGauge", 4}});
    Wear("glove", {{"DEF", 3}});
    items.CalcItemStat();
    EXPECT_TRUE(engine::Log::Contains("attack에 해당하는 메소드가 없음."));
    EXPECT_TRUE(engine::Log::Contains("spGauge에 해당하는 메소드가 없음."));
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("POW"), 2.0f);
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("DEF"), 3.0f);
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("attack"), 0.0f);
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("spGauge"), 0.0f);
}

TEST_F(EquipmentStats, BrokenRecordsAddNothingAndTheNextPassStartsAfresh) {
    engine::Json equip = hero.EquipNode();
    equip["clothesUp"] = engine::Json::Null();     // an empty slot
    equip["clothesDown"]["KEY"] = "semiHeroDown";  // a piece granted without stats
    equip["shoes"]["STAT"] = "POW";                // a "STAT" that is no object
    Wear("glove", {{"POW", 4}, {"HPRatio", 10}});
    items.CalcItemStat();
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("POW"), 4.0f);
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("HP"), 1.0f);
    // A second pass gives the same layer, not twice it.
    items.CalcItemStat();
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("POW"), 4.0f);
    EXPECT_FLOAT_EQ(hero.calcedStat.Get("HP"), 1.0f);
}
