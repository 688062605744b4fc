// The tile key and its small rules: parsing, model turn by road direction, ruin refund, open area.
#include <gtest/gtest.h>

#include "city/map/TileKey.h"

// The first character becomes the class with its case kept, so "W0000" stays apart from "w0000".
// The detail runs to an underscore, a colon or the end, and a ":90" suffix stays out of the
// variation. A missing variation reads "0", so hasVariation is what tells "e0" from "e0_0".
TEST(TileKey, ParsesGroundRoadsRuinsAndUpgradedBuildings) {
    struct Case {
        const char* key;
        const char* cls;
        const char* detail;
        const char* variation;
        bool hasVariation;
    };
    for (const Case& c : std::vector<Case>{{"w0101", "w", "0101", "0", false},
                                           {"edestroy", "e", "destroy", "0", false},
                                           {"r2_0:90", "r", "2", "0", true},
                                           {"e0", "e", "0", "0", false},
                                           {"e0_7", "e", "0", "7", true},
                                           {"W0000", "W", "0000", "0", false},
                                           {"g2_0", "g", "2", "0", true}}) {
        const ParsedTileKey parsed = ParseTileKey(c.key);
        EXPECT_EQ(parsed.tileClass, c.cls) << c.key;
        EXPECT_EQ(parsed.detail, c.detail) << c.key;
        EXPECT_EQ(parsed.variation, c.variation) << c.key;
        EXPECT_EQ(parsed.hasVariation, c.hasVariation) << c.key;
    }
    EXPECT_EQ(CatalogueKeyOf("r2_0:90"), "r2_0");
}

TEST(TileKey, ModelTurnFollowsTheRoadDirectionBothWays) {
    struct Case {
        glm::ivec2 direction;
        int angle;
    };
    for (const Case& c : std::vector<Case>{{{0, -1}, 0}, {{1, 0}, 90}, {{0, 1}, 180}, {{-1, 0}, 270}}) {
        EXPECT_EQ(AngleFromDirection(c.direction), c.angle);
        ASSERT_TRUE(DirectionFromAngle(c.angle).has_value());
        // The cast to integers cuts toward zero, so a component of 0.999 would turn into 0 and
        // fail. The stored directions must be exact.
        EXPECT_EQ(glm::ivec2(*DirectionFromAngle(c.angle)), c.direction);
    }
    // An angle between the four quarter turns gives an empty optional, not the nearest direction.
    EXPECT_FALSE(DirectionFromAngle(45).has_value());
}

TEST(TileKey, RuinRefundIsFortyToFortyNinePercent) {
    // The roll is a percentage: 1000 at roll 43 gives 430.
    for (int roll = 40; roll < 50; ++roll) EXPECT_EQ(RuinRefund(1000, roll), roll * 10);
    // The two half cases work together: cutting off would give 61 here, and rounding halves up
    // would give 113 on the next line.
    EXPECT_EQ(RuinRefund(150, 41), 62);   // 61.5 rounds to the even 62
    EXPECT_EQ(RuinRefund(250, 45), 112);  // 112.5 rounds to the even 112
}

TEST(TileKey, OpenAreaGrowsWithTheCityLevel) {
    struct Case {
        int level;
        OpenArea area;
    };
    // Each area is centred on the 50 by 30 map, as 12 + 38 = 50 and 6 + 24 = 30 at level 3. Levels
    // below 0 count as 0, and 10 and 42 give the same full map as 9.
    for (const Case& c : std::vector<Case>{{0, {20, 30, 10, 20}},
                                           {3, {12, 38, 6, 24}},
                                           {9, {0, 50, 0, 30}},
                                           {10, {0, 50, 0, 30}},
                                           {-3, {20, 30, 10, 20}},
                                           {42, {0, 50, 0, 30}}}) {
        const OpenArea area = OpenAreaForLevel(c.level, 50, 30);
        EXPECT_EQ(area.minX, c.area.minX) << c.level;
        EXPECT_EQ(area.maxX, c.area.maxX) << c.level;
        EXPECT_EQ(area.minY, c.area.minY) << c.level;
        EXPECT_EQ(area.maxY, c.area.maxY) << c.level;
    }
    const OpenArea first = OpenAreaForLevel(0, 50, 30);
    // Both corners belong to the area. The two misses below each break one axis by a single tile.
    EXPECT_TRUE(first.Contains(20, 10));
    EXPECT_TRUE(first.Contains(30, 20));
    EXPECT_FALSE(first.Contains(31, 15));
    EXPECT_FALSE(first.Contains(25, 9));
}

TEST(TileKey, LoadableKeys) {
    // Knows two buildings and no ground or road, so the "e" and "w" keys below must pass by their
    // own form.
    const auto catalogue = [](std::string_view key) { return key == "r1_0" || key == "r2_0"; };
    for (const char* key : {"e0", "e0_4", "edestroy", "w0110", "r1_0", "r2_0:90"})
        EXPECT_TRUE(IsLoadableTileKey(key, catalogue)) << key;
    // Among the refused: a road detail that is too short, one with a letter in it, a capital
    // class, and a known building with a trailing character.
    for (const char* key : {"", "x", "e1", "w01", "w01a0", "r9_9", "r1_0x", "W0000", "r1"})
        EXPECT_FALSE(IsLoadableTileKey(key, catalogue)) << key;
    // The second coordinate is negated in the name, so code that looks tiles up by name must do
    // the same.
    EXPECT_EQ(TileObjectName(7, 3), "(7, -3, 0)");
}
