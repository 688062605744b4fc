// The city economy's formulas: fixed needs, effects, the supply factor, incomes, satisfaction and map limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/tables/BuildingCatalogue.h"
#include "items/HeroStats.h"

namespace {

// A small catalogue: three district buildings, a plant and a water works, and the road.
std::vector<std::vector<std::string>> SmallCatalogueRows() {
    // The first row holds the column names, and the EFFECT cells join a stat and its value per
    // building with an underscore: population_12 on three villas asks for 36 places before
    // research. An empty cell gives no effect. The sums expected further down are worked out from
    // these rows, so a changed value here moves them too.
    return {
        {"KEY", "NAME", "class", "category", "BUILDPOWER", "MATERIAL", "EFFECT1", "EFFECT2", "EFFECT3", "DESC",
         "ENEMY1", "ENEMY2"},
        {"w", "도로", "infra", "infra", "1", "10", "", "", "", "도로", "experimental", "drone"},
        {"r2_0", "빌라", "resi", "medium", "25", "800", "population_12", "cashIncome_15", "HP_0.5", "빌라",
         "experimental", "drone"},
        {"c1_0", "편의점", "comm", "small", "12", "200", "cashIncome_20", "", "", "편의점", "experimental", "turret"},
        {"i1_0", "공방", "indu", "small", "12", "180", "matIncome_15", "buildPower_4", "POW_0.1", "공방", "drone",
         "tankerNormal"},
        {"p1_0", "소형 발전소", "special", "special", "20", "400", "electric_200", "", "", "발전소", "laser", "fire"},
        {"s1_0", "소형 정수장", "special", "special", "20", "400", "water_250", "safety_2", "", "정수장", "slow",
         "poison"},
    };
}

// The raw strings join into one JSON text with an empty list for each class and category. It must
// have a place for every class and category pair used in the rows above, such as resi with medium
// or special with special.
engine::Json CatalogueTemplate() {
    return *engine::Json::Parse(
        R"({"BUILDING":{"infra":{"infra":[]},"resi":{"small":[],"medium":[],"large":[]},)"
        R"("comm":{"small":[],"medium":[],"large":[]},"indu":{"small":[],"medium":[],"large":[]},)"
        R"("special":{"special":[]}}})");
}

// The order matters: the rows and the empty template go in first, the conversion then fills the
// catalogue from both, and the queue is set up last because it reads the finished catalogue. Both
// objects belong to the test, which goes on to set building counts through the queue.
void LoadSmallCatalogue(BuildingCatalogue& controller, BuildQueue& queue) {
    controller.buildingListCSV = SmallCatalogueRows();
    controller.buildingListJSON = CatalogueTemplate();
    controller.BuildingDataCSVToJSON();
    queue.WaitBuildInitialize(controller);
}

// A map tree of the given tile keys (rows of cells), each record with its peace.
engine::Json MapTree(const std::vector<std::vector<std::pair<std::string, int>>>& cells) {
    // Rows and columns become decimal string keys, so the second cell of the first row is found
    // under "0" and then "1". With no cells the result is an empty object.
    engine::Json map = engine::Json::Object();
    for (size_t y = 0; y < cells.size(); ++y) {
        for (size_t x = 0; x < cells[y].size(); ++x) {
            // The record is a local variable, yet what is written to it has to show up in the map.
            // This relies on a Json value sharing its node with the tree it was taken from.
            engine::Json record = map[std::to_string(y)][std::to_string(x)];
            record["tileType"] = cells[y][x].first;
            record["peace"] = cells[y][x].second;
        }
    }
    return map;
}

// A tile grid as the city scene would show it: keys and live satisfactions.
class FakeTiles : public CityTileView {
public:
    // Filled directly by the test, row by row. The rows must be equally long, because the width is
    // read from the first one.
    std::vector<std::vector<CityTileInfo>> cells;
    int Rows() const override { return static_cast<int>(cells.size()); }
    // A grid without rows has no first row to measure, so it reports zero columns.
    int Columns() const override { return cells.empty() ? 0 : static_cast<int>(cells[0].size()); }
    CityTileInfo TileAt(int row, int column) const override {
        // There is no range check here: row and column must lie within Rows() and Columns().
        return cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
};

}  // namespace

// The conversions that the economy's figures rest on. Ties go to the even neighbour, so 2.5 gives
// 2 but 3.5 gives 4, while the ceiling of -2.5 goes up to -2. NaN becomes 0 and a value too large
// for an int stops at INT32_MAX.
TEST(GameMath, RoundingAndRatios) {
    struct Case {
        float value;
        int rounded;
        int ceiling;
    };
    for (const Case c : std::vector<Case>{{2.5f, 2, 3},
                                          {3.5f, 4, 4},
                                          {-2.5f, -2, -2},
                                          {0.5f, 0, 1},
                                          {1.49f, 1, 2},
                                          {7.0f, 7, 7},
                                          {NAN, 0, 0},
                                          {1e20f, INT32_MAX, INT32_MAX}}) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
        EXPECT_EQ(CeilToInt(c.value), c.ceiling) << c.value;
    }
    // A zero demand must not divide. Nothing supplied for nothing needed counts as 0, a positive
    // supply without demand as fully covered, and a negative one as 0.
    EXPECT_EQ(IntRatio(0, 0), 0.0f);
    EXPECT_EQ(IntRatio(5, 0), 1.0f);
    EXPECT_EQ(IntRatio(-5, 0), 0.0f);
    // The division is done in floating point; an integer division would give 0 here.
    EXPECT_FLOAT_EQ(IntRatio(1, 3), 1.0f / 3.0f);
}

// Supply factor of the city economy, for the cases that matter.
TEST(CityEconomy, SupplyFactor) {
    struct Case {
        float electric, water, safety, peace, factor;
    };
    // The expected factors fit 0.2 + 0.8 x electricity x water x the mean of (safety + 0.2) and
    // (peace + 0.2), with every term held to 0..1. For the fifth case that is 0.2 + 0.8 x 0.5 x
    // (0.5 + 1.0) / 2 = 0.5. A negative or NaN ratio counts as 0, which leaves the floor of 0.2.
    for (const Case c :
         std::vector<Case>{{0.0f, 1.0f, 1.0f, 1.0f, 0.2f},  // no electricity
                           {1.0f, 0.0f, 1.0f, 1.0f, 0.2f},  // no water
                           {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},  // every need met
                           {2.0f, 3.0f, 0.8f, 0.8f, 1.0f},  // over-supply and the +0.2 terms saturate
                           {0.5f, 1.0f, 0.3f, 0.8f, 0.5f},
                           {1.0f, 1.0f, 0.0f, 0.0f, 0.36f},  // no safety, no peace: only the two +0.2 terms
                           {-1.0f, 1.0f, 1.0f, 1.0f, 0.2f},
                           {NAN, 1.0f, 1.0f, 1.0f, 0.2f}}) {
        EXPECT_FLOAT_EQ(SupplyFactor(c.electric, c.water, c.safety, c.peace), c.factor)
            << c.electric << " " << c.water << " " << c.safety << " " << c.peace;
    }
}

// Paid incomes and build power: ceiling of factor x total in single precision.
TEST(CityEconomy, IncomesFollowTheSupplyFactor) {
    struct Case {
        const char* what;
        int electricSupply, electricDemand, waterSupply, waterDemand, safetySupply, safetyDemand, peaceSupply,
            peaceDemand;
        // The expected payouts. At half electricity the ratios 0.5, 1, 0.3 and 0.8 give a factor
        // of 0.5, so 500.5 gold is paid as 501, 166.5 material as 167, 3.5 crystal as 4 and 50.5
        // build power as 51.
        int income, mat, crystal, power;
    };
    // Totals: gold 1001, material 333, crystal 7, build power 101.
    for (const Case c :
         std::vector<Case>{{"no electricity", 0, 100, 100, 100, 100, 100, 100, 100, 201, 67, 2, 21},
                           {"every need met", 100, 100, 100, 100, 100, 100, 100, 100, 1001, 333, 7, 101},
                           {"half electricity", 50, 100, 100, 100, 30, 100, 80, 100, 501, 167, 4, 51},
                           {"an empty city: every ratio 0 / 0", 0, 0, 0, 0, 0, 0, 0, 0, 201, 67, 2, 21},
                           {"supply without demand is covered", 10, 0, 10, 0, 10, 0, 10, 0, 1001, 333, 7, 101}}) {
        // New objects for every case, so that no total or supply carries over from the one before.
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        economy.totalDailyIncome = 1001;
        economy.totalDailyMatIncome = 333;
        economy.totalDailyCryIncome = 7;
        economy.totalBuildPower = 101;
        economy.electricSupply = c.electricSupply;
        economy.electricDemand = c.electricDemand;
        economy.waterSupply = c.waterSupply;
        economy.waterDemand = c.waterDemand;
        economy.safetySupply = c.safetySupply;
        economy.safetyDemand = c.safetyDemand;
        economy.peaceSupply = c.peaceSupply;
        economy.peaceDemand = c.peaceDemand;
        // Turns the totals and the four supply and demand pairs into the paid figures, so all of
        // them have to be set before this call.
        economy.ReCalculateNetValue();
        EXPECT_EQ(economy.dailyIncome, c.income) << c.what;
        EXPECT_EQ(economy.dailyMatIncome, c.mat) << c.what;
        EXPECT_EQ(economy.dailyCrystalIncome, c.crystal) << c.what;
        EXPECT_EQ(economy.buildPower, c.power) << c.what;
    }
}

// The odd populations show the tie rule: 3 gives 1.5 and rounds to 2, 5 gives 2.5 and also rounds
// to 2, 7 gives 3.5 and rounds to 4. A single inhabitant gives 0.5 and asks for no job.
TEST(CityEconomy, JobDemandIsHalfThePopulationRoundedToEven) {
    struct Case {
        int population, jobs;
    };
    for (const Case c : std::vector<Case>{{0, 0}, {1, 0}, {3, 2}, {5, 2}, {7, 4}, {100, 50}}) {
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        economy.currentCityPopulation = c.population;
        economy.ReCalculateNetValue();
        EXPECT_EQ(economy.jobDemand, c.jobs) << c.population;
        // An impossible value wipes the first result, so the next check passes only if ReCalcSatis
        // works the demand out again by itself.
        economy.jobDemand = -1;
        economy.ReCalcSatis();
        EXPECT_EQ(economy.jobDemand, c.jobs) << c.population;
    }
}

// Needs are fixed per building and multiplied by the count: one r2 takes 20 electricity, 45 water,
// 100 peace and 10 safety, so three take 60, 135, 300 and 30. The part after the underscore does
// not have to be 0. A key without a size digit, such as rx_0, and the road w need nothing.
TEST(CityEconomy, FixedNeedsByClassAndSize) {
    struct Case {
        const char* key;
        int count;
        int jobs, electric, water, peace, safety;
    };
    for (const Case c : std::vector<Case>{{"r2_0", 3, 0, 60, 135, 300, 30},
                                          {"r1_4", 1, 0, 5, 10, 100, 3},
                                          {"c3_1", 2, 320, 700, 300, 200, 100},
                                          {"i2_0", 1, 22, 65, 65, 100, 10},
                                          {"p1_0", 1, 20, 20, 20, 100, 10},
                                          {"q3_0", 1, 500, 500, 500, 100, 50},
                                          {"rx_0", 4, 0, 0, 0, 0, 0},
                                          {"w", 9, 0, 0, 0, 0, 0}}) {
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        economy.CalculateSupplyDemand(c.key, c.count, false);
        EXPECT_EQ(economy.jobSupply, c.jobs) << c.key;
        EXPECT_EQ(economy.electricDemand, c.electric) << c.key;
        EXPECT_EQ(economy.waterDemand, c.water) << c.key;
        EXPECT_EQ(economy.peaceDemand, c.peace) << c.key;
        EXPECT_EQ(economy.safetyDemand, c.safety) << c.key;
        // With the last argument true the same needs are taken off again, so the same key and
        // count bring the figures back to zero.
        economy.CalculateSupplyDemand(c.key, c.count, true);
        EXPECT_EQ(economy.jobSupply + economy.electricDemand + economy.waterDemand + economy.peaceDemand +
                      economy.safetyDemand,
                  0)
            << c.key;
    }
}

// The product of value and count is rounded once, not the value of a single building: 3 x 2.5 =
// 7.5 gives 8, where rounding first would give 3 x 2 = 6.
TEST(CityEconomy, EffectsRoundHalvesToEven) {
    struct Case {
        const char* stat;
        float value;
        int count;
        // A pointer to the member to check, so that one table can cover effects that land in
        // different fields. For the stats that must change no population it points at
        // cityPopulation and expects 0.
        int CityEconomy::*figure;
        int expected;
    };
    for (const Case c : std::vector<Case>{{"cashIncome", 2.5f, 1, &CityEconomy::totalDailyIncome, 2},
                                          {"cashIncome", 2.5f, 3, &CityEconomy::totalDailyIncome, 8},
                                          {"matIncome", 0.5f, 5, &CityEconomy::totalDailyMatIncome, 2},
                                          {"crystalIncome", 0.5f, 7, &CityEconomy::totalDailyCryIncome, 4},
                                          {"buildPower", 4.0f, 3, &CityEconomy::totalBuildPower, 12},
                                          {"research", 50.0f, 2, &CityEconomy::dailyRPIncome, 100},
                                          {"electric", 200.0f, 2, &CityEconomy::electricSupply, 400},
                                          {"water", 250.0f, 1, &CityEconomy::waterSupply, 250},
                                          {"safety", 1.5f, 1, &CityEconomy::safetyFromBuilding, 2},
                                          {"population", 12.0f, 3, &CityEconomy::cityPopulation, 36},
                                          {"hospital", 1.0f, 3, &CityEconomy::cityPopulation, 0},
                                          {"rSatis", 10.0f, 3, &CityEconomy::cityPopulation, 0},
                                          {"unknownStat", 10.0f, 3, &CityEconomy::cityPopulation, 0}}) {
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        economy.BuildingStatKeyToStatData(c.stat, c.value, 1, c.count);
        EXPECT_EQ(economy.*c.figure, c.expected) << c.stat << " " << c.value << " x" << c.count;
    }
}

TEST(CityEconomy, PopulationResearchRaisesTheRoomWithACeiling) {
    struct Case {
        int level;
        int count;
        float value;
        int population;
    };
    for (const Case c : std::vector<Case>{{2, 3, 12.0f, 44}, {0, 3, 12.0f, 36}, {1, 1, 12.0f, 14}, {5, 2, 10.0f, 30}}) {
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        // The level is read from the save data during the call below, so it has to be stored
        // first.
        game.dataJSON["ID"]["RESEARCH"]["6"] = c.level;
        economy.BuildingStatKeyToStatData("population", c.value, 2, c.count);
        EXPECT_EQ(economy.cityPopulation, c.population) << "level " << c.level;
    }
}

// Follows a small city through three applications: the first sums, the same again without change,
// and once more after a building type has gone.
TEST(CityEconomy, BuildingStatApplySumsTheCatalogueAndRepeatsExactly) {
    BuildingCatalogue controller;
    BuildQueue queue;
    LoadSmallCatalogue(controller, queue);
    GameManager game;
    HeroStats hero{game};
    CityEconomy economy{game, hero};
    game.dataJSON["ID"]["RESEARCH"]["6"] = 2;
    // The counts are set on the queue's own entries, and the economy reads them back through
    // districtInfoDic when the stats are applied.
    queue.WaitBuildScriptByKey("r2_0")->buildingCount = 3;
    queue.WaitBuildScriptByKey("i1_0")->buildingCount = 2;
    queue.WaitBuildScriptByKey("p1_0")->buildingCount = 1;
    queue.WaitBuildScriptByKey("s1_0")->buildingCount = 1;

    economy.BuildingStatApply(controller, queue.districtInfoDic);
    // Three villas give 3 x 12 = 36, raised by two research levels to 43.2 and rounded up.
    EXPECT_EQ(economy.cityPopulation, 44);
    EXPECT_EQ(economy.totalDailyIncome, 45);
    EXPECT_EQ(economy.totalDailyMatIncome, 30);
    // A base of 100 plus 2 x 4 from the two workshops. The research income of 100 below is a base
    // as well, since no row of the catalogue has a research effect.
    EXPECT_EQ(economy.totalBuildPower, 108);
    EXPECT_EQ(economy.dailyRPIncome, 100);
    EXPECT_EQ(economy.electricSupply, 200);
    EXPECT_EQ(economy.electricDemand, 60 + 24 + 20 + 20);
    EXPECT_EQ(economy.waterDemand, 135 + 24 + 20 + 20);
    // Seven buildings at 100 each, whatever their class or size.
    EXPECT_EQ(economy.peaceDemand, 700);
    EXPECT_EQ(economy.safetyDemand, 30 + 6 + 10 + 10);
    EXPECT_EQ(economy.safetyFromBuilding, 2);
    EXPECT_EQ(economy.jobSupply, 10 + 20 + 20);
    // The hero's base stats start from 1 and take n x v unrounded.
    EXPECT_FLOAT_EQ(hero.characterStat.Get("HP"), 2.5f);
    EXPECT_FLOAT_EQ(hero.characterStat.Get("POW"), 1.2f);
    EXPECT_FLOAT_EQ(hero.characterStat.Get("DEF"), 1.0f);

    // The sums must start over on every application. If they were added to the old ones, the
    // population would reach 88 and the hero's HP 4.0 instead of 2.5.
    const int population = economy.cityPopulation;
    const int safety = economy.safetyFromBuilding;
    const int income = economy.dailyIncome;
    economy.BuildingStatApply(controller, queue.districtInfoDic);
    EXPECT_EQ(economy.cityPopulation, population);
    EXPECT_EQ(economy.safetyFromBuilding, safety);
    EXPECT_EQ(economy.dailyIncome, income);
    EXPECT_FLOAT_EQ(hero.characterStat.Get("HP"), 2.5f);

    // The last residential building goes: only the others' sums remain.
    queue.WaitBuildScriptByKey("r2_0")->buildingCount = 0;
    economy.BuildingStatApply(controller, queue.districtInfoDic);
    // The villas were the only source of population and gold, so both fall to zero, while the
    // workshops' build power stays at 108.
    EXPECT_EQ(economy.cityPopulation, 0);
    EXPECT_EQ(economy.totalDailyIncome, 0);
    EXPECT_EQ(economy.electricDemand, 24 + 20 + 20);
    EXPECT_EQ(economy.peaceDemand, 400);
    EXPECT_EQ(economy.totalBuildPower, 108);
}

TEST(CityEconomy, BuildingStatApplyWithoutElectricityPaysAFifth) {
    BuildingCatalogue controller;
    BuildQueue queue;
    LoadSmallCatalogue(controller, queue);
    GameManager game;
    HeroStats hero{game};
    CityEconomy economy{game, hero};
    queue.WaitBuildScriptByKey("c1_0")->buildingCount = 4;
    queue.WaitBuildScriptByKey("i1_0")->buildingCount = 3;
    // Ample safety and peace keep those two from lowering the factor. No plant or water works is
    // built, so electricity and water are at 0 and the factor stays at its floor of 0.2.
    economy.safetySupply = 1000;
    economy.peaceSupply = 1000;
    // The paid incomes are worked out within this call, so the supplies above must be in place
    // before it.
    economy.BuildingStatApply(controller, queue.districtInfoDic);
    EXPECT_EQ(economy.totalDailyIncome, 80);
    // Single precision matters here: 0.2f lies slightly above 0.2, so the exact product would be
    // just over 16 and its ceiling 17. Rounded to a float it is 16 again. The 9 below depends on
    // the same effect.
    EXPECT_EQ(economy.dailyIncome, 16);    // ceiling(0.2 x 80)
    EXPECT_EQ(economy.dailyMatIncome, 9);  // ceiling(0.2 x 45)
    EXPECT_EQ(economy.buildPower, 23);     // ceiling(0.2 x 112)
}

// Keys starting with e, w or W are no buildings and add nothing, whatever peace they carry. The
// others weigh by the digit after the letter: 1 counts as 1, 2 as 10 and 3 as 50. A rotation
// suffix such as :90 does not change the weight.
TEST(CityEconomy, TileSatisfactionAndPeaceFromTheSavedMap) {
    GameManager game;
    HeroStats hero{game};
    CityEconomy economy{game, hero};
    game.mapDataJSON = MapTree({{{"e0_3", 10}, {"w0101", 5}, {"p2_0", -20}},
                                {{"r1_0", 0}, {"W0000", 0}, {"edestroy", 0}},
                                {{"r3_1:90", 50}, {"c2_0", -50}, {"q1_0", 7}}});
    economy.CalcAllTileSatisAndPeace();
    // Buildings: p2 (10), r1 (1), r3 (50), c2 (10), q1 (1); with no live satisfaction r/c give 50.
    EXPECT_EQ(economy.satisfactionAll, 100 * (10 + 1 + 50 + 10 + 1));
    EXPECT_EQ(economy.satisfactionSum, 100 * 10 + 50 * 1 + 50 * 50 + 50 * 10 + 100 * 1);
    // Peace is not weighted by size: every building adds its own peace plus 50, here 237 in total.
    EXPECT_EQ(economy.peaceSupply, (-20 + 50) + (0 + 50) + (50 + 50) + (-50 + 50) + (7 + 50));
    EXPECT_EQ(economy.satisfactionFinal, economy.satisfactionSum);
    // The share of satisfaction reached, scaled by 0.015: 4150 of 7200 gives a growth rate of
    // about 0.0086.
    EXPECT_FLOAT_EQ(economy.populGrowthRate,
                    static_cast<float>(economy.satisfactionSum) / static_cast<float>(economy.satisfactionAll) * 0.015f);

    // The same tree wrapped as the whole save part reads the same.
    GameManager wrapped;
    CityEconomy wrappedEconomy{wrapped, hero};
    // Here the rows sit one level deeper, under the key "map", and the reader has to accept both
    // layouts.
    wrapped.mapDataJSON["map"] = game.mapDataJSON;
    wrappedEconomy.CalcAllTileSatisAndPeace();
    EXPECT_EQ(wrappedEconomy.satisfactionSum, economy.satisfactionSum);
    EXPECT_EQ(wrappedEconomy.peaceSupply, economy.peaceSupply);
}

TEST(CityEconomy, TileSatisfactionFromTheLiveTiles) {
    GameManager game;
    HeroStats hero{game};
    CityEconomy economy{game, hero};
    game.mapDataJSON = MapTree({{{"r1_0", 4}, {"c1_0", 0}, {"i1_0", 0}, {"t1_0", 0}}});
    // The three numbers after the key are the satisfactions for r, c and i buildings, and the last
    // is the peace. A building starts from 50 and uses the number of its own class: 50 + 70 is cut
    // to 100, 50 - 20 gives 30 and 50 - 80 is raised to 0. The -100s of t1_0 have no effect.
    FakeTiles tiles;
    // The live peace of each building comes from its tile, not from the saved map.
    tiles.cells = {
        {{"r1_0", 70, 0, 0, 4}, {"c1_0", 0, -20, 0, 0}, {"i1_0", 0, 0, -80, 0}, {"t1_0", -100, -100, -100, 0}}};
    // The economy is given a plain pointer, so the tiles must stay alive for as long as it
    // calculates with them.
    economy.cityTiles = &tiles;
    economy.CalcAllTileSatisAndPeace();
    EXPECT_EQ(economy.satisfactionAll, 400);
    EXPECT_EQ(economy.satisfactionSum, 100 + 30 + 0 + 100);  // clamped to 0..100; a special building counts 100
    EXPECT_EQ(economy.peaceSupply, 54 + 50 + 50 + 50);
}

// Covers a map with only non-building tiles, an empty one and a null one. All three leave 0
// satisfaction out of 0, a division that would give NaN if it were carried out.
TEST(CityEconomy, AMapWithoutBuildingsHasNoGrowthAndNoNaN) {
    for (const engine::Json& map :
         {MapTree({{{"e0_1", 0}, {"w0000", 0}}}), engine::Json::Object(), engine::Json::Null()}) {
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        game.mapDataJSON = map;
        // Starts away from zero, so the check below shows that the old rate is replaced and not
        // just left alone.
        economy.populGrowthRate = 5.0f;
        economy.CalcAllTileSatisAndPeace();
        EXPECT_EQ(economy.satisfactionAll, 0);
        EXPECT_EQ(economy.peaceSupply, 0);
        EXPECT_EQ(economy.populGrowthRate, 0.0f);
        EXPECT_FALSE(std::isnan(economy.populGrowthRate));
    }
}

TEST(CityEconomy, AddPeaceSupplyStaysWithinDemand) {
    struct Case {
        int start, demand, change, result;
    };
    // The result is held between 0 and the demand: 90 + 30 = 120 stops at 100, and 10 - 30 stops
    // at 0. With no demand both bounds are 0, so even the 10 already there is lost.
    for (const Case c : std::vector<Case>{{50, 100, 30, 80}, {90, 100, 30, 100}, {10, 100, -30, 0}, {10, 0, 5, 0}}) {
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        economy.peaceSupply = c.start;
        economy.peaceDemand = c.demand;
        economy.AddPeaceSupply(c.change);
        EXPECT_EQ(economy.peaceSupply, c.result);
    }
}

TEST(CityEconomy, MapLimitsFollowTheCityLevel) {
    struct Case {
        int level;
        float a, maxX, minX, maxZ, minZ;
    };
    // The expected step a is half the level rounded up: level 3 gives 2 and level 10 gives 5. From
    // the level 0 limits, each step widens the camera range by 2 on both sides in x and by 1 on
    // both sides in z, so level 3 reaches 5.9 + 4 = 9.9 and -10.5 - 2 = -12.5.
    for (const Case c : std::vector<Case>{{3, 2.0f, 9.9f, -3.6f, -3.0f, -12.5f},
                                          {0, 0.0f, 5.9f, 0.4f, -5.0f, -10.5f},
                                          {1, 1.0f, 7.9f, -1.6f, -4.0f, -11.5f},
                                          {10, 5.0f, 15.9f, -9.6f, 0.0f, -15.5f}}) {
        GameManager game;
        HeroStats hero{game};
        CityEconomy economy{game, hero};
        game.dataJSON["ID"]["CITY_LEVEL"] = c.level;
        economy.CalcMapLimitAffi();
        EXPECT_FLOAT_EQ(economy.mapZLimitAffi, c.a) << c.level;
        EXPECT_FLOAT_EQ(economy.mapXLimitAffi, 2.0f * c.a) << c.level;
        EXPECT_FLOAT_EQ(economy.maxCameraX, c.maxX) << c.level;
        EXPECT_FLOAT_EQ(economy.minCameraX, c.minX) << c.level;
        EXPECT_FLOAT_EQ(economy.maxCameraZ, c.maxZ) << c.level;
        EXPECT_FLOAT_EQ(economy.minCameraZ, c.minZ) << c.level;
    }
}
