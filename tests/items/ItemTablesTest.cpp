// The item, stat-code and skill tables, the hero's stat keys, the worn set and skills, and hero power.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/resource/Resources.h"
#include "items/HeroStats.h"
#include "items/ItemCatalogue.h"
#include "support/TempDirTest.h"

namespace {

// Builds a worn piece with just a key, a rating and a count. It has no STAT, as the tests using it
// look only at which piece is worn and how high it is rated.
engine::Json Piece(const std::string& key, int rating) {
    engine::Json record = engine::Json::Object();
    record["KEY"] = key;
    record["RATING"] = rating;
    record["COUNT"] = 1;
    return record;
}

// Puts the four clothing pieces on the hero; an empty key leaves the slot null.
void Wear(HeroStats& hero, const std::array<std::pair<std::string, int>, 4>& upDownShoesGlove) {
    // EquipNode hands out a live handle: what is assigned through it is what the hero's later
    // checks read.
    engine::Json equip = hero.EquipNode();
    // Has to stay in the order of the parameter's four pairs, as both are walked with the same
    // index.
    const char* slots[] = {"clothesUp", "clothesDown", "shoes", "glove"};
    for (size_t i = 0; i < 4; ++i) {
        if (upDownShoesGlove[i].first.empty()) equip[slots[i]] = engine::Json::Null();
        else equip[slots[i]] = Piece(upDownShoesGlove[i].first, upDownShoesGlove[i].second);
    }
}

}  // namespace

using ItemTables = QuietLogTest;

TEST_F(ItemTables, ShippedTablesFillTheCatalogueStatCodesAndSkills) {
    ItemCatalogue catalogue;
    // Stops the test on failure, because the at() calls below would throw on missing keys.
    ASSERT_TRUE(catalogue.LoadItemTables());

    const ItemData& potion = catalogue.allItem.at("restoreHPLarge");
    EXPECT_EQ(potion.itemType, "restore");
    EXPECT_EQ(potion.mainStat, "restoreHp");
    // The catalogue keeps the rating as text, unlike the RATING of an inventory record, which is a
    // number.
    EXPECT_EQ(potion.itemRating, "3");
    EXPECT_TRUE(potion.itemIcon.empty());
    // The raw list has one row more than the catalogue, the heading.
    EXPECT_EQ(catalogue.allItem.size() + 1, catalogue.itemDataList.size());

    // Equipment keys in table order, and nothing else among them.
    ASSERT_FALSE(catalogue.equipItemKeyList.empty());
    EXPECT_EQ(catalogue.equipItemKeyList.front(), "semiHeroUp");
    for (const std::string& key : catalogue.equipItemKeyList)
        EXPECT_TRUE(IsEquipmentType(catalogue.allItem.at(key).itemType)) << key;

    // Stat codes are reached by stat key and then by column name, with the cell already turned
    // into a number.
    EXPECT_EQ(catalogue.itemStatCodeJSON["ItemStatCode"]["restoreHp"]["rank2min"].AsInt(), 50);
    // The format keeps its placeholder; the value is put in when a description is made.
    EXPECT_NE(catalogue.itemStatCodeDic.at("criticalRate").find("{0}"), std::string::npos);
    EXPECT_FALSE(catalogue.itemStatCodeJSON["ItemStatCode"]["POW"].Has("NOTE"));  // the last column is not read

    EXPECT_EQ(catalogue.skillJSON["PASSIVE"]["redHero"]["CATEGORY"].AsString(), "passive");
    EXPECT_FALSE(catalogue.skillJSON["ACTIVE"]["heroCharge"]["LEVEL_5"].AsString().empty());
    // Every skill row lands under the category it names, and nothing else does.
    size_t categorised = 0;
    // Starts at 1 to pass over the heading. In each row cell 1 is the skill key and cell 2 its
    // category.
    for (size_t i = 1; i < catalogue.skillDataList.size(); ++i) {
        const std::vector<std::string>& row = catalogue.skillDataList[i];
        // Whatever is not "active" is looked up under PASSIVE, so a shipped row with a misspelt
        // category fails the check below.
        const char* category = row[2] == "active" ? "ACTIVE" : "PASSIVE";
        EXPECT_TRUE(catalogue.skillJSON[category].Has(row[1])) << row[1];
        ++categorised;
    }
    // The rows are counted separately because the lookups alone would miss two faults: an extra
    // entry makes the sum larger, and a key listed twice in one category makes it smaller.
    EXPECT_EQ(catalogue.skillJSON["ACTIVE"].Count() + catalogue.skillJSON["PASSIVE"].Count(), categorised);
}

TEST_F(ItemTables, LoaderRulesOnASmallTableSet) {
    // The data folder is shared by the whole program. The checks after this line are EXPECTs,
    // which go on after a failure, so the line that restores the folder is still reached.
    engine::Resources::SetDataDir(std::filesystem::path(MAYORHERO_TEST_DATA_DIR) / "core" / "itemTables");
    ItemCatalogue catalogue;
    // The load reports failure, yet what could be read stays: the checks below find items, stat
    // codes and skills filled in.
    EXPECT_FALSE(catalogue.LoadItemTables());

    // An empty cell of the stat codes reads 0.
    EXPECT_EQ(catalogue.itemStatCodeJSON["ItemStatCode"]["POW"]["rank3max"].AsInt(), 0);
    EXPECT_TRUE(catalogue.itemStatCodeJSON["ItemStatCode"]["POW"].Has("rank3max"));
    EXPECT_EQ(catalogue.itemStatCodeJSON["ItemStatCode"]["DEX"]["rank5max"].AsInt(), 22);

    // A duplicate item key stops the catalogue at its row, naming the table and line.
    EXPECT_TRUE(engine::Log::Contains("dataCSV/itemList 의 4번째 줄"));
    EXPECT_EQ(catalogue.allItem.count("goggle"), 1u);
    EXPECT_EQ(catalogue.allItem.count("cape"), 0u);
    EXPECT_EQ(catalogue.allItem.at("muffler").viewName, "목도리");

    // A skill of an unknown category is logged and skipped; a row without a category is skipped.
    EXPECT_TRUE(engine::Log::Contains("hidden   스킬 카테고리 설정 오류!"));
    EXPECT_EQ(catalogue.skillJSON["ACTIVE"].Keys(), (std::vector<std::string>{"heroCharge"}));
    EXPECT_EQ(catalogue.skillJSON["PASSIVE"].Keys(), (std::vector<std::string>{"redHero"}));

    // Puts the shipped tables back for the tests that follow.
    engine::Resources::SetDataDir(MAYORHERO_SOURCE_DATA_DIR);
}

TEST_F(ItemTables, BrokenNumbersAndDuplicateStatKeysStopTheLoad) {
    ItemCatalogue catalogue;
    // The rows are set directly, so no file is read. The heading row names the columns, and
    // "three" is the cell that cannot be read as a number.
    catalogue.itemStatCode = {{"KEY", "FORMAT", "rank1min", "rank1max", "NOTE"},
                              {"POW", "힘 +{0}", "1", "3", ""},
                              {"DEX", "민첩 +{0}", "1", "three", ""}};
    EXPECT_FALSE(catalogue.ItemCodeCSVToJSON());
    EXPECT_TRUE(engine::Log::Contains("3번째 줄"));
    // The row before the broken one has already been stored and is kept.
    EXPECT_EQ(catalogue.itemStatCodeJSON["ItemStatCode"]["POW"]["rank1max"].AsInt(), 3);

    // The dictionary takes only key and format, so it gets past the DEX row with the bad number
    // and stops at this second POW, keeping the first format.
    catalogue.itemStatCode.push_back({"POW", "중복", "1", "2", ""});
    EXPECT_FALSE(catalogue.CsvToDictionary());
    EXPECT_TRUE(engine::Log::Contains("POW 가 두 번"));
    EXPECT_EQ(catalogue.itemStatCodeDic.at("POW"), "힘 +{0}");
}

using HeroStatsTables = QuietLogTest;

TEST_F(HeroStatsTables, EighteenKeysInOrderAndTheDebugBattleFigures) {
    GameManager game;
    HeroStats hero{game};
    // Fills all three stat layers with the same keys at zero.
    hero.CopyStatKey();
    std::vector<std::string> keys;
    for (const auto& [key, value] : hero.finalStat) {
        keys.push_back(key);
        EXPECT_EQ(value, 0.0f);
    }
    // Compares the sequence and not just the set of keys, since iterating a layer has to follow
    // kStatKeys.
    EXPECT_EQ(keys, std::vector<std::string>(kStatKeys.begin(), kStatKeys.end()));
    EXPECT_EQ(hero.characterStat.Count(), 18);
    EXPECT_EQ(hero.calcedStat.Count(), 18);

    // Needs no game state: the debug figures are written straight into finalStat. They replace
    // values of existing keys, so the count stays at 18.
    HeroStats debug;
    debug.CopyStatKey(true);
    EXPECT_FLOAT_EQ(debug.finalStat.Get("attack"), 5.0f);
    EXPECT_FLOAT_EQ(debug.finalStat.Get("attackSpeed"), 0.5f);
    EXPECT_FLOAT_EQ(debug.finalStat.Get("moveSpeed"), 1.5f);
    EXPECT_FLOAT_EQ(debug.finalStat.Get("dashRange"), 2.0f);
    EXPECT_EQ(debug.finalStat.Count(), 18);
}

TEST_F(HeroStatsTables, DictionaryFaultsAreLoggedAndChangeNothing) {
    StringFloatDictionary stats;
    EXPECT_TRUE(stats.Add("POW", 1.0f));
    // Add refuses a key that is already there and leaves its value alone; replacing a value is
    // what Set is for.
    EXPECT_FALSE(stats.Add("POW", 9.0f));
    EXPECT_FLOAT_EQ(stats.Get("POW"), 1.0f);
    // Reading a missing key gives 0 and does not create it, as the next check shows.
    EXPECT_FLOAT_EQ(stats.Get("DEX"), 0.0f);
    EXPECT_FALSE(stats.ContainsKey("DEX"));
    stats.Set("DEX", 2.0f);
    EXPECT_EQ(stats.Count(), 2);
    // Set appended the missing key. Entries keep the order of insertion; sorted by name, DEX would
    // stand before POW.
    EXPECT_EQ(std::prev(stats.end())->first, "DEX");
    EXPECT_TRUE(engine::Log::Contains("POW"));
    EXPECT_TRUE(engine::Log::Contains("DEX"));
}

TEST(EquipmentSet, DetectionAndMinimumRating) {
    struct Case {
        const char* name;
        std::array<std::pair<std::string, int>, 4> worn;  // up, down, shoes, glove
        bool fullSet;
        // What remains of the keys once the slot's suffix is cut off, or empty when there is no
        // full set.
        const char* setSkill;
        // The lowest rating among the pieces worn, worked out even without a full set. Empty slots
        // do not count: ratings 3, 4 and 3 beside an empty slot give 3, and 0 appears only when
        // nothing is worn.
        int minSetRating;
    };
    // Cutting "Up", "Down", "Shoes" and "Glove" off the four keys must leave the same name, as
    // redHeroUp and redHeroGlove both leave "redHero". The name need not be a known set, as "xy"
    // shows, but it needs at least two letters: "x" and an empty rest are refused.
    for (const Case& c : std::vector<Case>{
             {"red hero 3/2/4/3",
              {{{"redHeroUp", 3}, {"redHeroDown", 2}, {"redHeroShoes", 4}, {"redHeroGlove", 3}}},
              true,
              "redHero",
              2},
             {"the rating-2 piece replaced by a 5",
              {{{"redHeroUp", 3}, {"redHeroDown", 5}, {"redHeroShoes", 4}, {"redHeroGlove", 3}}},
              true,
              "redHero",
              3},
             {"one slot empty", {{{"redHeroUp", 3}, {"", 0}, {"redHeroShoes", 4}, {"redHeroGlove", 3}}}, false, "", 3},
             {"mixed sets",
              {{{"tacticalUp", 1}, {"tacticalDown", 1}, {"tacticalShoes", 1}, {"powerSuitGlove", 5}}},
              false,
              "",
              1},
             {"a set of another name still counts",
              {{{"xyUp", 2}, {"xyDown", 2}, {"xyShoes", 2}, {"xyGlove", 2}}},
              true,
              "xy",
              2},
             {"a one-letter set name does not",
              {{{"xUp", 2}, {"xDown", 2}, {"xShoes", 2}, {"xGlove", 2}}},
              false,
              "",
              2},
             {"keys no longer than their suffix", {{{"Up", 1}, {"Down", 1}, {"Shoes", 1}, {"Glove", 1}}}, false, "", 1},
             {"nothing worn", {{{"", 0}, {"", 0}, {"", 0}, {"", 0}}}, false, "", 0},
         }) {
        GameManager game;
        HeroStats hero{game};
        Wear(hero, c.worn);
        EXPECT_EQ(hero.CheckEquipSet(), c.fullSet) << c.name;
        EXPECT_EQ(hero.setSkill, c.setSkill) << c.name;
        EXPECT_EQ(hero.minSetRating, c.minSetRating) << c.name;
    }
}

TEST(EquipmentSet, WornSkillsAndTheirDefaults) {
    GameManager game;
    HeroStats hero{game};
    // With both skill slots empty the hero falls back to a default skill in each, at level 1.
    hero.GetEquipSkill();
    EXPECT_EQ(hero.equipSkillNormal, "heroCharge");
    EXPECT_EQ(hero.equipSkillNormalLevel, 1);
    EXPECT_EQ(hero.equipSkillEx, "powerBuff");
    EXPECT_EQ(hero.equipSkillExLevel, 1);

    hero.EquipNode()["normal"] = Piece("chainLightening", 4);
    hero.EquipNode()["ex"] = Piece("finalStrike", 2);
    // The fields hold the result of the last call, so it has to be repeated after a change of
    // equipment. The level is the worn record's RATING.
    hero.GetEquipSkill();
    EXPECT_EQ(hero.equipSkillNormal, "chainLightening");
    EXPECT_EQ(hero.equipSkillNormalLevel, 4);
    EXPECT_EQ(hero.equipSkillEx, "finalStrike");
    EXPECT_EQ(hero.equipSkillExLevel, 2);
}

TEST(HeroPower, FromFinalStatsAndHealthShare) {
    struct Case {
        float health, defense, attack, criticalRate, criticalDamage, hpRatio;
        int power;
    };
    // Power is b times c: 600 * 300 = 180000 in the first row. With defense and both critical
    // stats at 0, b is just h and c the rounded attack, so 5 health at half share gives 2 * 10 =
    // 20. Halves go to the even neighbour; rounding them up would give 30 there.
    for (const Case& c : std::vector<Case>{
             {1000, 20, 50, 10, 50, 0.5f, 180000},     // h 500, b 600, c 300
             {1000, 20, 50, 10, 50, 0.0f, 0},          // an injured hero has no power
             {5, 0, 10, 0, 0, 0.5f, 20},               // h = 2.5 rounds to 2
             {7, 0, 10, 0, 0, 0.5f, 40},               // h = 3.5 rounds to 4
             {100, 0, 2.5f, 0, 0, 1.0f, 200},          // c = 2.5 rounds to 2
             {1e9f, 0, 1e9f, 0, 0, 1.0f, 2147483647},  // held at the int range instead of wrapping
         }) {
        GameManager game;
        HeroStats hero{game};
        // Creates the keys at zero first, so the Set calls below only replace values.
        hero.CopyStatKey();
        hero.finalStat.Set("health", c.health);
        hero.finalStat.Set("defense", c.defense);
        hero.finalStat.Set("attack", c.attack);
        hero.finalStat.Set("criticalRate", c.criticalRate);
        hero.finalStat.Set("criticalDamage", c.criticalDamage);
        // The health share comes from the saved game data, not from the stat layers.
        game.dataJSON["ID"]["HPRATIO"] = c.hpRatio;
        hero.CalcHeroPower();
        EXPECT_EQ(hero.heroPower, c.power) << c.health << " " << c.attack << " " << c.hpRatio;
    }
}
