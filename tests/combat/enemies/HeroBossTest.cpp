// The fallen hero and its clones in a headless battle: the boss is spawned from its template, its
// operations are called through its animation driver or left to its engage loop, and the hit source,
// the enemy group, the battle's enemy count and the units' positions are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/enemies/HeroAI.h"
#include "combat/units/CommonAI.h"
#include "support/BattleUnitWorld.h"

namespace {

constexpr float kFar = 20.0f;  // a hero this far away is never engaged, only faced

float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

class HeroBossTest : public BattleUnitWorld {
protected:
    // The boss at the origin, standing still, set up; the hero's stand-in at `heroAt`.
    BossAction* StartBoss(const glm::vec3& heroAt, float power = 10.0f, float health = 1000.0f, float speed = 0.0f) {
        MakeHero(heroAt);
        BossAction* boss = SpawnBoss("hero", glm::vec3(0.0f), power, health, speed);
        world->RunFrames(2);
        return boss;
    }
    static engine::GameObject* Source(EnemyAction* unit) { return unit->gameObject->Child(0)->Child(0); }
    static engine::SphereCollider* Sphere(EnemyAction* unit) {
        return Source(unit)->GetComponent<engine::SphereCollider>();
    }
    // The clones standing in the enemy group now.
    std::vector<BossAction*> Clones() const {
        std::vector<BossAction*> found;
        for (size_t i = 0; i < enemyGroup->ChildCount(); ++i) {
            engine::GameObject* child = enemyGroup->Child(i);
            auto* action = child->GetComponent<BossAction>();
            if (action && !child->IsDestroying() && action->unitData.type == "clone") found.push_back(action);
        }
        return found;
    }
    // Takes every unit off the field before the next case.
    void ClearBattle() {
        for (size_t i = 0; i < enemyGroup->ChildCount(); ++i) engine::Destroy(enemyGroup->Child(i));
        for (size_t i = 0; i < userGroup->ChildCount(); ++i) engine::Destroy(userGroup->Child(i));
        world->RunFrames(2);
        ASSERT_EQ(enemyGroup->ChildCount(), 0u);
    }
    // Forces the engage loop's draw: the boss's pattern table of `attackType` holds `key` alone.
    void OnlyPattern(const std::string& key) {
        patterns->SetNormalAttackPatternDic();
        patterns->heroMeleeAttackPatternDic = patterns->heroRangeAttackPatternDic = {{key, 0.0f}};
    }
};

// Every swing sends a radius-1 zone 2 units along the line to the hero in 0.1 s, hits there until 0.2 s
// and is then switched off and brought home; the hit source's frame stays turned toward that swing.
TEST_F(HeroBossTest, SwordSwingReachesTowardTheHero) {
    struct Case { std::string operation; glm::vec3 hero; };
    for (const auto& c : std::vector<Case>{{"attack0", {0.0f, 0.0f, kFar}},
                                           {"attack2", {kFar, 0.0f, 0.0f}},
                                           {"attack5", {-14.0f, 0.0f, -14.0f}},
                                           {"counter", {-kFar, 0.0f, 3.0f}}}) {
        SCOPED_TRACE(c.operation);
        BossAction* boss = StartBoss(c.hero);
        // As an engagement leaves it: the hero taken as target and the line to it read.
        boss->target = userGroup->Child(0);
        boss->CheckTargetVector();
        const float angle = BossAI::AngleOf(boss->targetVector);
        const glm::vec3 toHero = CommonAI::Normalize(c.hero - boss->transform().Position());
        engine::GameObject* parent = boss->gameObject->Child(0);

        ASSERT_TRUE(Rig(boss)->CallMethod(c.operation));
        EXPECT_TRUE(Sphere(boss)->Enabled());
        EXPECT_FLOAT_EQ(Sphere(boss)->radius, 1.0f);
        world->RunSeconds(0.13f);
        EXPECT_TRUE(Sphere(boss)->Enabled());
        EXPECT_NEAR(Source(boss)->transform.localPosition.z, 2.0f, 1e-3f);
        const glm::vec3 reach = Source(boss)->transform.Position() - parent->transform.Position();
        EXPECT_NEAR(glm::dot(CommonAI::Normalize(reach), toHero), 1.0f, 1e-3f);

        world->RunSeconds(0.15f);
        EXPECT_FALSE(Sphere(boss)->Enabled());
        EXPECT_FLOAT_EQ(Sphere(boss)->radius, 0.3f);
        EXPECT_NEAR(glm::length(Source(boss)->transform.localPosition - glm::vec3(0.0f, 0.0f, 0.1f)), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(parent->transform.Forward(), BossAI::DirectionOf(angle)), 1.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(parent->transform.Forward(), toHero), 1.0f, 1e-3f);

        ClearBattle();
    }
}

// The finishing strike hits where the hit source stands, radius 1, for 0.2 s; after a swing that is
// the home spot in the swing's turned frame.
TEST_F(HeroBossTest, FinishingStrikeHitsCloseForAMoment) {
    BossAction* boss = StartBoss({kFar, 0.0f, 0.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("attack5"));
    world->RunSeconds(0.4f);
    const glm::vec3 home = Source(boss)->transform.Position();

    ASSERT_TRUE(Rig(boss)->CallMethod("attack3"));
    EXPECT_TRUE(Sphere(boss)->Enabled());
    EXPECT_FLOAT_EQ(Sphere(boss)->radius, 1.0f);
    world->RunSeconds(0.15f);
    EXPECT_TRUE(Sphere(boss)->Enabled());
    EXPECT_NEAR(glm::length(Source(boss)->transform.Position() - home), 0.0f, 1e-4f);
    world->RunSeconds(0.1f);
    EXPECT_FALSE(Sphere(boss)->Enabled());
    EXPECT_FLOAT_EQ(Sphere(boss)->radius, 0.3f);
}

// The summon happens only for the first unit of a group of at most three; the clone appears beside
// the summoner, is counted once as a living enemy and is marked as summoned.
TEST_F(HeroBossTest, SummonRule) {
    struct Case { int others; bool bossFirst; bool summons; };
    for (auto c : std::vector<Case>{{0, true, true},
                                    {1, true, true},
                                    {2, true, true},
                                    {3, true, false},
                                    {1, false, false},
                                    {2, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.others << " others, boss first " << c.bossFirst);
        BossAction* boss = StartBoss({kFar, 0.0f, 0.0f});
        for (int i = 0; i < c.others; ++i) engine::GameObject::Create("otherUnit", enemyGroup);
        if (!c.bossFirst) boss->gameObject->SetAsLastSibling();
        const int before = battle->netTotalEnemy;
        const size_t units = enemyGroup->ChildCount();

        ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
        world->RunFrames(2);
        EXPECT_EQ(enemyGroup->ChildCount(), units + (c.summons ? 1u : 0u));
        EXPECT_EQ(battle->netTotalEnemy, before + (c.summons ? 1 : 0));
        const std::vector<BossAction*> clones = Clones();
        ASSERT_EQ(clones.size(), c.summons ? 1u : 0u);
        if (c.summons) {
            BossAction* clone = clones[0];
            EXPECT_EQ(clone->unitData.name, "hero");
            EXPECT_TRUE(clone->isSummon);
            EXPECT_NE(clone->gameObject->GetComponent<HeroAI>(), nullptr);
            const glm::vec3 offset = clone->transform().Position() - boss->transform().Position();
            EXPECT_LE(std::fabs(offset.x), 1.0f);
            EXPECT_LE(std::fabs(offset.z), 1.0f);
        }
        ClearBattle();
    }
}

// Clones do not summon while the boss leads the group; once the boss is gone, the clone that leads
// it now summons like the boss did.
TEST_F(HeroBossTest, CloneLeadingTheGroupSummons) {
    BossAction* boss = StartBoss({kFar, 0.0f, 0.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
    world->RunFrames(2);
    ASSERT_EQ(Clones().size(), 1u);
    BossAction* clone = Clones()[0];
    ASSERT_TRUE(Rig(clone)->CallMethod("attack4"));
    world->RunFrames(2);
    EXPECT_EQ(Clones().size(), 1u);

    engine::Destroy(boss->gameObject);
    world->RunFrames(2);
    ASSERT_EQ(enemyGroup->Child(0), clone->gameObject);
    ASSERT_TRUE(Rig(clone)->CallMethod("attack4"));
    world->RunFrames(2);
    EXPECT_EQ(Clones().size(), 2u);
}

// A clone's stats are a tenth of the boss's power and maximum health (not its current health),
// rounded half to even; it is never born dead nor unable to walk.
TEST_F(HeroBossTest, CloneStatsFromTheBoss) {
    struct Case { float power, health, maxHealth, speed; float clonePower, cloneHealth, cloneSpeed; };
    for (auto c : std::vector<Case>{{25.0f, 250.0f, 250.0f, 2.0f, 2.0f, 25.0f, 2.0f},
                                    {35.0f, 100.0f, 350.0f, 1.5f, 4.0f, 35.0f, 1.5f},
                                    {15.0f, 15.0f, 15.0f, 0.0f, 2.0f, 2.0f, 1.0f},
                                    {7.0f, 3.0f, 25.0f, 1.0f, 1.0f, 2.0f, 1.0f},
                                    {45.0f, 1.0f, 7.0f, 1.0f, 4.0f, 1.0f, 1.0f},
                                    {0.0f, 1.0f, 4.0f, 0.0f, 0.0f, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " max health " << c.maxHealth);
        BossAction* boss = StartBoss({kFar, 0.0f, 0.0f}, c.power, c.maxHealth, c.speed);
        boss->unitData.health = c.health;
        ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
        world->RunFrames(2);
        ASSERT_EQ(Clones().size(), 1u);
        const UnitData& clone = Clones()[0]->unitData;
        EXPECT_EQ(clone.power, c.clonePower);
        EXPECT_EQ(clone.health, c.cloneHealth);
        EXPECT_EQ(clone.health100, c.cloneHealth);
        EXPECT_EQ(clone.speed, c.cloneSpeed);
        EXPECT_FALSE(Clones()[0]->check);  // alive: no death step
        ClearBattle();
    }
}

// Each clone leaves the battle's count of living enemies once, also when two die in the same step.
TEST_F(HeroBossTest, CloneDeathsCountOnce) {
    BossAction* boss = StartBoss({kFar, 0.0f, 0.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
    world->RunFrames(2);
    ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
    world->RunFrames(2);
    ASSERT_EQ(Clones().size(), 2u);
    EXPECT_EQ(battle->netTotalEnemy, 3);
    for (BossAction* clone : Clones()) clone->unitData.health = 0.0f;
    world->RunFrames(3);
    EXPECT_EQ(battle->netTotalEnemy, 1);
    world->RunSeconds(kEnemyRemoveSeconds + 0.5f);
    EXPECT_EQ(battle->netTotalEnemy, 1);
    EXPECT_TRUE(Clones().empty());
}

// A clone of a boss that stands still walks up to the hero and attacks it.
TEST_F(HeroBossTest, CloneWalksToTheHeroAndAttacks) {
    const glm::vec3 heroAt{0.0f, 0.0f, 11.0f};
    BossAction* boss = StartBoss(heroAt);
    ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
    world->RunFrames(2);
    ASSERT_EQ(Clones().size(), 1u);
    BossAction* clone = Clones()[0];
    const float start = Flat(clone->transform().Position(), heroAt);
    ASSERT_TRUE(world->RunUntil([&] { return clone->isEngage; }, 15.0f));
    EXPECT_LT(Flat(clone->transform().Position(), heroAt), start - 4.0f);
    const std::vector<std::string> attacks{"attack0", "attack1", "attack2", "attack3", "attack4", "attack5",
                                           "dash",    "counter_ready"};
    EXPECT_TRUE(world->RunUntil(
        [&] { return std::find(attacks.begin(), attacks.end(), BodyAnimation(clone)) != attacks.end(); }, 2.0f));
    EXPECT_GT(clone->unitData.health, 0.0f);
}

// After the dash and after the finishing strike the engage loop moves the boss only once the
// animation's "dash" event has come: the dash stops 1 unit short of the hero, the strike's dash runs
// 7 units along the line to the hero. The event also takes the boss's hit box away.
TEST_F(HeroBossTest, DashesWaitForTheirEvent) {
    struct Case { std::string key; glm::vec3 hero; float travelled; };
    for (const auto& c : std::vector<Case>{{"dash", {3.0f, 0.0f, 3.0f}, std::hypot(3.0f, 3.0f) - 1.0f},
                                           {"dash", {0.0f, 0.0f, -4.5f}, 3.5f},
                                           {"attack3", {-3.0f, 0.0f, 0.0f}, 7.0f}}) {
        SCOPED_TRACE(c.key);
        OnlyPattern(c.key);
        BossAction* boss = StartBoss(c.hero);
        ASSERT_TRUE(world->RunUntil([&] { return boss->WaitsForDash(); }, 3.0f));
        EXPECT_EQ(BodyAnimation(boss), c.key);
        const glm::vec3 start = boss->transform().Position();
        EXPECT_TRUE(boss->gameObject->Child(1)->ActiveSelf());
        // Until the event the boss stands where it began.
        ASSERT_TRUE(world->RunUntil([&] { return !boss->WaitsForDash(); }, 1.0f));
        EXPECT_LT(Flat(boss->transform().Position(), start), 0.05f);
        EXPECT_FALSE(boss->gameObject->Child(1)->ActiveSelf());
        world->RunSeconds(1.1f);
        const glm::vec3 end = boss->transform().Position();
        EXPECT_NEAR(Flat(end, start), c.travelled, 0.1f);
        EXPECT_NEAR(glm::dot(CommonAI::Normalize(end - start), CommonAI::Normalize(c.hero - start)), 1.0f, 1e-3f);
        ClearBattle();
    }
}

// The guard: "counter_ready" raises it through its "defense" event; a hit on it makes the boss play
// "counter", whose swing lowers the guard again.
TEST_F(HeroBossTest, GuardAndCounter) {
    OnlyPattern("counter_ready");
    BossAction* boss = StartBoss({0.0f, 0.0f, 1.0f});
    // A close hero may also draw the three-step combo first: wait for the guard.
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == "counter_ready"; }, 20.0f));
    EXPECT_FALSE(boss->nowDefense);
    ASSERT_TRUE(world->RunUntil([&] { return boss->nowDefense; }, 0.5f));

    Rig(boss)->CounterAnimation();  // what a hero hit on the guard does
    world->RunFrames(1);
    EXPECT_EQ(BodyAnimation(boss), "counter");
    EXPECT_TRUE(boss->nowDefense);
    ASSERT_TRUE(world->RunUntil([&] { return Sphere(boss)->Enabled(); }, 0.5f));
    EXPECT_FALSE(boss->nowDefense);
    EXPECT_FLOAT_EQ(Sphere(boss)->radius, 1.0f);
}
