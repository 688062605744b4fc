// Item grants: the rating odds of the boxes, the stat rolls by rating, box openings, sets and money.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/events/EventManager.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "items/GetItemScript.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "support/TempDirTest.h"

namespace {

constexpr int64_t kGrantTime = 1767225600;

// Stands in for the box reveal: keeps what it was asked to show and what the inventory held then.
class RecordingBoxReveal : public RandomBoxReveal {
public:
    int shows = 0;
    engine::Json shown;
    std::string inventoryAtShow;
    std::string fileAtShow;
    // SetUp must fill this in before a box is opened, since ShowAnimation reads the file at this
    // path.
    std::filesystem::path dataFile;
    // Takes its snapshots during the call itself. A grant that saved only after starting the
    // reveal would leave older text here, and the later comparison with the inventory would fail.
    // If the file can't be opened, fileAtShow ends up empty, which fails that comparison too.
    void ShowAnimation(const engine::Json& records) override {
        ++shows;
        shown = records.Clone();
        inventoryAtShow = GameManager::Instance()->inventoryJSON.Dump();
        std::ifstream file(dataFile);
        std::stringstream text;
        text << file.rdbuf();
        fileAtShow = text.str();
    }
};

// Keeps the arguments of the last upgrade reveal and counts the calls, so a test can tell a
// refused upgrade from a shown one by the count alone.
class RecordingUpgradeReveal : public UpgradeReveal {
public:
    int shows = 0;
    engine::Json record;
    std::string key;
    int rating = 0;
    void UpgradeAnimationAction(const engine::Json& json, const std::string& itemKey, int itemRating) override {
        ++shows;
        record = json.Clone();
        key = itemKey;
        rating = itemRating;
    }
};

// A game state with the shipped item catalogue, an empty inventory and the grants' component.
class ItemGrants : public TempDirTest {
protected:
    // The base SetUp runs first because saveDir is used further down. The fixed clock and the
    // fixed seed keep the grants repeatable from run to run. The singletons and the script then
    // get pointers to members of this fixture, so they are valid only while the fixture lives.
    void SetUp() override {
        TempDirTest::SetUp();
        UseFakeClock(kGrantTime, false);
        ASSERT_TRUE(catalogue.LoadItemTables());
        game.inventoryJSON["TOTAL"] = 0;
        GameManager::SetInstance(&game);
        ItemCatalogue::SetInstance(&catalogue);
        engine::Random::SeedAll(21);
        boxReveal.dataFile = saveDir / "files" / "InventoryData.json";
        SaveDataController::SetDataFolder(saveDir / "files");
        script.randomBoxAnimation = &boxReveal;
        script.upgradeAnimation = &upgradeReveal;
    }
    // Clears the singleton pointers while the members they point to still exist, and resets the
    // data folder so that later tests don't save into this test's directory. The base TearDown
    // comes last, undoing SetUp in reverse.
    void TearDown() override {
        GameManager::SetInstance(nullptr);
        ItemCatalogue::SetInstance(nullptr);
        SaveDataController::SetDataFolder({});
        TempDirTest::TearDown();
    }

    // The rank bounds of a stat in the catalogue's stat code table.
    std::pair<int, int> Bounds(const std::string& statKey, int rank) {
        engine::Json row = catalogue.itemStatCodeJSON["ItemStatCode"][statKey];
        // The table names its columns by rank: rank 3 reads "rank3min" and "rank3max".
        const std::string prefix = "rank" + std::to_string(rank);
        return {row[prefix + "min"].AsInt(), row[prefix + "max"].AsInt()};
    }
    // Every record of the "EQUIPMENT" class, in type order then grant order.
    std::vector<engine::Json> Equipment() const {
        // A class without grants gives an empty list, which the package test relies on. Because
        // the records are grouped by type, their order here can differ from the order in which
        // they were drawn.
        std::vector<engine::Json> records;
        for (const auto& [type, list] : game.inventoryJSON["EQUIPMENT"].Items())
            for (const engine::Json& record : list.Elements()) records.push_back(record);
        return records;
    }

    GameManager game;
    ItemCatalogue catalogue;
    GetItemScript script;
    RecordingBoxReveal boxReveal;
    RecordingUpgradeReveal upgradeReveal;
};

}  // namespace

// A draw equal to a bound already belongs to the higher rating. For the entry box the bounds are
// 74.8, 94.8, 98.8 and 99.8, so ratings 1 to 5 get shares of 74.8, 20, 4, 1 and 0.2 percent. The
// cases at 100 check that the very top of the range still yields rating 5.
TEST(ItemRatingDraw, ThresholdsOfTheThreeBoxesFallIntoTheNextRating) {
    struct Case {
        const char* box;
        float draw;
        int rating;
    };
    for (const Case& c :
         std::vector<Case>{{"entryEquipBox", 0.0f, 1},    {"entryEquipBox", 74.79f, 1},   {"entryEquipBox", 74.8f, 2},
                           {"entryEquipBox", 94.79f, 2},  {"entryEquipBox", 94.8f, 3},    {"entryEquipBox", 98.8f, 4},
                           {"entryEquipBox", 99.79f, 4},  {"entryEquipBox", 99.8f, 5},    {"entryEquipBox", 100.0f, 5},
                           {"normalEquipBox", 0.0f, 2},   {"normalEquipBox", 75.99f, 2},  {"normalEquipBox", 76.0f, 3},
                           {"normalEquipBox", 96.0f, 4},  {"normalEquipBox", 99.0f, 5},   {"normalEquipBox", 100.0f, 5},
                           {"specialEquipBox", 0.0f, 3},  {"specialEquipBox", 79.99f, 3}, {"specialEquipBox", 80.0f, 4},
                           {"specialEquipBox", 95.0f, 5}, {"specialEquipBox", 100.0f, 5}}) {
        const RatingOdds odds = GetItemScript::BoxOddsOf(c.box);
        EXPECT_EQ(GetItemScript::RatingFromDraw(c.draw, odds.d, odds.c, odds.b, odds.a, odds.s), c.rating)
            << c.box << " " << c.draw;
    }
}

TEST(ItemRatingDraw, BoxesNeverYieldBelowTheirFloorAndAnUnknownBoxTakesTheEntryOdds) {
    // Quiet mode is on because the unknown box is expected to log an error; Contains still finds
    // messages logged while quiet. The setting outlives this test, so it is switched back at the
    // end.
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
    engine::Random::SeedAll(7);
    GetItemScript script;
    struct Case {
        const char* box;
        int lowest;
        bool logged;
    };
    for (const Case& c : std::vector<Case>{{"specialEquipBox", 3, false},
                                           {"normalEquipBox", 2, false},
                                           {"entryEquipBox", 1, false},
                                           {"goldenEquipBox", 1, true}}) {
        // Cleared for each box, so that a message logged for one can't be counted for the next.
        engine::Log::Clear();
        std::map<int, int> seen;
        // The map is sorted by rating, so its first key is the lowest rating drawn and its last
        // key the highest.
        for (int i = 0; i < 3000; ++i) ++seen[script.SetRating(c.box)];
        EXPECT_EQ(seen.begin()->first, c.lowest) << c.box;
        // Only an upper limit is checked, because the top rating is rare: at 0.2 percent the entry
        // box gives about 6 in 3000 draws.
        EXPECT_LE(seen.rbegin()->first, 5) << c.box;
        EXPECT_EQ(engine::Log::Contains("박스 확률 설정 에러!!!"), c.logged) << c.box;
    }
    engine::Log::SetQuiet(false);
}

// The main stat rolls at the item's rating, the sub stat two ranks lower from rating 3 on, and the
// extra stat four ranks lower at rating 5. Rating 5 therefore reads ranks 5, 3 and 1. Rating 0
// rolls nothing, and 9 behaves like 5.
TEST_F(ItemGrants, StatsByRatingStayInsideTheirRowsAndTheExtraStatDiffers) {
    struct Case {
        int rating;
        size_t stats;
        std::vector<int> ranks;  // main, sub, extra
    };
    // The first row of the stat table is not a candidate for the extra stat, which is checked at
    // the end of the loop.
    const std::string firstRow = catalogue.itemStatCodeJSON["ItemStatCode"].Items().front().first;
    for (const Case& c : std::vector<Case>{{0, 0, {}},
                                           {1, 1, {1}},
                                           {2, 1, {2}},
                                           {3, 2, {3, 1}},
                                           {4, 2, {4, 2}},
                                           {5, 3, {5, 3, 1}},
                                           {9, 3, {5, 3, 1}}}) {  // held to 5
        for (const std::string& key : catalogue.equipItemKeyList) {
            const ItemData& item = catalogue.allItem.at(key);
            for (int roll = 0; roll < 4; ++roll) {
                script.SetStat(key, c.rating);
                // An item without a sub stat gets no extra stat either: at rating 5 it has min(3,
                // 1) = 1 stat, and at rating 0 still none.
                const size_t expected = item.subStat.empty() ? std::min<size_t>(c.stats, 1) : c.stats;
                // Has to stop the test on a mismatch, since the loop below uses the same index for
                // the rolled stats and for c.ranks.
                ASSERT_EQ(script.stat.size(), expected) << key << " rating " << c.rating;
                std::set<std::string> keys;
                for (size_t i = 0; i < script.stat.size(); ++i) {
                    const auto& [statKey, value] = script.stat[i];
                    keys.insert(statKey);
                    const auto [low, high] = Bounds(statKey, c.ranks[i]);
                    EXPECT_GE(value, low) << key << " " << statKey;
                    EXPECT_LE(value, high) << key << " " << statKey;
                }
                EXPECT_EQ(keys.size(), script.stat.size()) << key << " stats are distinct";
                if (!script.stat.empty()) {
                    EXPECT_EQ(script.stat[0].first, item.mainStat);
                }
                if (script.stat.size() > 1) {
                    EXPECT_EQ(script.stat[1].first, item.subStat);
                }
                if (script.stat.size() > 2) {
                    EXPECT_NE(script.stat[2].first, firstRow);
                }
            }
        }
    }
}

TEST_F(ItemGrants, AnExtraStatThatKeepsCollidingGivesUpAfterAThousandDrawsAndRaisesTheMain) {
    // Three rows: the first is never drawn and the other two are the item's own stats.
    catalogue.itemStatCodeJSON = *engine::Json::Parse(R"({"ItemStatCode": {
        "POW": {"rank1min": 1, "rank1max": 1, "rank5min": 1, "rank5max": 1},
        "attack": {"rank1min": 2, "rank1max": 2, "rank5min": 20, "rank5max": 20},
        "health": {"rank3min": 7, "rank3max": 7}}})");
    // The last two values are the main and the sub stat. With attack and health both taken and POW
    // excluded, no row is left for the extra stat.
    catalogue.allItem["testUp"] = ItemData{"시험 상의", "clothesUp", "", "1", 0, 0, 0, "attack", "health"};
    script.SetStat("testUp", 5);
    ASSERT_EQ(script.stat.size(), 2u);
    // Each row has equal min and max, so the rolls are fixed: attack rolls 20 at rank 5 and ends
    // at 35 once the extra stat is given up. Health stays at its rank 3 value of 7.
    EXPECT_EQ(script.stat[0], (std::pair<std::string, int>{"attack", 35}));
    EXPECT_EQ(script.stat[1], (std::pair<std::string, int>{"health", 7}));
    EXPECT_TRUE(engine::Log::Contains("아이템 스탯 설정 에러"));

    // A fourth row leaves room: the extra stat is found and the main stat keeps its roll.
    engine::Log::Clear();
    // The extra stat of a rating 5 item rolls at rank 1, so the new row needs no other rank. Draws
    // that hit attack or health are repeated until DEF comes up.
    catalogue.itemStatCodeJSON["ItemStatCode"]["DEF"]["rank1min"] = 4;
    catalogue.itemStatCodeJSON["ItemStatCode"]["DEF"]["rank1max"] = 4;
    script.SetStat("testUp", 5);
    ASSERT_EQ(script.stat.size(), 3u);
    EXPECT_EQ(script.stat[0].second, 20);
    EXPECT_EQ(script.stat[2], (std::pair<std::string, int>{"DEF", 4}));
    EXPECT_FALSE(engine::Log::Contains("아이템 스탯 설정 에러"));
}

// In the attack row min is 9 and max is 3, and rolls must still land between 3 and 9. Health has
// no row here, which doesn't matter because rating 2 rolls only the main stat.
TEST_F(ItemGrants, BrokenStatRowsAreLoggedAndRollsStayInsideThem) {
    catalogue.itemStatCodeJSON = *engine::Json::Parse(R"({"ItemStatCode": {
        "attack": {"rank2min": 9, "rank2max": 3}}})");
    catalogue.allItem["testUp"] = ItemData{"시험 상의", "clothesUp", "", "1", 0, 0, 0, "attack", "health"};
    catalogue.allItem["lostUp"] = ItemData{"시험 상의", "clothesUp", "", "1", 0, 0, 0, "missingStat", ""};
    for (int roll = 0; roll < 50; ++roll) {
        script.SetStat("testUp", 2);
        ASSERT_EQ(script.stat.size(), 1u);
        EXPECT_GE(script.stat[0].second, 3);
        EXPECT_LE(script.stat[0].second, 9);
    }
    EXPECT_TRUE(engine::Log::Contains("뒤집혀"));
    script.SetStat("lostUp", 2);
    // A main stat without a row is kept with the value 0 instead of being dropped, and the log
    // names it.
    EXPECT_EQ(script.stat, (ItemStatMap{{"missingStat", 0}}));
    EXPECT_TRUE(engine::Log::Contains("missingStat"));
}

TEST_F(ItemGrants, ThreeBoxesMakeThreeSeparateRecordsSavedBeforeTheRevealStarts) {
    script.isStore = true;
    // The key carries a count suffix, yet the ratings checked below must respect the normal box's
    // floor of 2. The number of boxes comes from the second argument.
    script.RandomBoxOpen("normalEquipBox_3", 3);
    ASSERT_EQ(boxReveal.shows, 1);
    EXPECT_TRUE(boxReveal.isStore);
    ASSERT_EQ(boxReveal.shown.Count(), 3u);
    const std::vector<engine::Json> inventory = Equipment();
    ASSERT_EQ(inventory.size(), 3u);
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 3);
    for (int i = 0; i < 3; ++i) {
        const engine::Json shown = boxReveal.shown[static_cast<size_t>(i)];
        // The order numbers start at 1 because TOTAL was 0 before the grant. They are checked on
        // the shown list, as the inventory groups its records by type.
        EXPECT_EQ(shown["GETORDER"].AsInt(), i + 1) << "shown in draw order";
        EXPECT_EQ(shown["COUNT"].AsInt(), 1);
        EXPECT_GE(shown["RATING"].AsInt(), 2);
        EXPECT_TRUE(shown["STAT"].IsObject());
        EXPECT_NE(
            std::find(catalogue.equipItemKeyList.begin(), catalogue.equipItemKeyList.end(), shown["KEY"].AsString()),
            catalogue.equipItemKeyList.end());
    }
    // The whole grant was in the inventory and its data file when the reveal began.
    EXPECT_EQ(boxReveal.inventoryAtShow, game.inventoryJSON.Dump());
    // The file is compared as text, so it must hold exactly what Dump gives for the complete
    // inventory.
    EXPECT_EQ(boxReveal.fileAtShow, game.inventoryJSON.Dump());
    EXPECT_EQ(script.newItemJSON.Dump(), boxReveal.shown.Dump());

    // From the inventory page; no box at all still starts the reveal, with nothing in it.
    script.isStore = false;
    script.RandomBoxOpen("specialEquipBox", 0);
    EXPECT_EQ(boxReveal.shows, 2);
    // The reveal's flag was true after the first opening, so this proves that it is set again on
    // each of these calls and not left over.
    EXPECT_FALSE(boxReveal.isStore);
    EXPECT_EQ(boxReveal.shown.Count(), 0u);
    EXPECT_EQ(Equipment().size(), 3u);
}

TEST_F(ItemGrants, BoxesOfTheSameSeedDrawTheSameItems) {
    script.RandomBoxOpen("entryEquipBox", 5);
    const std::string first = script.newItemJSON.Dump();
    // The dumps include GETORDER, so the inventory and TOTAL go back to their starting state;
    // otherwise the second five records would carry on from the first five. The seed is the one
    // SetUp used, set again right before the draws.
    game.inventoryJSON = engine::Json::Object();
    game.inventoryJSON["TOTAL"] = 0;
    engine::Random::SeedAll(21);
    script.RandomBoxOpen("entryEquipBox", 5);
    EXPECT_EQ(script.newItemJSON.Dump(), first);
}

TEST_F(ItemGrants, MoneyGrantsAddToTheWalletWithOneGetMoney) {
    engine::Object listener;
    int broadcasts = 0;
    EventManager::Instance().Listen("getMoney", &listener,
                                    [&](const std::string&, engine::Object*, const EventParam&) { ++broadcasts; });
    struct Case {
        const char* key;
        int count;
        int gold, material, crystal;
        int broadcasts;
    };
    // The rows build on one another: the amounts and the broadcast count are running totals. After
    // 500 cash, the 40 material leave gold at 500 and bring the count to 2. The final negative
    // grant changes neither the wallet nor the count.
    for (const Case& c : std::vector<Case>{{"cash", 500, 500, 0, 0, 1},
                                           {"material", 40, 500, 40, 0, 2},
                                           {"crystal", 7, 500, 40, 7, 3},
                                           {"cash", -100, 500, 40, 7, 3}}) {  // a negative grant takes nothing
        // The class is a made-up one on purpose: the key alone decides that a grant is money.
        script.GetStaticItem("ANYTHING", c.key, 1, c.count);
        EXPECT_EQ(game.nowGold, c.gold) << c.key;
        EXPECT_EQ(game.nowMaterial, c.material) << c.key;
        EXPECT_EQ(game.nowCrystal, c.crystal) << c.key;
        EXPECT_EQ(broadcasts, c.broadcasts) << c.key;
    }
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 0);
    // The event manager is shared between tests, while the listener and the counter its callback
    // captures are locals of this one, so the callback must be removed before they go.
    EventManager::Instance().UnlistenAll(&listener);
}

// The inventory is nested by class, then type, then a list of records. Two equal skill grants give
// two records, while two equal box grants give one record with COUNT 2. Only the equipment records
// carry a STAT object.
TEST_F(ItemGrants, FixedGrantsOfSkillsBoxesAndEquipment) {
    for (int i = 0; i < 2; ++i) script.GetStaticItem("SKILL", "heroCharge", 2, 3);
    const engine::Json skills = game.inventoryJSON["SKILL"]["normal"];
    ASSERT_EQ(skills.Count(), 2u) << "a skill item never merges";
    for (const engine::Json& skill : skills.Elements()) {
        EXPECT_FALSE(skill.Has("STAT"));
        EXPECT_EQ(skill["RATING"].AsInt(), 2);
    }
    for (int i = 0; i < 2; ++i) script.GetStaticItem("BOX", "entryEquipBox", 1, 1);
    ASSERT_EQ(game.inventoryJSON["BOX"]["box"].Count(), 1u);
    EXPECT_EQ(game.inventoryJSON["BOX"]["box"][0]["COUNT"].AsInt(), 2);
    EXPECT_FALSE(game.inventoryJSON["BOX"]["box"][0].Has("STAT"));

    script.GetStaticItem("EQUIPMENT", "semiHeroUp", 4, 1);
    script.GetStaticItem("EQUIPMENT", "semiHeroUp", 8, 1);  // held to 5
    const engine::Json tops = game.inventoryJSON["EQUIPMENT"]["clothesUp"];
    ASSERT_EQ(tops.Count(), 2u);
    EXPECT_EQ(tops[0]["RATING"].AsInt(), 4);
    EXPECT_EQ(tops[0]["STAT"].Count(), 2u);
    // The record stores the limited rating, 5 and not the 8 asked for, and its three stats match
    // that.
    EXPECT_EQ(tops[1]["RATING"].AsInt(), 5);
    EXPECT_EQ(tops[1]["STAT"].Count(), 3u);
}

TEST_F(ItemGrants, APackageGrantsTheFourPiecesOfItsSetAndNothingForOtherSets) {
    // A set that has no package leaves the inventory untouched, including its TOTAL.
    script.GetPackageItem("powerSuit", 2);
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 0);
    EXPECT_TRUE(Equipment().empty());

    script.GetPackageItem("redHero", 3);
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 4);
    std::vector<std::string> keys;
    std::map<std::string, int> orders;
    for (const engine::Json& record : Equipment()) {
        keys.push_back(record["KEY"].AsString());
        orders[record["KEY"].AsString()] = record["GETORDER"].AsInt();
        EXPECT_EQ(record["RATING"].AsInt(), 3);
        EXPECT_EQ(record["STAT"].Count(), 2u);
    }
    // These keys come in the inventory's type order. The GETORDER checks below separately confirm
    // that the top was granted first and the shoes fourth.
    EXPECT_EQ(keys, (std::vector<std::string>{"redHeroUp", "redHeroDown", "redHeroGlove", "redHeroShoes"}));
    EXPECT_EQ(orders["redHeroUp"], 1);
    EXPECT_EQ(orders["redHeroShoes"], 4);
    // Both counters only go up, so a sum of 0 means that neither reveal was started.
    EXPECT_EQ(boxReveal.shows + upgradeReveal.shows, 0) << "a package shows no reveal";
}

TEST_F(ItemGrants, AnUpgradeAddsTheNewRecordThenShowsItsReveal) {
    script.UpgradeItemRandomStat("semiHeroGlove", 3);
    ASSERT_EQ(upgradeReveal.shows, 1);
    EXPECT_EQ(upgradeReveal.key, "semiHeroGlove");
    EXPECT_EQ(upgradeReveal.rating, 3);
    const engine::Json gloves = game.inventoryJSON["EQUIPMENT"]["glove"];
    ASSERT_EQ(gloves.Count(), 1u);
    // The reveal must show the very record that was stored; a second roll of the stats for display
    // could differ from it.
    EXPECT_EQ(upgradeReveal.record.Dump(), gloves[0].Dump());
    EXPECT_EQ(gloves[0]["STAT"].Count(), 2u);
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 1);

    script.UpgradeItemRandomStat("noSuchItem", 3);  // nothing added, nothing shown
    EXPECT_EQ(upgradeReveal.shows, 1);
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 1);
}

TEST(ItemGrantChecks, MoneyAndStatItems) {
    for (const char* key : {"cash", "crystal", "material"}) EXPECT_TRUE(GetItemScript::IsMoney(key));
    EXPECT_FALSE(GetItemScript::IsMoney("lottery"));
    struct Case {
        const char* itemClass;
        const char* key;
        bool rolled;
    };
    // The result is true for items that do roll stats, the reverse of what the method's name
    // suggests. Equipment and the consumable give true, the skill and the three boxes false.
    for (const Case& c : std::vector<Case>{{"EQUIPMENT", "semiHeroUp", true},
                                           {"CONSUMABLE", "restoreHPSmall", true},
                                           {"SKILL", "heroCharge", false},
                                           {"BOX", "entryEquipBox", false},
                                           {"BOX", "normalEquipBox", false},
                                           {"BOX", "specialEquipBox", false}})
        EXPECT_EQ(GetItemScript::CheckNoneStatItem(c.itemClass, c.key), c.rolled) << c.key;
}
