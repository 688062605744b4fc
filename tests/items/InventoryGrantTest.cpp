// Granting items into the inventory and taking them out: stacks, the lottery, records and the data file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "support/TempDirTest.h"

namespace {

// The moment the fixture's clock is held at. It is compared with GETTIME below, once as part of a
// record's exact text and once after the record is read into a struct.
constexpr int64_t kGrantTime = 1767225600;

// A game state with the shipped item catalogue, an empty inventory and a clock that stands still.
class InventoryGrants : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        UseFakeClock(kGrantTime, false);
        // A failed load ends SetUp here and the test body is not run, so no test grants from a
        // half-filled catalogue. TearDown still runs.
        ASSERT_TRUE(catalogue.LoadItemTables());
        game.inventoryJSON["TOTAL"] = 0;
        // Inventory's functions are static and take neither state nor catalogue as an argument, so
        // both have to be registered before the first grant.
        GameManager::SetInstance(&game);
        ItemCatalogue::SetInstance(&catalogue);
    }
    void TearDown() override {
        // Both registered objects are members of the fixture and die with it after TearDown. Left
        // registered, they would be dangling pointers for whatever test comes next.
        GameManager::SetInstance(nullptr);
        ItemCatalogue::SetInstance(nullptr);
        // Undoes the folder set by the data file test, so that later tests do not inherit it.
        SaveDataController::SetDataFolder({});
        TempDirTest::TearDown();
    }

    // Grants one item without rolled stats. The last two arguments are swapped against
    // AddInventoryItem, which takes the rating before the merge flag. The result is the record, or
    // a null Json when the grant is refused.
    engine::Json Grant(const std::string& key, bool merge = true, int rating = 1) {
        return Inventory::AddInventoryItem(key, rating, std::nullopt, merge);
    }
    // Gives the COUNT of each record in array order, so one comparison checks the number of
    // stacks, their sizes and their sequence: {5, 2} means a full first stack and a second one
    // with two.
    std::vector<int> Counts(const char* itemClass, const char* type) const {
        std::vector<int> counts;
        for (const engine::Json& record : game.inventoryJSON[itemClass][type].Elements())
            counts.push_back(record["COUNT"].AsInt());
        return counts;
    }
    // Gives the GETORDER of the same records in the same order, to tell which grant opened each
    // stack.
    std::vector<int> Orders(const char* itemClass, const char* type) const {
        std::vector<int> orders;
        for (const engine::Json& record : game.inventoryJSON[itemClass][type].Elements())
            orders.push_back(record["GETORDER"].AsInt());
        return orders;
    }

    GameManager game;
    ItemCatalogue catalogue;
};

}  // namespace

TEST_F(InventoryGrants, TenPotionsMakeTwoStacksOfFiveAndAnEleventhStartsAThird) {
    // Grants 1 to 5 fill the first stack and grant 6 opens the second, which grant 10 fills. The
    // next grant therefore finds no stack with room.
    for (int i = 0; i < 10; ++i) Grant("restoreHPLarge", true, 3);
    EXPECT_EQ(Counts("CONSUMABLE", "restore"), (std::vector<int>{5, 5}));
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 10);

    engine::Json third = Grant("restoreHPLarge", true, 3);
    EXPECT_FALSE(third.IsNull());
    EXPECT_EQ(Counts("CONSUMABLE", "restore"), (std::vector<int>{5, 5, 1}));
    EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), 11);
    // A record takes the value TOTAL has after the grant that opens it. Merged grants raise TOTAL
    // too but leave GETORDER alone, hence the gaps: 1, then 6, then 11.
    EXPECT_EQ(Orders("CONSUMABLE", "restore"), (std::vector<int>{1, 6, 11}));
}

TEST_F(InventoryGrants, MergingAndItsLimits) {
    struct Case {
        const char* key;
        const char* itemClass;
        const char* type;
        int grants;
        bool merge;
        std::vector<int> counts;
    };
    // Seven mergeable boosters give 5 + 2 because the sixth finds the first stack full, while
    // twelve lottery items stay in one record.
    for (const Case& c : std::vector<Case>{
             {"lottery", "BOX", "box", 3, true, {3}},
             {"lottery", "BOX", "box", 12, true, {12}},  // a lottery stack has no limit
             {"atkBooster", "CONSUMABLE", "booster", 7, true, {5, 2}},
             {"atkBooster", "CONSUMABLE", "booster", 3, false, {1, 1, 1}},  // no merging: always new records
             {"heroCharge", "SKILL", "normal", 2, false, {1, 1}},
         }) {
        // Drops the records of the case before. The new object has no TOTAL either, and the check
        // below shows that the first grant then counts from zero.
        game.inventoryJSON = engine::Json::Object();
        for (int i = 0; i < c.grants; ++i) Grant(c.key, c.merge);
        EXPECT_EQ(Counts(c.itemClass, c.type), c.counts) << c.key << " x" << c.grants;
        // TOTAL counts granted items, not records: the seven boosters lie in two records and still
        // give 7.
        EXPECT_EQ(game.inventoryJSON["TOTAL"].AsInt(), c.grants) << c.key;
    }
}

TEST_F(InventoryGrants, AGrantWithoutMergingLeavesRoomyStacksAlone) {
    Grant("restoreHPSmall");
    // Opens a second record with a count of 1 although the first still has room. Both could then
    // take the third grant, which makes the first one 2.
    Grant("restoreHPSmall", false);
    Grant("restoreHPSmall");  // merges into the first stack, the first with room
    EXPECT_EQ(Counts("CONSUMABLE", "restore"), (std::vector<int>{2, 1}));
}

TEST_F(InventoryGrants, NewRecordHoldsItsFieldsInOrderAndIsALiveHandle) {
    const ItemStatMap stats = {{"POW", 12}, {"criticalRate", 3}};
    engine::Json record = Inventory::AddInventoryItem("redHeroUp", 4, stats, false);
    // Compares the whole text, so a renamed, added or moved field fails here. STAT stands between
    // COUNT and GETTIME when stats are given.
    EXPECT_EQ(record.Dump(), R"({"KEY":"redHeroUp","RATING":4,"COUNT":1,"STAT":{"POW":12,"criticalRate":3},)"
                             R"("GETTIME":1767225600,"GETORDER":1,"ISNEW":true})");
    engine::Json plain = Grant("goggle", false, 2);
    // Without stats the field is left out altogether, not written as an empty object, so readers
    // have to cope with its absence.
    EXPECT_FALSE(plain.Has("STAT"));
    EXPECT_EQ(plain["GETORDER"].AsInt(), 2);

    // The record is the inventory's own: what a page writes through it lands in the inventory.
    record["ISNEW"] = false;
    EXPECT_FALSE(game.inventoryJSON["EQUIPMENT"]["clothesUp"][0]["ISNEW"].AsBool());
    EXPECT_EQ(game.inventoryJSON["EQUIPMENT"]["accesary"][0]["KEY"].AsString(), "goggle");

    // Reads the record after the write above, so the struct shows ISNEW as false although the
    // grant set it to true.
    const InventoryItemRecord read = InventoryItemRecord::FromJson(record);
    EXPECT_EQ(read.KEY, "redHeroUp");
    EXPECT_EQ(read.STAT, stats);
    EXPECT_EQ(read.GETTIME, kGrantTime);
    EXPECT_FALSE(read.ISNEW);
}

TEST_F(InventoryGrants, ItemClassesByType) {
    struct Case {
        const char* key;
        const char* itemClass;
    };
    for (const Case& c : std::vector<Case>{{"semiHeroUp", "EQUIPMENT"},
                                           {"tacticalDown", "EQUIPMENT"},
                                           {"powerSuitGlove", "EQUIPMENT"},
                                           {"magicalFrillShoes", "EQUIPMENT"},
                                           {"muffler", "EQUIPMENT"},
                                           {"restoreHPMedium", "CONSUMABLE"},
                                           {"villainStop", "CONSUMABLE"},
                                           {"bind", "SKILL"},
                                           {"oneShotOneKill", "SKILL"},
                                           {"specialEquipBox", "BOX"},
                                           {"lottery", "BOX"},
                                           {"cash", ""},
                                           {"noSuchItem", ""}}) {
        // An item outside the four classes and a key that does not exist both give an empty class.
        EXPECT_EQ(Inventory::CheckItemCategory(c.key), c.itemClass) << c.key;
    }
    EXPECT_TRUE(engine::Log::Contains("cash 에 해당하는 class를 설정할 수 없음!"));
}

TEST_F(InventoryGrants, UnknownKeyChangesNothing) {
    Grant("muffler");
    // The text is taken after a successful grant, so a raised TOTAL or a newly added empty node
    // would show up as a difference.
    const std::string before = game.inventoryJSON.Dump();
    EXPECT_TRUE(Grant("goldenMuffler").IsNull());
    EXPECT_EQ(game.inventoryJSON.Dump(), before);
    EXPECT_TRUE(engine::Log::Contains("goldenMuffler"));
}

TEST_F(InventoryGrants, ADamagedInventoryNodeIsNeitherOverwrittenNorCounted) {
    // The first text has an object where the array of stacks belongs, the second a number where
    // the object of types belongs. Both must make the grant return null.
    for (const char* damaged :
         {R"({"TOTAL":2,"CONSUMABLE":{"restore":{"KEY":"x"}}})", R"({"TOTAL":2,"CONSUMABLE":7})"}) {
        game.inventoryJSON = *engine::Json::Parse(damaged);
        EXPECT_TRUE(Grant("restoreHPSmall").IsNull()) << damaged;
        // The texts are written in the compact form Dump produces, so they can be compared
        // directly. TOTAL has to stay at 2 as well.
        EXPECT_EQ(game.inventoryJSON.Dump(), damaged);
        EXPECT_TRUE(engine::Log::Contains("손상")) << damaged;
    }
}

TEST_F(InventoryGrants, RemovalByGrantOrder) {
    struct Case {
        const char* name;
        int getOrder;
        const char* itemClass;
        const char* type;
        // True takes one item off the stack and drops the record once nothing is left; false drops
        // the record whatever its count.
        bool reduce;
        std::vector<int> counts;  // of the "restore" stacks afterwards
    };
    for (const Case& c : std::vector<Case>{
             {"reduce a stack of three", 1, "CONSUMABLE", "restore", true, {2, 1}},
             {"reduce a stack of one removes it", 4, "CONSUMABLE", "restore", true, {3}},
             {"remove a whole stack", 1, "CONSUMABLE", "restore", false, {1}},
             {"unknown order", 99, "CONSUMABLE", "restore", true, {3, 1}},
             {"category without an array", 1, "CONSUMABLE", "booster", false, {3, 1}},
             {"class without an array", 1, "SKILL", "normal", false, {3, 1}},
         }) {
        game.inventoryJSON = engine::Json::Object();
        // These three merge into one stack with GETORDER 1. With the separate fourth item each
        // case starts from {3, 1}.
        for (int i = 0; i < 3; ++i) Grant("restoreHPMedium");
        Grant("restoreHPMedium", false);  // GETORDER 4, a stack of one
        Inventory::RemoveInventoryItem(c.getOrder, c.itemClass, c.type, c.reduce);
        // Looks at the restore stacks even when the removal named another type or class, to show
        // that a miss does not touch them.
        EXPECT_EQ(Counts("CONSUMABLE", "restore"), c.counts) << c.name;
    }
}

TEST_F(InventoryGrants, EveryGrantWritesTheInventoryDataFile) {
    const std::filesystem::path folder = saveDir / "files";
    // Has to come before the grants, because the file is written during the grant itself.
    SaveDataController::SetDataFolder(folder);
    Grant("lottery");
    Grant("lottery");  // merged grants write it too
    std::ifstream file(folder / "InventoryData.json");
    std::stringstream text;
    text << file.rdbuf();
    // Equality after two grants also shows that the second write replaced the first; appended text
    // would hold two documents.
    EXPECT_EQ(text.str(), game.inventoryJSON.Dump());
    EXPECT_NE(text.str().find(R"("COUNT":2)"), std::string::npos);
}
