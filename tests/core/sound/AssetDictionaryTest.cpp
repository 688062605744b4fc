// The asset tables: ordered dictionaries, the building glow through the clock, shared materials
// collected from the third model class on, and the icon tables filled at run time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/SpriteDictionary.h"
#include "core/clock/TimeController.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "support/HarnessTest.h"

// Checks the keyed asset tables and what the sprite service does with them while frames run. The
// plain table and the glow formula are tested directly; the other tests need a running harness,
// which the fixture starts and takes down. Where materials matter, a test first installs a model
// source and a hand-set clock, then creates the service and runs frames, so both are in place when
// the service collects its materials. Later checks move the clock and read the glow back through
// the shared materials. The model source is static state, so the fixture clears it after each
// test.
TEST(SerializableDictionary, KeepsOrderAndRefusesADuplicateKey) {
    BuildingCount counts;
    EXPECT_TRUE(counts.Add("r1", 3));
    EXPECT_TRUE(counts.Add("c1", 1));
    EXPECT_TRUE(counts.Add("a1", 2));
    EXPECT_FALSE(counts.Add("c1", 9));
    // The refused Add must leave the first value alone: 1, not 9.
    EXPECT_EQ(*counts.Find("c1"), 1);
    EXPECT_EQ(counts.Find("zz"), nullptr);
    EXPECT_EQ(counts.ValueOr("zz", -1), -1);
    std::vector<std::string> keys;
    for (const auto& [key, value] : counts) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"r1", "c1", "a1"}));
    // Removing the first entry moves the rest up, c1 from position 1 to 0. Finding a1 by key
    // afterwards shows that no lookup still relies on the old positions.
    EXPECT_TRUE(counts.Remove("r1"));
    EXPECT_EQ(counts.At(0).first, "c1");
    EXPECT_EQ(*counts.Find("a1"), 2);
}

TEST(BuildingLights, GlowValues) {
    struct Case {
        float t;
        bool night;
        float glow;
    };
    // By day the values fit 0.7 x (1 - t), held at 0 from t 1; by night 0.7 x (t - 6), held at 0.7
    // from t 7. So 0.5 by day and 6.5 by night both give 0.35.
    for (const Case& c : std::vector<Case>{{0.5f, false, 0.35f},
                                           {6.5f, true, 0.35f},
                                           {3.0f, false, 0.0f},
                                           {9.0f, true, 0.7f},
                                           {0.0f, false, 0.7f},
                                           {1.0f, false, 0.0f},
                                           {6.0f, true, 0.0f},
                                           {7.0f, true, 0.7f},
                                           {11.9f, true, 0.7f}})
        EXPECT_NEAR(SpriteDictionary::GlowValue(c.t, c.night), c.glow, 1e-6f) << c.t << (c.night ? " night" : " day");
}

namespace {

class SpriteDictionaryTest : public HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        engine::HarnessOptions options;
        options.clock = 1798966800;
        StartHarness(options);
    }
    // The harness goes first, while the model source is still set; the base class tears down last,
    // the reverse of SetUp.
    void TearDown() override {
        harness.reset();
        SpriteDictionary::SetModelSource(nullptr);
        HarnessTest::TearDown();
    }

    // Four model classes: ground, ruin, then two building classes with their materials.
    static void FourClasses(BuildingModel& models) {
        // Builds a component with a single entry "0": no first member, just a fresh white material
        // under the given name.
        auto one = [](const std::string& name) {
            BuildingModelComponent variation;
            variation.Add("0", {nullptr, std::make_shared<engine::Material>(engine::Colors::white, name)});
            return variation;
        };
        BuildingModelVariation ground, ruin, homes, shops;
        ground.Add("0", one("e0_0"));
        ruin.Add("destroy", one("edestroy_0"));
        homes.Add("1", one("r1_0"));
        homes.Add("2", one("r2_0"));
        // Two entries in one component, so the test can tell that each is collected and not just
        // the first.
        BuildingModelComponent twoShops;
        twoShops.Add("0", {nullptr, std::make_shared<engine::Material>(engine::Colors::white, "c1_0")});
        twoShops.Add("1", {nullptr, std::make_shared<engine::Material>(engine::Colors::white, "c1_1")});
        shops.Add("1", std::move(twoShops));
        // The order of these Adds matters: classes are skipped by position, so "e" and "x" must
        // stay in front of "r" and "c".
        models.Add("e", std::move(ground));
        models.Add("x", std::move(ruin));
        models.Add("r", std::move(homes));
        models.Add("c", std::move(shops));
    }

    // Both debug flags are set so that the values written here hold while frames run. The returned
    // pointer lets a test change them later.
    TimeController* FrozenClock(float t, bool night, bool lightControl) {
        auto* clock = engine::GameObject::Create("TimeController")->AddComponent<TimeController>();
        clock->timeDebug = true;
        clock->ligthDebug = true;
        clock->time = t;
        clock->isNight = night;
        clock->isLightControl = lightControl;
        return clock;
    }
};

}  // namespace

TEST_F(SpriteDictionaryTest, MaterialsComeFromTheThirdClassOnAndGlowWithTheClock) {
    SpriteDictionary::SetModelSource(FourClasses);
    TimeController* clock = FrozenClock(6.5f, true, true);
    auto* sprites = SpriteDictionary::Create();
    harness->RunFrames(2);

    std::vector<std::string> keys;
    for (const auto& [key, material] : sprites->buildingMaterial) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"r1_0", "r2_0", "c1_0", "c1_1"})) << "no ground, no ruin";
    // A second pointer to the same material the table holds. Later checks read through it, so the
    // glow has to be changed in place, not by putting a new material in the table.
    const engine::MaterialPtr homes = *sprites->buildingMaterial.Find("r1_0");
    EXPECT_NEAR(homes->emission.r, 0.35f, 1e-5f);
    EXPECT_FLOAT_EQ(homes->emission.r, homes->emission.b);

    // Inside a light window the glow follows the clock every 0.1 s.
    clock->time = 9.0f;
    // Longer than one 0.1 s step, so at least one update sees the new time.
    harness->RunSeconds(0.15f);
    EXPECT_NEAR(homes->emission.g, 0.7f, 1e-5f);

    // Outside the windows it stays as it was.
    clock->isLightControl = false;
    // A step already under way may still finish here, while the time is 9.0. Were the time changed
    // at once, that step could write the glow for 6.2.
    harness->RunSeconds(0.15f);
    clock->time = 6.2f;
    harness->RunSeconds(0.5f);
    EXPECT_NEAR(homes->emission.g, 0.7f, 1e-5f);
    clock->isLightControl = true;
    harness->RunSeconds(0.25f);
    // It is still night, so 0.7 x (6.2 - 6) = 0.14.
    EXPECT_NEAR(homes->emission.g, 0.14f, 1e-5f);

    // Quitting turns every building dark.
    harness->world().NotifyQuit();
    for (const auto& [key, material] : sprites->buildingMaterial)
        EXPECT_EQ(material->emission, engine::Colors::black) << key;
}

TEST_F(SpriteDictionaryTest, FewerThanThreeClassesCollectNothing) {
    SpriteDictionary::SetModelSource([](BuildingModel& models) {
        BuildingModelVariation homes;
        BuildingModelComponent one;
        one.Add("0", {nullptr, std::make_shared<engine::Material>()});
        homes.Add("1", std::move(one));
        // An empty class still takes a position. "r" is therefore the second class, and its
        // material must not be collected.
        models.Add("e", {});
        models.Add("r", std::move(homes));
    });
    FrozenClock(0.5f, false, true);
    auto* sprites = SpriteDictionary::Create();
    harness->RunFrames(2);
    EXPECT_TRUE(sprites->buildingMaterial.Empty());
}

TEST_F(SpriteDictionaryTest, PictureTablesAndRunTimeIcons) {
    auto* sprites = SpriteDictionary::Create();
    harness->RunFrames(1);
    ASSERT_EQ(sprites->ratingBox.size(), 5u);
    EXPECT_TRUE(sprites->defaultSpr.ContainsKey("accesary1"));
    // Stops the test on a missing table, since the next line goes through the pointer.
    ASSERT_NE(sprites->itemTypeRatingIcon.Find("glove"), nullptr);
    EXPECT_NE(sprites->itemTypeRatingIcon.Find("glove")->Find(5), nullptr);
    EXPECT_TRUE(sprites->passiveSkillSprDic.ContainsKey("redHero"));
    ASSERT_NE(sprites->smallSprDic.Find("w"), nullptr);
    EXPECT_NE(sprites->smallSprDic.Find("w")->Find("1010"), nullptr);

    EXPECT_EQ(sprites->ItemIcon("glove", "redHeroGlove"), "Sprite/itemIcon/redHeroGlove");
    EXPECT_EQ(sprites->ItemIcon("normal", "uppercut"), "Sprite/skillIcon/uppercut");
    // One entry, because "normal" icons come from the skill folder and are not counted under
    // "glove".
    EXPECT_EQ(sprites->itemSpr.Find("glove")->Count(), 1u);
    EXPECT_EQ(sprites->ItemIcon("glove", "redHeroGlove"), "Sprite/itemIcon/redHeroGlove") << "asked twice, stored once";
    EXPECT_EQ(sprites->itemSpr.Find("glove")->Count(), 1u);
    EXPECT_EQ(SpriteDictionary::AddIcon(sprites->buildingSpr, "Sprite/buildingIcon/", "r1_0"),
              "Sprite/buildingIcon/r1_0");
}
