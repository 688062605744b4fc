// The completed equipment set's passives in a battle: their values by the set's lowest rating and
// the red hero's heal on hits, with the HUD gauge and the effect it shows.
#include "combat/units/BattleHudView.h"
#include "combat/units/PassiveSkillManager.h"
#include "items/HeroStats.h"
#include "support/BattleHero.h"
#include "support/BattleUnitWorld.h"

namespace {

// A HUD that counts the hero gauge updates.
class GaugeHud : public engine::Component, public BattleHudView {
public:
    int gaugeUpdates = 0;
    float gaugeHp = -1.0f, gaugeFull = -1.0f;
    void SetMonitorDamage() override {}
    void ChangeUserGauge(float hp, float fullHp) override { ++gaugeUpdates, gaugeHp = hp, gaugeFull = fullHp; }
    void ChargingGaugeEffectRemove(int) override {}
    void ChargingGaugeEffectRemoveAll() override {}
    void RescaleChargingGauge(float, float) override {}
    void ChangeEnemyGauge(const std::string&, float, float, engine::Component*) override {}
};

class SetPassive : public BattleUnitWorld {
protected:
    void SetUp() override {
        BattleUnitWorld::SetUp();
        effectManager->effectDictionary.emplace_back("heal", "effect/heal");
        effectManager->SetInit();
        hud = engine::GameObject::Create("UI", engine::GameObject::Create("UICamera"))->AddComponent<GaugeHud>();
        hero = MakeBattleHero(userGroup, {0.0f, 0.0f, 0.0f});
        world->RunFrames(1);
    }

    static void WearSet(const char* set, int minRating) {
        HeroStats::Instance()->setSkill = set;
        HeroStats::Instance()->minSetRating = minRating;
    }

    GaugeHud* hud = nullptr;
    UserAction* hero = nullptr;
};

}  // namespace

// Ratings outside 1 to 5 (no set piece, a broken save) give the values without a level.
TEST_F(SetPassive, ValuesFollowTheLowestRatingOfTheSet) {
    struct Case {
        int rating;
        float dodge, spFactor;
    };
    for (const Case c : {Case{0, 0.0f, 1.0f}, Case{1, 0.05f, 1.2f}, Case{2, 0.1f, 1.4f}, Case{3, 0.15f, 1.6f},
                         Case{4, 0.2f, 1.8f}, Case{5, 0.25f, 2.0f}, Case{6, 0.0f, 1.0f}, Case{-1, 0.0f, 1.0f}}) {
        SCOPED_TRACE(c.rating);
        WearSet("semiHero", c.rating);
        EXPECT_FLOAT_EQ(PassiveSkillManager::ActiveSemiHeroPassive(), c.dodge);
        EXPECT_FLOAT_EQ(PassiveSkillManager::ActiveMagicalFrillPassive(), 1.0f);
        EXPECT_FALSE(PassiveSkillManager::ActivePowerSuitPassive());
        WearSet("magicalFrill", c.rating);
        EXPECT_FLOAT_EQ(PassiveSkillManager::ActiveMagicalFrillPassive(), c.spFactor);
        EXPECT_FLOAT_EQ(PassiveSkillManager::ActiveSemiHeroPassive(), 0.0f);
        WearSet("powerSuit", c.rating);
        EXPECT_TRUE(PassiveSkillManager::ActivePowerSuitPassive());
        EXPECT_FALSE(PassiveSkillManager::ActiveTacticalPassive());
        WearSet("tactical", c.rating);
        EXPECT_TRUE(PassiveSkillManager::ActiveTacticalPassive());
        EXPECT_FALSE(PassiveSkillManager::ActivePowerSuitPassive());
    }
    WearSet("", 5);  // no complete set
    EXPECT_FLOAT_EQ(PassiveSkillManager::ActiveSemiHeroPassive(), 0.0f);
    EXPECT_FLOAT_EQ(PassiveSkillManager::ActiveMagicalFrillPassive(), 1.0f);
    EXPECT_FALSE(PassiveSkillManager::ActiveTacticalPassive());
}

// Over many hits the heal comes about as often as the level says, each time by the level's amount,
// with the HUD told the new HP and the "heal" effect shown on the hero.
TEST_F(SetPassive, TheRedHeroHealsOnSomeHitsByItsLevel) {
    struct Case {
        int rating;
        float heal;
        int fewest, most;  // heals of 400 hits (expected 0, 20, 60, 100)
    };
    for (const Case c : {Case{0, 0.0f, 0, 0}, Case{1, 1.0f, 5, 40}, Case{3, 2.0f, 35, 90}, Case{5, 2.0f, 70, 135}}) {
        SCOPED_TRACE(c.rating);
        WearSet("redHero", c.rating);
        hud->gaugeUpdates = 0;
        hero->unitData.health = 10.0f;
        hero->unitData.health100 = 10000.0f;
        for (int hit = 0; hit < 400; ++hit) PassiveSkillManager::ActiveRedHeroPassive(*hero);
        EXPECT_GE(hud->gaugeUpdates, c.fewest);
        EXPECT_LE(hud->gaugeUpdates, c.most);
        EXPECT_FLOAT_EQ(hero->unitData.health, 10.0f + c.heal * static_cast<float>(hud->gaugeUpdates));
        if (hud->gaugeUpdates > 0) {
            EXPECT_FLOAT_EQ(hud->gaugeHp, hero->unitData.health);
            EXPECT_FLOAT_EQ(hud->gaugeFull, 10000.0f);
        }
    }
    const EffectManager::Pool* heals = effectManager->CharacterPool("heal");
    ASSERT_NE(heals, nullptr);
    EXPECT_GT(heals->LiveCopies(), 0);

    // The heal stops at full HP; another set never heals.
    WearSet("redHero", 5);
    hero->unitData.health = 99.5f;
    hero->unitData.health100 = 100.0f;
    for (int hit = 0; hit < 200; ++hit) PassiveSkillManager::ActiveRedHeroPassive(*hero);
    EXPECT_FLOAT_EQ(hero->unitData.health, 100.0f);
    WearSet("semiHero", 5);
    hero->unitData.health = 50.0f;
    for (int hit = 0; hit < 200; ++hit) PassiveSkillManager::ActiveRedHeroPassive(*hero);
    EXPECT_FLOAT_EQ(hero->unitData.health, 50.0f);
}
