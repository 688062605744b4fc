// The electric boss in a headless battle: its lightning strikes (warning circle, then three bolts),
// the random lightning around it, the balls it throws in a fan and a cross, its crater, what its hit
// animation stops, and its pools over a long fight.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/ElectricBossAI.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "items/HeroStats.h"
#include "support/BattleHero.h"
#include "support/BattleUnitWorld.h"

namespace {
const std::string kBoss = ElectricBossAI::kUnitKey;
}  // namespace

class ElectricBoss : public BattleUnitWorld {
protected:
    // A boss held still (it fights only when a test tells it to) aimed at `target`.
    BossAction* StillBoss(const glm::vec3& at, engine::GameObject* target) {
        BossAction* boss = SpawnBoss(kBoss, at);
        boss->isBind = true;
        boss->target = engine::Ref<engine::GameObject>(target);
        world->RunFrames(1);  // the AI's start-up pools the boss's effects
        boss->CheckTargetVector();
        return boss;
    }

    const EffectManager::Pool* OwnPool(const std::string& key) const {
        return effectManager->AttackPool(key, BossTemplateKey(kBoss, key));
    }
    // The boss's effects of `key` out of their pool now, in the order they were shown.
    std::vector<engine::GameObject*> InUse(const std::string& key) const {
        std::vector<engine::GameObject*> found;
        const EffectManager::Pool* pool = OwnPool(key);
        engine::GameObject* shown = effectManager->usingAttackEffect.Get();
        if (!pool || !shown) return found;
        for (size_t i = 0; i < shown->ChildCount(); ++i) {
            engine::GameObject* copy = shown->Child(i);
            if (!copy->ActiveInHierarchy() || copy->IsDestroying()) continue;
            for (const auto& own : pool->copies)
                if (own.Get() == copy) found.push_back(copy);
        }
        return found;
    }
    static float Yaw(const engine::GameObject* object) {
        const glm::vec3 f = object->transform.Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // A yaw brought into (-180, 180].
    static float Wrapped(float yaw) {
        while (yaw > 180.0f) yaw -= 360.0f;
        while (yaw <= -180.0f) yaw += 360.0f;
        return yaw;
    }
    static void ExpectNearVec(const glm::vec3& got, const glm::vec3& want, float tolerance = 1e-3f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
        EXPECT_NEAR(got.z, want.z, tolerance);
    }
};

// One strike on the hero: the warning circle on the spot for 2 s, then three bolts 0.1 s apart, each
// 5 above the spot and half a unit nearer the camera, pointing down, the boss their attacker; each
// bolt back in its pool a second after it fell.
TEST_F(ElectricBoss, StrikeTimeline) {
    const glm::vec3 spot{3.0f, 0.0f, 2.0f};
    TestTarget* hero = MakeHero(spot);
    BossAction* boss = StillBoss({-2.0f, 0.0f, 0.0f}, hero->gameObject);
    ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
    struct Point { float at; size_t circles, bolts; };
    float now = 0.0f;
    for (const Point& p : std::vector<Point>{{0.05f, 1, 0},
                                             {1.0f, 1, 0},
                                             {1.95f, 1, 0},
                                             {2.05f, 0, 1},
                                             {2.15f, 0, 2},
                                             {2.25f, 0, 3},
                                             {3.05f, 0, 2},
                                             {3.15f, 0, 1},
                                             {3.3f, 0, 0}}) {
        SCOPED_TRACE(p.at);
        world->RunSeconds(p.at - now);
        now = p.at;
        std::vector<engine::GameObject*> circles = InUse("caution"), bolts = InUse("thunder");
        EXPECT_EQ(circles.size(), p.circles);
        EXPECT_EQ(bolts.size(), p.bolts);
        for (engine::GameObject* circle : circles) {
            ExpectNearVec(circle->transform.Position(), spot);
            EXPECT_NEAR(circle->GetComponent<CautionMark>()->circleRadius, ElectricBossAI::kCautionRadius, 1e-6f);
        }
        for (engine::GameObject* bolt : bolts) {
            ExpectNearVec(bolt->transform.Position(), spot + glm::vec3(0.0f, 5.0f, -0.5f));
            ExpectNearVec(bolt->transform.Forward(), {0.0f, -1.0f, 0.0f});
            auto* source = bolt->GetComponent<EnemyHitSourceColliderScript>();
            EXPECT_EQ(source->attacker.Get(), boss->gameObject);
            EXPECT_FALSE(source->isBullet);
            EXPECT_EQ(source->constDmg, 0.0f);
        }
    }
}

// Slow motion stretches a strike: at half speed the circle shows for 4 s before the first bolt.
TEST_F(ElectricBoss, StrikeFollowsTheTimeScale) {
    struct Case { float scale, beforeBolt, afterBolt; };
    for (const Case& c : std::vector<Case>{{1.0f, 1.95f, 2.05f}, {0.5f, 3.9f, 4.1f}}) {
        SCOPED_TRACE(c.scale);
        TestTarget* hero = MakeHero({1.0f, 0.0f, 2.0f});
        BossAction* boss = StillBoss(glm::vec3(0.0f), hero->gameObject);
        engine::Time::timeScale = c.scale;
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
        world->RunSeconds(c.beforeBolt);
        EXPECT_EQ(InUse("thunder").size(), 0u);
        EXPECT_EQ(InUse("caution").size(), 1u);
        world->RunSeconds(c.afterBolt - c.beforeBolt);
        EXPECT_EQ(InUse("thunder").size(), 1u);
        engine::Time::timeScale = 1.0f;
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(2.0f);
    }
}

// The strike falls where the hero stood when the event fired: a hero who stays is hurt, one who
// walks out of the circle within the 2 s is not; the hit zone is on the spot, not half a unit off.
TEST_F(ElectricBoss, StrikeHitsOnlyWhereTheHeroStood) {
    HeroStats::Instance()->finalStat.Set("dodgeRate", 0.0f);
    struct Case { const char* what; glm::vec3 moveTo; bool hurt; };
    for (const Case& c : std::vector<Case>{{"stays", {0.0f, 0.0f, 0.0f}, true},
                                           {"steps a little", {0.5f, 0.0f, 0.4f}, true},
                                           {"walks out", {3.5f, 0.0f, 0.0f}, false},
                                           {"walks toward the camera", {0.0f, 0.0f, -3.0f}, false}}) {
        SCOPED_TRACE(c.what);
        UserAction* hero = MakeBattleHero(userGroup, {0.0f, 0.0f, 0.0f}, 1000.0f);
        BossAction* boss = StillBoss({-5.0f, 0.0f, 4.0f}, hero->gameObject);
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
        world->RunSeconds(1.0f);
        hero->transform().localPosition = c.moveTo;
        world->RunSeconds(2.0f);
        EXPECT_EQ(hero->unitData.health < 1000.0f, c.hurt) << hero->unitData.health;
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(1.5f);
    }
}

// Random lightning: five strikes at once, each on its own spot within 6 of the boss on each ground
// axis, at the boss's height. Over a long fight the spots cover the square, and the warning circles,
// which remove themselves, are made again by their pool as it runs short, without a complaint.
TEST_F(ElectricBoss, RandomLightningOverALongFight) {
    engine::Random::Game().Seed(19);
    TestTarget* hero = MakeHero({0.0f, 0.0f, 5.0f});
    const glm::vec3 at{4.0f, 0.5f, -3.0f};
    BossAction* boss = StillBoss(at, hero->gameObject);
    engine::Log::Clear();
    glm::vec2 low{100.0f}, high{-100.0f};
    const int rounds = 16;  // 80 strikes: more than the circles the pool starts with
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(Rig(boss)->CallMethod("attack1"));
        world->RunFrames(1);
        std::vector<engine::GameObject*> circles = InUse("caution");
        ASSERT_EQ(circles.size(), 5u);
        std::set<std::pair<float, float>> spots;
        for (engine::GameObject* circle : circles) {
            const glm::vec3 p = circle->transform.Position() - at;
            EXPECT_LE(std::abs(p.x), 6.0f);
            EXPECT_LE(std::abs(p.z), 6.0f);
            EXPECT_NEAR(p.y, 0.0f, 1e-4f);
            low = glm::min(low, glm::vec2(p.x, p.z));
            high = glm::max(high, glm::vec2(p.x, p.z));
            spots.insert({p.x, p.z});
        }
        EXPECT_EQ(spots.size(), 5u);
        world->RunSeconds(2.25f);
        EXPECT_EQ(InUse("thunder").size(), 15u);
        world->RunSeconds(1.0f);
    }
    EXPECT_LT(low.x, -4.5f);
    EXPECT_LT(low.y, -4.5f);
    EXPECT_GT(high.x, 4.5f);
    EXPECT_GT(high.y, 4.5f);
    const EffectManager::Pool* circles = OwnPool("caution");
    ASSERT_NE(circles, nullptr);
    EXPECT_LE(circles->LiveCopies(), circles->limit);
    EXPECT_TRUE(InUse("caution").empty());
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.level != engine::LogLevel::Info) ADD_FAILURE() << line.text;
}

// The balls: the fan goes out at the hero's heading + 20, the heading and - 20, in this order; the
// cross at 0/90/180/270 from a base of 0 or 45 by the draw, whatever the heading. Each ball starts on
// the boss, flies ahead, has the boss as its attacker and is back in its pool 2 s later.
TEST_F(ElectricBoss, FanAndCross) {
    engine::Random::Game().Seed(7);
    struct Case { glm::vec3 hero; float heading; };
    std::set<float> crossBases;
    for (const Case& c : std::vector<Case>{{{6.0f, 0.0f, 6.0f}, 45.0f},
                                           {{-8.0f, 0.0f, 0.0f}, -90.0f},
                                           {{-4.0f, 0.0f, -6.9282f}, -150.0f},
                                           {{0.0f, 0.0f, 8.0f}, 0.0f}}) {
        SCOPED_TRACE(c.heading);
        TestTarget* hero = MakeHero(c.hero);
        BossAction* boss = StillBoss(glm::vec3(0.0f), hero->gameObject);
        // The fan through the engage loop's own animation and its event.
        Rig(boss)->AttackAnimation("attack4", false);
        ASSERT_TRUE(world->RunUntil([&] { return !InUse("electricBall").empty(); }, 2.0f));
        std::vector<engine::GameObject*> fan = InUse("electricBall");
        ASSERT_EQ(fan.size(), 3u);
        const float turns[] = {20.0f, 0.0f, -20.0f};
        for (size_t i = 0; i < fan.size(); ++i) {
            EXPECT_NEAR(Wrapped(Yaw(fan[i]) - c.heading - turns[i]), 0.0f, 1.0f) << i;
            EXPECT_EQ(fan[i]->GetComponent<EnemyHitSourceColliderScript>()->attacker.Get(), boss->gameObject);
            EXPECT_LT(glm::length(fan[i]->transform.Position() * glm::vec3(1, 0, 1)), 0.5f);
        }
        world->RunSeconds(1.0f);
        ASSERT_EQ(InUse("electricBall").size(), 3u);
        for (size_t i = 0; i < fan.size(); ++i) {
            const glm::vec3 flown = fan[i]->transform.Position();
            EXPECT_GT(glm::dot(flown, BossAI::DirectionOf(c.heading + turns[i])), 4.0f);
        }
        world->RunSeconds(1.1f);
        EXPECT_TRUE(InUse("electricBall").empty());

        // Two crosses each, the angles absolute.
        for (int cross = 0; cross < 2; ++cross) {
            ASSERT_TRUE(Rig(boss)->CallMethod("attack3"));
            world->RunFrames(1);
            std::vector<engine::GameObject*> balls = InUse("electricBall");
            ASSERT_EQ(balls.size(), 4u);
            const float base = Wrapped(std::round(Yaw(balls[0])));
            EXPECT_TRUE(base == 0.0f || base == 45.0f) << base;
            crossBases.insert(base);
            for (size_t i = 0; i < balls.size(); ++i)
                EXPECT_NEAR(Wrapped(Yaw(balls[i]) - base - 90.0f * static_cast<float>(i)), 0.0f, 0.01f) << i;
            world->RunSeconds(2.1f);
        }
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
    EXPECT_EQ(crossBases, (std::set<float>{0.0f, 45.0f}));
}

// The crater under the boss is the boss's own, even where an ordinary enemy pooled a crater of its
// own under the same key first; it sits 1.8 below the boss and goes back after 1 s.
TEST_F(ElectricBoss, CraterIsTheBossesOwn) {
    TestTarget* hero = MakeHero({0.0f, 0.0f, 3.0f});
    EnemyAction* tank = Spawn("tankerRush", {8.0f, 0.0f, 8.0f}, 0.0f);
    tank->isBind = true;
    world->RunFrames(1);
    BossAction* boss = StillBoss({1.0f, 0.0f, -1.0f}, hero->gameObject);
    ASSERT_TRUE(Rig(boss)->CallMethod("attack0"));
    std::vector<engine::GameObject*> craters = InUse("crater");
    ASSERT_EQ(craters.size(), 1u);
    ExpectNearVec(craters[0]->transform.Position(), {1.0f, -1.8f, -1.0f});
    EXPECT_EQ(craters[0]->GetComponent<EnemyHitSourceColliderScript>()->attacker.Get(), boss->gameObject);
    const EffectManager::Pool* tanks = effectManager->AttackPool("crater");
    ASSERT_NE(tanks, nullptr);
    EXPECT_NE(tanks->templateKey, BossTemplateKey(kBoss, "crater"));
    world->RunSeconds(1.1f);
    EXPECT_TRUE(InUse("crater").empty());
}

// The hit animation stops the strikes still waiting behind their circles: the circles shown stay
// until their time ends, but no bolt falls; balls already out fly on.
TEST_F(ElectricBoss, HitStopsWaitingStrikesButNotBalls) {
    TestTarget* hero = MakeHero({0.0f, 0.0f, 5.0f});
    BossAction* boss = StillBoss(glm::vec3(0.0f), hero->gameObject);
    ASSERT_TRUE(Rig(boss)->CallMethod("attack1"));
    ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
    ASSERT_TRUE(Rig(boss)->CallMethod("attack3"));
    world->RunSeconds(1.0f);
    Rig(boss)->HitAnimation();
    world->RunSeconds(0.5f);
    EXPECT_EQ(InUse("caution").size(), 6u);
    EXPECT_EQ(InUse("electricBall").size(), 4u);
    bool bolt = false;
    world->RunUntil(
        [&] {
            bolt = bolt || !InUse("thunder").empty();
            return false;
        },
        2.0f);
    EXPECT_FALSE(bolt);
    EXPECT_TRUE(InUse("caution").empty());
    // A strike begun after the stun runs whole.
    ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
    world->RunSeconds(2.25f);
    EXPECT_EQ(InUse("thunder").size(), 3u);
}

// The engage loop plays each attack from the boss's pattern table, and the animation's event reaches
// the attack: five circles, one circle on the hero, a cross of four, a fan of three.
TEST_F(ElectricBoss, EngageLoopReachesEachAttack) {
    struct Case { const char* key; const char* effect; size_t count; };
    for (const Case& c : std::vector<Case>{{"attack1", "caution", 5},
                                           {"attack2", "caution", 1},
                                           {"attack3", "electricBall", 4},
                                           {"attack4", "electricBall", 3}}) {
        SCOPED_TRACE(c.key);
        world->RunFrames(1);  // the pattern tables are filled when the battle starts
        patterns->electricBossAttackPatternDic = {{c.key, 0.0f}};
        TestTarget* hero = MakeHero({0.0f, 0.0f, 2.0f}, 1.0e6f);
        BossAction* boss = SpawnBoss(kBoss, {0.0f, 0.0f, -1.0f});
        ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == c.key; }, 5.0f));
        ASSERT_TRUE(world->RunUntil([&] { return !InUse(c.effect).empty(); }, 2.0f));
        world->RunFrames(1);
        EXPECT_EQ(InUse(c.effect).size(), c.count);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(4.0f);
    }
}
