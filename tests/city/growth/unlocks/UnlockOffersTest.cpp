// Unlock offers from the unlocked buildings, and the default unlock set of the construction page.
#include <gtest/gtest.h>

#include "city/growth/BuildingUnlockOffers.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/core/Log.h"
#include "support/TempDirTest.h"

using Keys = std::vector<std::string>;

// Each test gets a freshly loaded catalogue: the base SetUp runs first, then the load, and only
// then does a test call build.
class UnlockOffers : public QuietLogTest {
protected:
    void SetUp() override {
        QuietLogTest::SetUp();
        catalogue.LoadCatalogue();
    }
    BuildingCatalogue catalogue;
    BuildingUnlockOffers build;
};

TEST_F(UnlockOffers, DistrictAndSpecialOffersFollowTheUnlockedKeys) {
    const Keys specialStart{"p2_0", "s2_0", "q1_0", "b1_0", "h1_0", "g1_0", "f1_0", "t1_0", "d1_0"};
    struct Case {
        const char* constructable;
        Keys district;
        Keys special;
    };
    // A district key offers the next size at its level and size 1 of the next level: i2_3 gives
    // i3_3 and i1_4, r3_2 only r1_3. Offers already owned or met twice are left out, so r1_0:r2_0
    // gives r1_1 once and no r2_0. The empty part in c1_0::i2_3 adds nothing. Owning q1_0 puts
    // q2_0 in its place, while s2_0 just drops out.
    for (const Case& c :
         std::vector<Case>{{"w:s1_0:p1_0:r1_0", {"r2_0", "r1_1"}, specialStart},
                           {"r1_0:r2_0", {"r1_1", "r3_0"}, specialStart},
                           {"r3_4", {}, specialStart},
                           {"r3_2", {"r1_3"}, specialStart},
                           {"c1_0::i2_3", {"c2_0", "c1_1", "i3_3", "i1_4"}, specialStart},
                           {"s2_0:q1_0", {}, {"p2_0", "h1_0", "b1_0", "g1_0", "f1_0", "t1_0", "d1_0", "q2_0"}},
                           {"", {}, specialStart}}) {
        // One build object serves all the cases, so each call has to replace the lists left by the
        // one before.
        build.SetUnlockableBuilding(c.constructable);
        EXPECT_EQ(build.unlockableBuildingList, c.district) << c.constructable;
        Keys special = build.unlockableSpecialBuildingList;
        Keys expected = c.special;
        // Sorting leaves the special list's order to the next test; the district list above is
        // compared in order.
        std::sort(special.begin(), special.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(special, expected) << c.constructable;
    }
    build.SetUnlockableBuilding("r1_0:c1_0:i1_0");
    EXPECT_EQ(build.unlockableResiBuildingList, (Keys{"r2_0", "r1_1"}));
    EXPECT_EQ(build.unlockableCommBuildingList, (Keys{"c2_0", "c1_1"}));
    EXPECT_EQ(build.unlockableInduBuildingList, (Keys{"i2_0", "i1_1"}));
}

TEST_F(UnlockOffers, SpecialOffersKeepTheirStartingOrder) {
    build.SetUnlockableBuilding("w:s1_0:p1_0:r1_0");
    EXPECT_EQ(build.unlockableSpecialBuildingList,
              (Keys{"p2_0", "s2_0", "q1_0", "b1_0", "h1_0", "g1_0", "f1_0", "t1_0", "d1_0"}));
}

TEST(DefaultUnlockSet, AppendsOnlyTheMissingKeysInOrder) {
    // The given keys stay in front, w included, and the ten missing defaults follow in the order
    // of the full list below.
    EXPECT_EQ(BuildingUnlockOffers::AddDefaultBuilding("w:s1_0:p1_0:r1_0"),
              "w:s1_0:p1_0:r1_0:r2_0:c1_0:i1_0:q1_0:g1_0:f1_0:t1_0:d1_0:s2_0:p2_0");
    const std::string all = "r1_0:r2_0:c1_0:i1_0:q1_0:g1_0:f1_0:t1_0:d1_0:s1_0:s2_0:p1_0:p2_0";
    EXPECT_EQ(BuildingUnlockOffers::AddDefaultBuilding(all), all);
}
