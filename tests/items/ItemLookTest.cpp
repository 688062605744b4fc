// How items read by rating: outline and glow colours, and the description of skills and stat rolls.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "items/ItemCatalogue.h"
#include "items/ItemLook.h"
#include "support/TempDirTest.h"

namespace {

// Registers the loaded catalogue as the shared instance, since the description functions are given
// only a key with a level or record and no catalogue. It is unregistered in TearDown before the
// member is destroyed.
class ItemLook : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        ASSERT_TRUE(catalogue.LoadItemTables());
        ItemCatalogue::SetInstance(&catalogue);
    }
    void TearDown() override {
        ItemCatalogue::SetInstance(nullptr);
        TempDirTest::TearDown();
    }
    ItemCatalogue catalogue;
};

TEST_F(ItemLook, ColoursByRatingAndTheRatingsOutsideTheTable) {
    EXPECT_EQ(RatingOutlineColor(3), engine::Color(0.0f, 0.15f, 0.36f, 0.5f));
    // Ratings below and above the table fall back to the colour of rating 1.
    for (int outside : {0, 6, -1}) EXPECT_EQ(RatingOutlineColor(outside), RatingOutlineColor(1)) << outside;
    EXPECT_EQ(RatingGlowColor(5, false), engine::Color(1.0f, 0.8f, 0.0f, 0.1f));
    EXPECT_EQ(RatingGlowColor(2, true), engine::Color(0.0f, 1.0f, 0.15f, 0.3f));
    EXPECT_EQ(RatingGlowColor(4, true), engine::Color(0.5f, 0.0f, 1.0f, 0.4f));
    EXPECT_EQ(RatingGlowColor(1, false), engine::Color(0.0f));
    EXPECT_TRUE(engine::Log::Contains("색 설정 문제"));
}

TEST_F(ItemLook, DescriptionsOfSkillsAndOfStatRolls) {
    // The set skill's row: its format with the level's value.
    EXPECT_EQ(SkillDescription("semiHero", 2), "세미 히어로 세트: 공격력이 7% 오릅니다");
    // An unknown skill gives empty text, not its key.
    EXPECT_EQ(SkillDescription("noSuchSkill", 1), "");
    engine::Json stat = engine::Json::Object();
    stat["restoreHp"] = 50;
    stat[""] = 3;  // a key-less entry says nothing
    // Each described stat ends with a line break, so the skipped entry leaves no blank line
    // behind.
    EXPECT_EQ(StatDescription(stat), "HP를 50% 회복합니다\n");
    engine::Json record = engine::Json::Object();
    record["RATING"] = 2;
    record["STAT"] = stat;
    // The same text comes out when the stats are taken from the record's STAT.
    EXPECT_EQ(ItemDescription("restoreHPMedium", record), "HP를 50% 회복합니다\n");
    // The underscore and what follows are cut off; a key without one comes back whole.
    EXPECT_EQ(CatalogueKey("normalEquipBox_3"), "normalEquipBox");
    EXPECT_EQ(CatalogueKey("semiHeroUp"), "semiHeroUp");
}

}  // namespace
