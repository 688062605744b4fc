// The hero's stats: the base and battle formulas with their rounding and caps, the saved HP ratio,
// recomputations that start from scratch, the consumables, and the stats of a saved city with its
// buildings and worn equipment as the game's start-up computes them.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "city/growth/BuildQueue.h"
#include "city/ui/InformationViewer.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/StatCalculator.h"
#include "core/save/SaveDataController.h"
#include "core/tables/ItemTypes.h"
#include "engine/ui/Graphic.h"
#include "items/HeroStats.h"
#include "items/ItemCatalogue.h"
#include "support/CityMapFixture.h"

namespace {

using Stats = std::vector<std::pair<std::string, int>>;

engine::Json Player() { return GameManager::Instance()->dataJSON["ID"]; }

// Puts a piece of `key` with `stats` in the hero's `slot` of the player record.
void Wear(const std::string& slot, const std::string& key, const Stats& stats) {
    engine::Json piece = Player()["CHARACTER"]["MainCharacter"]["EQUIP"][slot];
    piece["KEY"] = key;
    piece["RATING"] = 2;
    piece["COUNT"] = 1;
    for (const auto& [stat, value] : stats) piece["STAT"][stat] = value;
}

std::vector<std::pair<std::string, float>> Snapshot(const StringFloatDictionary& stats) {
    return {stats.begin(), stats.end()};
}

class HeroStatCalc : public CityMapTest {
protected:
    void SetUp() override {
        CityMapTest::SetUp();
        StartGame("");
        calc = StatCalculator::Instance();
        hero = HeroStats::Instance();
        ASSERT_NE(calc, nullptr);
        ASSERT_NE(hero, nullptr);
    }

    float Final(const char* key) const { return hero->finalStat.Get(key); }
    // The item-stat table's amount of `key` at rating 1.
    static void SetAmount(const std::string& key, int amount) {
        ItemCatalogue::Instance()->itemStatCodeJSON["ItemStatCode"][key]["rank1min"] = amount;
    }

    StatCalculator* calc = nullptr;
    HeroStats* hero = nullptr;
};

}  // namespace

TEST_F(HeroStatCalc, ANewHeroWithNothingBuiltOrWorn) {
    Player()["HPRATIO"] = 1.0f;
    calc->CalcStatTotal();
    const std::vector<std::pair<std::string, float>> expected{
        {"POW", 1.0f},         {"DEX", 1.0f},           {"CON", 1.0f},
        {"HP", 1.0f},          {"DEF", 1.0f},           {"attack", 6.0f},
        {"health", 60.0f},     {"healthNow", 60.0f},    {"defense", 1.0f},
        {"skillEffect", 0.0f}, {"attackSpeed", 0.85f},  {"moveSpeed", 2.3f},
        {"dashRange", 2.04f},  {"criticalRate", 0.15f}, {"criticalDamage", 0.51f},
        {"dodgeRate", 0.002f}, {"reduceDamage", 0.0f},  {"spGauge", 0.0f}};
    const auto stats = Snapshot(hero->finalStat);
    ASSERT_EQ(stats.size(), expected.size());
    for (size_t i = 0; i < stats.size(); ++i) {
        EXPECT_EQ(stats[i].first, expected[i].first);  // the order is part of the data
        EXPECT_FLOAT_EQ(stats[i].second, expected[i].second) << expected[i].first;
    }
    for (std::string_view key : kBaseStatKeys) EXPECT_FLOAT_EQ(hero->characterStat.Get(key), 1.0f);
    // h = 60, a = round(1.01 x 60) = 61, b = round(6 x (0.15 x 0.51 / 100 + 1)) = 6.
    EXPECT_EQ(hero->heroPower, 366);
}

TEST_F(HeroStatCalc, BaseStatsRoundHalfToEvenAndTheDashStopsAtFour) {
    struct Case {
        float building, equipment;
        float base;
    };
    for (const Case c : {Case{2.5f, 0.0f, 2.0f}, Case{3.5f, 0.0f, 4.0f}, Case{1.2f, 1.3f, 2.0f}, Case{1.0f, 0.5f, 2.0f},
                         Case{4.6f, 0.0f, 5.0f}}) {
        hero->characterStat.Set("POW", c.building);
        hero->calcedStat.Set("POW", c.equipment);
        calc->CalcFinalStat();
        EXPECT_FLOAT_EQ(Final("POW"), c.base) << c.building << " + " << c.equipment;
        EXPECT_FLOAT_EQ(Final("attack"), c.base + 5.0f);
    }
    struct Dash {
        float dex, range;
    };
    for (const Dash c : {Dash{1.0f, 2.04f}, Dash{25.0f, 3.0f}, Dash{49.0f, 3.96f}, Dash{50.0f, 4.0f}, Dash{51.0f, 4.0f},
                         Dash{300.0f, 4.0f}}) {
        hero->characterStat.Set("DEX", c.dex);
        hero->calcedStat.Set("DEX", 0.0f);
        calc->CalcFinalStat();
        EXPECT_NEAR(Final("dashRange"), c.range, 1e-5f) << "DEX " << c.dex;
        EXPECT_LE(Final("dashRange"), 4.0f);
    }
}

TEST_F(HeroStatCalc, TheSavedHpRatioSetsTheHealthLeftAndACorruptOneIsHeldToZeroToOne) {
    struct Case {
        float ratio, healthNow;
        int power;  // from the HP left: a = round(1.01 x h), b = 6
        bool logged;
    };
    for (const Case c : {Case{1.0f, 60.0f, 366, false}, Case{0.5f, 30.0f, 180, false}, Case{0.0f, 1.0f, 0, false},
                         Case{0.001f, 1.0f, 0, false}, Case{7.0f, 60.0f, 366, true}, Case{-2.0f, 1.0f, 0, true}}) {
        engine::Log::Clear();
        Player()["HPRATIO"] = c.ratio;
        calc->CalcStatTotal();
        EXPECT_FLOAT_EQ(Final("healthNow"), c.healthNow) << c.ratio;
        EXPECT_LE(Final("healthNow"), Final("health"));
        EXPECT_EQ(hero->heroPower, c.power) << c.ratio;
        EXPECT_EQ(engine::Log::Contains("저장된 HP 비율"), c.logged) << c.ratio;
    }
}

// Recomputing twice, or recomputing the final stats on their own, never adds the equipment again:
// the damage reduction, the skill effect and the SP gain count once.
TEST_F(HeroStatCalc, RecomputingStartsFromScratchSoNothingCreepsUp) {
    Player()["HPRATIO"] = 0.5f;
    Wear("clothesUp", "powerSuitUp", {{"DEF", 2}, {"reduceDamage", 3}});
    Wear("glove", "powerSuitGlove", {{"POW", 4}, {"criticalDamage", 10}});
    Wear("accesary1", "muffler", {{"CONRatio", 50}, {"reduceDamage", 1}});
    calc->CalcStatTotal();
    EXPECT_FLOAT_EQ(Final("reduceDamage"), 4.0f);
    EXPECT_FLOAT_EQ(Final("DEF"), 3.0f);
    EXPECT_FLOAT_EQ(Final("POW"), 5.0f);
    EXPECT_FLOAT_EQ(Final("CON"), 2.0f);  // half of 1 rounds to 0, raised to the least 1
    EXPECT_FLOAT_EQ(Final("healthNow"), 30.0f);
    const auto once = Snapshot(hero->finalStat);
    const int power = hero->heroPower;

    calc->CalcStatTotal();
    EXPECT_EQ(Snapshot(hero->finalStat), once);
    calc->CalcFinalStat();
    EXPECT_EQ(Snapshot(hero->finalStat), once);
    calc->CalcBattleStat("final");
    EXPECT_EQ(Snapshot(hero->finalStat), once);
    EXPECT_EQ(hero->heroPower, power);

    // Equipment values on the keys no formula sets are added once per run, not once more per run.
    hero->calcedStat.Set("skillEffect", 2.0f);
    hero->calcedStat.Set("spGauge", 5.0f);
    for (int run = 0; run < 3; ++run) {
        calc->CalcFinalStat();
        EXPECT_FLOAT_EQ(Final("skillEffect"), 2.0f);
        EXPECT_FLOAT_EQ(Final("spGauge"), 5.0f);
        EXPECT_FLOAT_EQ(Final("reduceDamage"), 4.0f);
    }

    // Dictionaries that lost their keys are set up again in their order.
    hero->finalStat.Clear();
    hero->calcedStat.Clear();
    calc->CalcStatTotal();
    EXPECT_EQ(Snapshot(hero->finalStat), once);
}

TEST_F(HeroStatCalc, AnUnknownCalculationIsLoggedAndChangesNothing) {
    calc->CalcStatTotal();
    const auto before = Snapshot(hero->finalStat);
    calc->CalcBattleStat("battle");
    EXPECT_TRUE(engine::Log::Contains("StatDictionary 설정 오류!!"));
    EXPECT_EQ(Snapshot(hero->finalStat), before);
}

// Each consumable on a new hero at half HP (attack 6, defense 1, health 60, 30 left, attack speed 0.85).
TEST_F(HeroStatCalc, BoostersChangeTheFinalStatsUntilTheNextRecomputation) {
    struct Case {
        const char* key;
        int amount;
        std::vector<std::pair<std::string, float>> expected;
    };
    const std::vector<Case> cases{
        {"atkBooster", 20, {{"attack", 26.0f}}},
        {"defBooster", 30, {{"defense", 31.0f}}},
        {"spBooster", 45, {{"spGauge", 45.0f}}},
        {"hpBooster", 25, {{"health", 75.0f}, {"healthNow", 38.0f}}},  // +15 and +7.5 rounded to even
        {"hpBooster", 0, {{"health", 60.0f}, {"healthNow", 30.0f}}},
        {"atkSpdBooster", 10, {{"attackSpeed", 0.85f}}},  // 0.085 rounds to 0
        {"atkSpdBooster", 60, {{"attackSpeed", -0.15f}}},
    };
    Player()["HPRATIO"] = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.amount));
        calc->CalcStatTotal();
        const auto fresh = Snapshot(hero->finalStat);
        SetAmount(c.key, c.amount);
        calc->ItemStatApply(c.key, 1);
        for (const auto& [key, value] : c.expected) EXPECT_NEAR(hero->finalStat.Get(key), value, 1e-5f) << key;
        calc->CalcFinalStat();
        EXPECT_EQ(Snapshot(hero->finalStat), fresh);  // gone again, nothing left behind
    }
}

TEST_F(HeroStatCalc, BattleBoostersRaiseTheBattleFlagsAndUnknownKeysAreLogged) {
    MainBattleManager* battle = MainBattleManager::Instance();
    calc->CalcStatTotal();
    const auto fresh = Snapshot(hero->finalStat);
    for (const char* key : {"villainStop", "villainBoost", "crystalRadar", "cashRadar", "materialRadar"})
        calc->ItemStatApply(key, 2);
    EXPECT_TRUE(battle->villainGaugeStop);
    EXPECT_TRUE(battle->villainGaugeBoost);
    EXPECT_TRUE(battle->crystalRadar);
    EXPECT_TRUE(battle->cashRadar);
    EXPECT_TRUE(battle->materialRadar);
    calc->ItemStatApply("megaBooster", 1);
    EXPECT_TRUE(engine::Log::Contains("megaBooster 에 해당하는 itemStat이 없음!"));
    // A rating the table has no column for reads 0.
    calc->ItemStatApply("atkBooster", 9);
    EXPECT_EQ(Snapshot(hero->finalStat), fresh);
}

TEST_F(HeroStatCalc, HealingNeverPassesFullHealthAndTheSavedRatioFollowsExactly) {
    Player()["HPRATIO"] = 0.5f;
    calc->CalcStatTotal();
    SetAmount("restoreHp", 25);
    calc->ItemStatApply("restoreHp", 1);
    EXPECT_FLOAT_EQ(Final("healthNow"), 45.0f);
    EXPECT_FLOAT_EQ(Player()["HPRATIO"].AsFloat(), 45.0f / 60.0f);
    // The healing stays when the pages recompute the final stats.
    calc->CalcFinalStat();
    EXPECT_FLOAT_EQ(Final("healthNow"), 45.0f);

    SetAmount("restoreHp", 100);
    calc->ItemStatApply("restoreHp", 1);
    calc->ItemStatApply("restoreHp", 1);
    EXPECT_FLOAT_EQ(Final("healthNow"), 60.0f);
    EXPECT_FLOAT_EQ(Player()["HPRATIO"].AsFloat(), 1.0f);

    // A hero without health heals to 0 of 0, and the save keeps a ratio of 0, not 0 / 0.
    hero->finalStat.Set("health", 0.0f);
    calc->ItemStatApply("restoreHp", 1);
    EXPECT_FLOAT_EQ(Final("healthNow"), 0.0f);
    const float ratio = Player()["HPRATIO"].AsFloat();
    EXPECT_TRUE(std::isfinite(ratio));
    EXPECT_FLOAT_EQ(ratio, 0.0f);
    EXPECT_EQ(SaveDataController::SaveDocumentText().find("nan"), std::string::npos);
}

// A saved city of five bookshops (DEX 0.2 each) and three hanok houses (HP 0.2 each) and a hero
// in equipment: the game's own start-up in the city scene folds both into the final stats, the HUD
// shows the HP, and the later recomputations (a finished construction, the information page) agree.
TEST_F(HeroStatCalc, TheCitysBuildingsAndTheWornEquipmentFeedTheFinalStatsAtStartUp) {
    std::vector<PlacedTile> placed;
    for (int x = 18; x <= 27; ++x) placed.push_back({x, 15, "w0101"});
    for (int x = 18; x <= 22; ++x) placed.push_back({x, 14, "c1_4"});
    for (int x = 23; x <= 25; ++x) placed.push_back({x, 14, "r1_4"});
    GameManager::Instance()->mapDataJSON.Rebind(MakeMap(30, 50, placed).Clone());
    Player()["HPRATIO"] = 0.5f;
    Wear("glove", "redHeroGlove", {{"POW", 3}, {"criticalRate", 5}});
    Wear("clothesUp", "redHeroUp", {{"HPRatio", 10}, {"attack", 4}});
    Wear("shoes", "redHeroShoes", {{"reduceDamage", 3}});
    Wear("normal", "heroCharge", {{"POW", 50}});  // a skill slot: never applied
    const std::string save = SaveDataController::SaveDocumentText();

    ReopenCity(save, 0.3f);
    hero = HeroStats::Instance();
    calc = StatCalculator::Instance();
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(BuildQueue::Instance()->CountAllBuildings(), 8);

    EXPECT_NEAR(hero->characterStat.Get("DEX"), 2.0f, 1e-5f);
    EXPECT_NEAR(hero->characterStat.Get("HP"), 1.6f, 1e-5f);
    EXPECT_FLOAT_EQ(hero->calcedStat.Get("POW"), 3.0f);
    EXPECT_FLOAT_EQ(hero->calcedStat.Get("HP"), 1.0f);  // 10 % of 1.6 rounds to 0, raised to 1
    const std::vector<std::pair<std::string, float>> expected{
        {"POW", 4.0f},          {"DEX", 2.0f},          {"HP", 3.0f},         {"attack", 9.0f},
        {"health", 80.0f},      {"healthNow", 40.0f},   {"dashRange", 2.08f}, {"dodgeRate", 0.004f},
        {"reduceDamage", 3.0f}, {"criticalRate", 0.15f}};
    for (const auto& [key, value] : expected) EXPECT_NEAR(hero->finalStat.Get(key), value, 1e-5f) << key;
    EXPECT_EQ(LocalMapUIViewController::Instance()->textHp->GetText(), "40 / 80");

    const auto atStart = Snapshot(hero->finalStat);
    calc->CalcStatTotal();  // what a finished construction runs
    EXPECT_EQ(Snapshot(hero->finalStat), atStart);
    LocalMapUIViewController::Instance()->TouchBtnInformation();  // the page recomputes the final stats
    EXPECT_EQ(Snapshot(hero->finalStat), atStart);
}
