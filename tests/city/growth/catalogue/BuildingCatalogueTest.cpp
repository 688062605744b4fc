// The building catalogue: loading the shipped table into the tree and the lookups, and the data check of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "core/state/GameManager.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/DataCheckBuildings.h"
#include "engine/core/Log.h"
#include "items/HeroStats.h"
#include "support/TempDirTest.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The position of a name here is the cell index in every row: KEY is 0, category 3, BUILDPOWER 4,
// MATERIAL 5, EFFECT1 6 and ENEMY1 10. The data check cases further down address cells by these
// numbers, so moving a column means changing them too.
const std::vector<std::string> kHeader{"KEY",     "NAME",    "class",   "category", "BUILDPOWER", "MATERIAL",
                                       "EFFECT1", "EFFECT2", "EFFECT3", "DESC",     "ENEMY1",     "ENEMY2"};

// Rows are filed into the lists named here, so a row whose class has no entry is not listed in the
// tree. The parse result is dereferenced without a check, so the literal has to stay valid JSON.
engine::Json CatalogueTemplate() {
    return *engine::Json::Parse(
        R"({"BUILDING":{"infra":{"infra":[]},"resi":{"small":[],"medium":[],"large":[]},)"
        R"("comm":{"small":[],"medium":[],"large":[]},"indu":{"small":[],"medium":[],"large":[]},)"
        R"("special":{"special":[]}}})");
}

// Puts hand-written rows through the same conversion as a loaded table, without reading a file.
// Rows and template must both be in place before the conversion, and the queue comes last because
// it makes its counters from the buildings the controller then holds.
void Load(BuildingCatalogue& controller, BuildQueue& queue, const Rows& rows) {
    controller.buildingListCSV = rows;
    controller.buildingListJSON = CatalogueTemplate();
    controller.BuildingDataCSVToJSON();
    queue.WaitBuildInitialize(controller);
}

}  // namespace

class ShippedCatalogue : public QuietLogTest {};
class CatalogueRows : public QuietLogTest {};

// Loads the real table and compares the views made from it with each other: the records, the tree
// of the construction page, the text dictionaries and the counters of the build queue.
TEST_F(ShippedCatalogue, LoadsIntoTheTreeAndTheLookups) {
    BuildingCatalogue controller;
    BuildQueue queue;
    ASSERT_TRUE(controller.LoadCatalogue());
    queue.WaitBuildInitialize(controller);
    // The test never registers its controller, yet Instance() returns it. Code that goes through
    // Instance(), such as the economy in the starter city test, therefore works on the local
    // catalogue.
    EXPECT_EQ(BuildingCatalogue::Instance(), &controller);
    // Fixed at 65 in all, so adding or dropping a building in the shipped table means changing
    // this sum.
    EXPECT_EQ(controller.Buildings().size(), 1u + 45u + 19u);

    const engine::Json tree = controller.buildingListJSON["BUILDING"];
    // The vectors are compared element by element, so the order of the classes counts as well as
    // their names.
    EXPECT_EQ(tree.Keys(), (std::vector<std::string>{"infra", "resi", "comm", "indu", "special"}));
    EXPECT_EQ(tree["infra"]["infra"][0]["KEY"].AsString(), "w");
    for (const char* classKey : {"resi", "comm", "indu"}) {
        EXPECT_EQ(tree[classKey].Keys(), (std::vector<std::string>{"small", "medium", "large"}));
    }
    // Every building of the table is listed under its class and category, and nothing else is.
    size_t inTree = 0;
    // The total alone would not show that a building sits in the right list. The loop below finds
    // each record under its own class and category; with equal totals and no repeated key, no
    // entry is left over.
    for (const std::string& classKey : tree.Keys())
        for (const std::string& category : tree[classKey].Keys()) inTree += tree[classKey][category].Count();
    EXPECT_EQ(inTree, controller.Buildings().size());
    size_t districtBuildings = 0;
    for (const BuildingListRecord& building : controller.Buildings()) {
        const engine::Json listed = tree[building.classKey][building.category];
        bool found = false;
        for (size_t i = 0; i < listed.Count(); ++i) found |= listed[i]["KEY"].AsString() == building.key;
        EXPECT_TRUE(found) << building.key << " in " << building.classKey << "/" << building.category;
        // The road is skipped before the count, so districtBuildings ends one below the number of
        // records, 64 for the 65 buildings.
        if (building.key == "w") continue;
        ++districtBuildings;
        EXPECT_NE(queue.districtInfoDic.Find(building.key), nullptr) << building.key;
    }
    EXPECT_EQ(tree["resi"]["medium"][0]["KEY"].AsString(), "r2_0");
    EXPECT_EQ(tree["resi"]["medium"][0]["BUILDPOWER"].AsInt(), controller.FindBuilding("r2_0")->buildPower);

    // The entries are text in a fixed order that starts with name, build power and material. The
    // size is asserted first because the lines after it index the vector directly.
    const std::vector<std::string>& scale = controller.buildingScaleDic.at("r2_0");
    ASSERT_EQ(scale.size(), 6u);
    EXPECT_EQ(scale[0], controller.ConvertBuildingKeyToName("r2_0"));
    EXPECT_EQ(scale[1], std::to_string(controller.FindBuilding("r2_0")->buildPower));
    EXPECT_EQ(scale[2], std::to_string(controller.FindBuilding("r2_0")->material));
    EXPECT_EQ(controller.buildingStatDic.at("r2_0").size(), 3u);
    for (const BuildingListRecord& building : controller.Buildings()) {
        EXPECT_EQ(controller.buildingEnemyDic.at(building.key).size(), 2u) << building.key;
    }

    // Every building but the road has a district counter; the road has its own.
    EXPECT_EQ(queue.districtInfoDic.Count(), districtBuildings);
    EXPECT_NE(queue.infraInfoDic.Find("w"), nullptr);
    // The lookup by key returns null for the road even though the road is a known building with a
    // counter of its own. A caller that may get "w" has to handle that.
    EXPECT_EQ(queue.WaitBuildScriptByKey("w"), nullptr);
    EXPECT_EQ(queue.WaitBuildScriptByKey("d2_0")->buildingCount, 0);
}

// Each problem becomes a failure of its own, so one run lists everything wrong in the table
// instead of stopping at the first.
TEST_F(ShippedCatalogue, PassesTheDataCheck) {
    std::vector<std::string> problems;
    CheckBuildingData(problems);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// The first unlocked buildings make a city whose plant and water works cover twenty houses.
TEST_F(ShippedCatalogue, AStarterCityCoversItsElectricityAndWater) {
    BuildingCatalogue controller;
    BuildQueue queue;
    ASSERT_TRUE(controller.LoadCatalogue());
    queue.WaitBuildInitialize(controller);
    // The counts are written straight into the counters in place of construction.
    // BuildingStatApply reads them, so they have to be set before it runs.
    queue.WaitBuildScriptByKey("p1_0")->buildingCount = 1;
    queue.WaitBuildScriptByKey("s1_0")->buildingCount = 1;
    queue.WaitBuildScriptByKey("r1_0")->buildingCount = 20;
    // The hero takes the game by reference and the economy takes both, so the declarations must
    // keep this order; they are then destroyed in reverse, the economy first.
    GameManager game;
    HeroStats hero{game};
    CityEconomy economy{game, hero};
    economy.safetySupply = 1000;
    economy.peaceSupply = 100000;
    economy.BuildingStatApply();  // through the city's building counts and BuildingCatalogue::Instance()
    EXPECT_GE(economy.electricSupply, economy.electricDemand);
    EXPECT_GE(economy.waterSupply, economy.waterDemand);
    EXPECT_GT(economy.cityPopulation, 0);
    EXPECT_GT(economy.totalDailyIncome, 0);
    EXPECT_EQ(economy.dailyIncome, economy.totalDailyIncome);
    EXPECT_EQ(economy.buildPower, economy.totalBuildPower);
}

TEST_F(CatalogueRows, HeaderOnlyGivesAnEmptyCatalogue) {
    BuildingCatalogue controller;
    BuildQueue queue;
    Load(controller, queue, {kHeader});
    EXPECT_TRUE(controller.Buildings().empty());
    EXPECT_EQ(queue.districtInfoDic.Count(), 0u);
    EXPECT_EQ(controller.buildingListJSON["BUILDING"]["resi"]["small"].Count(), 0u);
    EXPECT_FALSE(controller.CheckKeyExistInBuilidngList("r1_0"));
}

// An empty number cell is a legal zero, and looking up an unknown key gives an empty name instead
// of failing.
TEST_F(CatalogueRows, EmptyNumbersReadAsZeroAndUnknownKeysHaveNoName) {
    BuildingCatalogue controller;
    BuildQueue queue;
    Load(controller, queue,
         {kHeader,
          {"r1_0", "단독주택", "resi", "small", "", "", "population_12", "", "", "집", "experimental", "drone\r"}});
    const BuildingListRecord* house = controller.FindBuilding("r1_0");
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->buildPower, 0);
    EXPECT_EQ(house->material, 0);
    // The text is "0" and not the empty cell, so the dictionary is filled from the parsed number.
    EXPECT_EQ(controller.buildingScaleDic.at("r1_0")[1], "0");
    EXPECT_EQ(controller.buildingEnemyDic.at("r1_0")[1], "drone");  // a CRLF table's last cell
    EXPECT_EQ(controller.ConvertBuildingKeyToName("r1_0"), "단독주택");
    EXPECT_EQ(controller.ConvertBuildingKeyToName("r9_9"), "");
    EXPECT_EQ(controller.ConvertBuildingKeyToName("KEY"), "");  // the header is no building
    EXPECT_EQ(BuildingCatalogue::CSVDataToInt(""), 0);
    EXPECT_EQ(BuildingCatalogue::CSVDataToInt("1200"), 1200);
    // The whole cell has to be a number: "12a" gives 0, not the leading 12.
    EXPECT_EQ(BuildingCatalogue::CSVDataToInt("12a"), 0);
}

TEST_F(CatalogueRows, BrokenRowsAreLoggedWithTheirLineAndTheRestLoads) {
    BuildingCatalogue controller;
    BuildQueue queue;
    Load(controller, queue,
         {kHeader,
          {"r1_0", "단독주택", "resi", "small", "10", "150", "population_12", "", "", "집", "experimental", "drone"},
          {"r1_0", "중복", "resi", "small", "10", "150", "", "", "", "집", "experimental", "drone"},
          {"c1_0", "편의점", "comm", "small", "12", "많이", "cashIncome_20", "", "", "가게", "experimental", "turret"},
          {"i1_0", "공방", "indu"},
          {"x1_0", "이상한 건물", "nowhere", "small", "1", "1", "", "", "", "", "drone", "drone"},
          {"i2_0", "공장", "indu", "medium", "30", "900", "matIncome", "buildPower_x", "POW_0.5", "공장", "poison",
           "slow"}});

    EXPECT_EQ(controller.ConvertBuildingKeyToName("r1_0"), "단독주택");  // the first of a repeated key stays
    EXPECT_TRUE(engine::Log::Contains("3번째 줄"));
    // The material cell holds a word, so it reads as 0 and is logged, but the building itself is
    // kept.
    EXPECT_EQ(controller.FindBuilding("c1_0")->material, 0);
    EXPECT_TRUE(engine::Log::Contains("4번째 줄"));
    // This row ends after its class, so it is dropped entirely and the key stays unknown.
    EXPECT_FALSE(controller.CheckKeyExistInBuilidngList("i1_0"));
    EXPECT_TRUE(engine::Log::Contains("5번째 줄"));
    // A class the template lacks: not on the construction page, but still a known building.
    EXPECT_TRUE(controller.CheckKeyExistInBuilidngList("x1_0"));
    EXPECT_TRUE(engine::Log::Contains("6번째 줄"));
    // Broken effects are left out; the good one stays.
    ASSERT_EQ(controller.EffectsOf("i2_0").size(), 1u);
    // "matIncome" has no underscore and "buildPower_x" no number, so the third effect cell ends up
    // at index 0. The list is packed: an index in it does not tell which EFFECT column the entry
    // came from.
    EXPECT_EQ(controller.EffectsOf("i2_0")[0].statKey, "POW");
    EXPECT_FLOAT_EQ(controller.EffectsOf("i2_0")[0].value, 0.5f);
    EXPECT_TRUE(engine::Log::Contains("7번째 줄"));

    // Two rows carried r1_0, but the tree lists it once, so a repeated key is kept off the
    // construction page as well as out of the lookups.
    EXPECT_EQ(controller.buildingListJSON["BUILDING"]["resi"]["small"].Count(), 1u);
    EXPECT_EQ(controller.buildingListJSON["BUILDING"]["indu"]["medium"][0]["KEY"].AsString(), "i2_0");
}

// Repeats the steps of Load by hand, because Load would install the template. With an empty object
// the tree cannot be filled, which is logged by the template's name, while names and counters
// still come from the rows.
TEST_F(CatalogueRows, AMissingTemplateLeavesTheLookupsWorking) {
    BuildingCatalogue controller;
    BuildQueue queue;
    controller.buildingListCSV = {
        kHeader,
        {"r1_0", "단독주택", "resi", "small", "10", "150", "population_12", "", "", "집", "experimental", "drone"}};
    controller.buildingListJSON = engine::Json::Object();
    controller.BuildingDataCSVToJSON();
    queue.WaitBuildInitialize(controller);
    EXPECT_TRUE(engine::Log::Contains("buildingListJSONFormat"));
    EXPECT_EQ(controller.ConvertBuildingKeyToName("r1_0"), "단독주택");
    EXPECT_NE(queue.WaitBuildScriptByKey("r1_0"), nullptr);
}

TEST(BuildingEffect, ParsesKeyAndNumber) {
    struct Case {
        const char* text;
        bool ok;
        const char* key;
        float value;
    };
    // A valid effect is a key that isn't empty, an underscore and one complete finite number. The
    // refused texts each break one part: no underscore, no number, no key, trailing letters,
    // "nan", and a second underscore.
    for (const Case c : std::vector<Case>{{"population_12", true, "population", 12.0f},
                                          {"HP_0.5", true, "HP", 0.5f},
                                          {"cashIncome_-3", true, "cashIncome", -3.0f},
                                          {"population", false, "", 0.0f},
                                          {"population_", false, "", 0.0f},
                                          {"_12", false, "", 0.0f},
                                          {"water_12x", false, "", 0.0f},
                                          {"water_nan", false, "", 0.0f},
                                          {"water_1_2", false, "", 0.0f}}) {
        const std::optional<BuildingEffect> effect = BuildingCatalogue::ParseEffect(c.text);
        ASSERT_EQ(effect.has_value(), c.ok) << c.text;
        // A refused text has no value to compare, and reading the empty optional below would be
        // undefined.
        if (!effect) continue;
        EXPECT_EQ(effect->statKey, c.key);
        EXPECT_FLOAT_EQ(effect->value, c.value);
    }
}

// The letter gives the class and the digit after it the category, so "c2_3" is comm and medium
// whatever follows the underscore. The letter also decides whether the digit counts: "g2_0" is
// special in spite of its 2, and "x1_0" has no category in spite of its 1. The two answers can
// differ in success, as "r9_0" has a class but no category.
TEST(BuildingKeys, ClassAndCategoryOfAKey) {
    struct Case {
        const char* key;
        const char* classKey;
        const char* category;
    };
    for (const Case c : std::vector<Case>{{"w", "infra", "infra"},
                                          {"r1_0", "resi", "small"},
                                          {"c2_3", "comm", "medium"},
                                          {"i3_4", "indu", "large"},
                                          {"g2_0", "special", "special"},
                                          {"x1_0", "", ""},
                                          {"r9_0", "resi", ""}}) {
        EXPECT_EQ(BuildingCatalogue::ClassKeyOf(c.key), c.classKey) << c.key;
        EXPECT_EQ(BuildingCatalogue::CategoryKeyOf(c.key), c.category) << c.key;
    }
    for (const char* special : {"p", "s", "q", "b", "h", "g", "f", "t", "d"}) {
        EXPECT_TRUE(BuildingCatalogue::IsSpecialBuilding(special));
    }
    // The whole text has to match, so "pp" is refused although "p" is special, and so is the empty
    // text.
    for (const char* other : {"r", "c", "i", "w", "e", "x", "", "pp"}) {
        EXPECT_FALSE(BuildingCatalogue::IsSpecialBuilding(other));
    }
}

// The data check names each kind of fault in a table that is otherwise the shipped one.
TEST_F(CatalogueRows, DataCheckFindsEachKindOfFault) {
    BuildingCatalogue shipped;
    ASSERT_TRUE(shipped.LoadBuildingData());
    const Rows good = shipped.buildingListCSV;
    // The search starts below the header, which leaves 0 free to mean "not found". Both returns
    // must have the same type for the lambda to compile, hence size_t{0} rather than a plain 0.
    const auto rowOf = [&](const std::string& key) {
        for (size_t i = 1; i < good.size(); ++i) {
            if (good[i][0] == key) return i;
        }
        return size_t{0};
    };

    // One cell to overwrite in the row of `key`, and a piece of text that at least one reported
    // problem must contain.
    struct Case {
        const char* what;
        std::string key;
        size_t column;
        std::string cell;
        std::string expected;
    };
    // Renaming i3_4 to i3_3 removes the only row with the key i3_4, so the check has to name the
    // key that is gone, not the one that was written. In the same way the road's row turned into
    // r1_0 leaves the table without its road in front.
    for (const Case& c : std::vector<Case>{{"unknown enemy", "r1_0", 10, "dragon", "dragon"},
                                           {"unknown effect", "r1_0", 6, "luck_5", "luck_5"},
                                           {"broken number", "c1_0", 5, "abc", "MATERIAL"},
                                           {"negative build power", "c1_0", 4, "-5", "BUILDPOWER"},
                                           {"wrong category", "r2_0", 3, "small", "r2_0"},
                                           {"bad key", "r3_4", 0, "r3_9", "r3_9"},
                                           {"missing building", "i3_4", 0, "i3_3", "i3_4 이 없습니다"},
                                           {"road not first", "w", 0, "r1_0", "도로 w"},
                                           {"no electricity", "p1_0", 6, "", "전기"}}) {
        // A fresh copy for each case, so the fault of one case cannot satisfy or hide the next.
        Rows rows = good;
        const size_t row = rowOf(c.key);
        // Without this stop, a key gone from the shipped table would make the case overwrite the
        // header.
        ASSERT_NE(row, 0u) << c.key;
        rows[row][c.column] = c.cell;
        // The electricity fault concerns the table as a whole, so emptying p1_0 is not enough
        // while p2_0 still has its first effect.
        if (std::string(c.what) == "no electricity") rows[rowOf("p2_0")][6] = "";
        std::vector<std::string> problems;
        CheckBuildingRows(rows, shipped.buildingListJSON, problems);
        bool found = false;
        // A match in any problem is enough, because one changed cell can cause several reports:
        // the i3_3 case also leaves two rows with that key.
        for (const std::string& problem : problems) found = found || problem.find(c.expected) != std::string::npos;
        EXPECT_TRUE(found) << c.what;
    }

    std::vector<std::string> problems;
    // With no rows there is not even a header to read; the check must still return and report
    // something.
    CheckBuildingRows({}, engine::Json::Object(), problems);
    EXPECT_FALSE(problems.empty());
}
