// The white crystal boss in a headless battle: its attacks are called by name through its animation
// driver (or played by its engage loop), the clock runs, and what they leave in the pools is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/WhiteCrystalAI.h"
#include "engine/core/Random.h"
#include "support/BattleUnitWorld.h"

namespace {
std::string Key(const char* name) { return BossTemplateKey("whiteCrystal", name); }
}  // namespace

class WhiteCrystalTest : public BattleUnitWorld {
protected:
    // The boss at `at` with the hero's stand-in at `heroAt`; it has found the hero and faces it, and is
    // held out of its own engage loop so that only the attacks a test calls run.
    BossAction* HeldBoss(const glm::vec3& at, const glm::vec3& heroAt) {
        hero = MakeHero(heroAt);
        BossAction* boss = EngagedBoss("whiteCrystal", at, hero->gameObject);
        ai = boss->gameObject->GetComponent<whiteCrystalAI>();
        return boss;
    }

    // The copies of effect `key` shown and not yet back in their pool (active or not).
    std::vector<engine::GameObject*> Out(const char* key) const { return CopiesOut(key, Key(key)); }
    std::vector<engine::GameObject*> Flying(const char* key) const {
        std::vector<engine::GameObject*> found = Out(key);
        std::erase_if(found, [](engine::GameObject* g) { return !g->ActiveInHierarchy(); });
        return found;
    }
    int SwingsShown() const {
        return static_cast<int>(CopiesOut(effectManager->CharacterPool("swing"), true).size());
    }
    static engine::GameObject* HitSource(BossAction* boss) { return boss->gameObject->Child(0)->Child(0); }

    TestTarget* hero = nullptr;
    whiteCrystalAI* ai = nullptr;
};

// The spiral fires one small icicle every 0.1 s at the fixed yaws 0, -18, ..., -342, each starting half
// a unit ahead of the boss in its own direction, whatever the hero's position; a hit stops it.
TEST_F(WhiteCrystalTest, SpiralTurnsOnceInTwentyShots) {
    // hitAfter: the boss is hit after that many shots (0: never).
    struct Case { glm::vec3 heroAt; int hitAfter; int shots; };
    for (const Case& c : std::vector<Case>{{{0.0f, 0.0f, 30.0f}, 0, 20}, {{-25.0f, 0.0f, -20.0f}, 0, 20},
                                           {{20.0f, 0.0f, 0.0f}, 8, 8}}) {
        SCOPED_TRACE(c.shots);
        BossAction* boss = HeldBoss({2.0f, 0.0f, 1.0f}, c.heroAt);
        const glm::vec3 from = boss->transform().Position();
        ASSERT_TRUE(Rig(boss)->CallMethod("attack0"));
        std::vector<engine::GameObject*> seen;
        float clock = 0.0f;
        for (int i = 0; i < 20; ++i) {
            world->RunSeconds(0.1f * static_cast<float>(i) + 0.05f - clock);
            clock = 0.1f * static_cast<float>(i) + 0.05f;
            if (i + 1 == c.hitAfter) Rig(boss)->HitAnimation();
            for (engine::GameObject* shot : Out("icicleSmall")) {
                if (std::find(seen.begin(), seen.end(), shot) != seen.end()) continue;
                SCOPED_TRACE(i);
                const float yaw = -18.0f * static_cast<float>(seen.size());
                EXPECT_NEAR(YawGap(Yaw(shot->transform.Forward()), yaw), 0.0f, 0.01f);
                const glm::vec3 out = shot->transform.Position() - from;
                EXPECT_NEAR(YawGap(Yaw(out), yaw), 0.0f, 0.5f);
                EXPECT_GE(glm::length(glm::vec2(out.x, out.z)), 0.5f - 1e-3f);
                ExpectAttacker(shot, boss, true);
                seen.push_back(shot);
            }
            EXPECT_EQ(seen.size(), std::min<size_t>(static_cast<size_t>(i) + 1, static_cast<size_t>(c.shots)));
        }
        world->RunSeconds(1.2f);  // every shot back in its pool after its second
        EXPECT_TRUE(Out("icicleSmall").empty());
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// The swings follow their fixed order of nine and start over; "all" shows both swing effects, but
// the hit source ends on the right. The hit animation starts the order again from its first entry.
TEST_F(WhiteCrystalTest, SwingOrderAndItsRestart) {
    BossAction* boss = HeldBoss(glm::vec3(0.0f), {0.0f, 0.0f, 30.0f});
    engine::GameObject* source = HitSource(boss);
    auto* sphere = source->GetComponent<engine::SphereCollider>();
    struct Swing { const char* side; bool hitBefore; };
    const std::vector<Swing> swings{{"left", false},  {"right", false}, {"left", false}, {"both", false},
                                    {"both", false},  {"left", false},  {"right", false}, {"both", false},
                                    {"right", false}, {"left", false},  {"right", false},
                                    // after four more swings the boss is hit: the order starts again
                                    {"left", false},  {"left", true},   {"right", false}, {"left", false}};
    for (size_t i = 0; i < swings.size(); ++i) {
        const Swing& s = swings[i];
        SCOPED_TRACE(i);
        if (s.hitBefore) {
            Rig(boss)->HitAnimation();
            world->RunFrames(1);
            EXPECT_EQ(ai->attackNum, 0);
        }
        ASSERT_TRUE(Rig(boss)->CallMethod("attack1"));
        world->RunSeconds(0.15f);
        const bool both = std::string(s.side) == "both";
        EXPECT_EQ(SwingsShown(), both ? 2 : 1);
        EXPECT_TRUE(sphere->Enabled());
        EXPECT_FLOAT_EQ(sphere->radius, 1.0f);
        const float x = std::string(s.side) == "left" ? -1.0f : 1.0f;
        EXPECT_NEAR(source->transform.localPosition.x, x, 1e-3f);
        EXPECT_NEAR(source->transform.localPosition.z, 0.0f, 1e-3f);
        world->RunSeconds(0.2f);  // the swing over: the hit source off and home
        EXPECT_FALSE(sphere->Enabled());
        EXPECT_FLOAT_EQ(sphere->radius, 0.3f);
        EXPECT_NEAR(glm::distance(source->transform.localPosition, glm::vec3(0.0f, 0.0f, 0.1f)), 0.0f, 1e-4f);
        world->RunSeconds(0.35f);  // the swing effects gone
    }
}

// The big icicle flies at the hero and bursts after 2 s into eight small icicles at the fixed yaws 0,
// 45, ..., 315 from where it is; one that hit something before does not burst.
TEST_F(WhiteCrystalTest, BigIcicleBurstsUnlessItHit) {
    struct Case { glm::vec3 heroAt; bool wall; };
    for (const Case& c : std::vector<Case>{{{0.0f, 0.0f, 30.0f}, false},
                                           {{-21.0f, 0.0f, 21.0f}, false},
                                           {{0.0f, 0.0f, 30.0f}, true}}) {
        SCOPED_TRACE(c.wall ? "wall" : "open");
        BossAction* boss = HeldBoss(glm::vec3(0.0f), c.heroAt);
        engine::GameObject* wall = nullptr;
        if (c.wall) {
            wall = engine::GameObject::Create("wall");
            wall->transform.localPosition = {0.0f, 1.4f, 4.0f};
            wall->AddComponent<engine::BoxCollider>()->size = {4.0f, 3.0f, 0.5f};
        }
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
        world->RunFrames(1);
        ASSERT_EQ(Out("icicleBig").size(), 1u);
        engine::GameObject* big = Out("icicleBig")[0];
        ExpectAttacker(big, boss, true);
        EXPECT_NEAR(YawGap(Yaw(big->transform.Forward()), Yaw(c.heroAt)), 0.0f, 0.5f);
        world->RunSeconds(1.95f);
        const glm::vec3 burstAt = big->transform.Position();
        EXPECT_EQ(big->ActiveInHierarchy(), !c.wall);
        EXPECT_TRUE(Out("icicleSmall").empty());  // not before its 2 s
        world->RunSeconds(0.1f);
        std::vector<engine::GameObject*> shards = Out("icicleSmall");
        if (c.wall) {
            EXPECT_TRUE(shards.empty());
        } else {
            ASSERT_EQ(shards.size(), 8u);
            std::vector<float> yaws;
            for (engine::GameObject* shard : shards) {
                ExpectAttacker(shard, boss, true);
                EXPECT_LT(glm::distance(shard->transform.Position(), burstAt), 1.6f);
                yaws.push_back(std::round(YawGap(Yaw(shard->transform.Forward()), 0.0f)));
            }
            std::sort(yaws.begin(), yaws.end());
            EXPECT_EQ(yaws, (std::vector<float>{-135.0f, -90.0f, -45.0f, 0.0f, 45.0f, 90.0f, 135.0f, 180.0f}));
        }
        world->RunSeconds(1.2f);
        EXPECT_TRUE(Out("icicleBig").empty());
        EXPECT_TRUE(Out("icicleSmall").empty());
        if (wall) engine::Destroy(wall);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// The ground icicles rise 0.05 s apart at 0.5, 1.3, ..., 7.7 along the line the warning showed, from
// where the boss stood then (lowered 0.8), even when the boss and the hero have moved since; each hurts
// for its first second and stays 6 s. A hit stops the row part way, and the risen icicles still stop
// hurting after their second.
TEST_F(WhiteCrystalTest, GroundIciclesFollowTheWarnedLine) {
    struct Case { glm::vec3 bossAt, heroAt; float hitAt; size_t risen; };
    for (const Case& c : std::vector<Case>{{{1.0f, 0.0f, 2.0f}, {1.0f + 15.0f, 0.0f, 2.0f + 15.0f * 1.7320508f}, -1.0f, 10},
                                           {{-3.0f, 0.0f, 0.0f}, {-3.0f - 20.0f, 0.0f, -1.0f}, -1.0f, 10},
                                           {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -20.0f}, 0.22f, 5}}) {
        SCOPED_TRACE(c.risen);
        BossAction* boss = HeldBoss(c.bossAt, c.heroAt);
        ASSERT_TRUE(Rig(boss)->CallMethod("attack3CautionInRig"));
        const float warned = Yaw(c.heroAt - c.bossAt);
        EXPECT_NEAR(YawGap(ai->attackAngle, warned), 0.0f, 0.5f);
        engine::GameObject* lineObject = root->FindChild("cautionLine");
        ASSERT_NE(lineObject, nullptr);
        CautionMark* line = lineObject->GetComponent<CautionMark>();
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(YawGap(line->transform().EulerAngles().y, warned), 0.0f, 0.5f);
        world->RunSeconds(0.5f);
        // Both move before the icicles come.
        hero->transform().localPosition = c.bossAt + glm::vec3(-6.0f, 0.0f, -6.0f);
        boss->transform().localPosition = c.bossAt + glm::vec3(3.0f, 0.0f, -2.0f);
        boss->CheckTargetVector();
        ASSERT_TRUE(Rig(boss)->CallMethod("attack3"));
        if (c.hitAt > 0.0f) {
            world->RunSeconds(c.hitAt);
            Rig(boss)->HitAnimation();
            world->RunSeconds(0.6f - c.hitAt);
        } else {
            world->RunSeconds(0.6f);
        }
        std::vector<engine::GameObject*> icicles = Out("icicleGround");
        ASSERT_EQ(icicles.size(), c.risen);
        std::vector<float> distances;
        for (engine::GameObject* icicle : icicles) {
            ExpectAttacker(icicle, boss, false);
            const glm::vec3 at = icicle->transform.Position();
            const glm::vec3 out = at - c.bossAt;
            EXPECT_NEAR(at.y, c.bossAt.y - 0.8f, 1e-4f);
            EXPECT_NEAR(YawGap(Yaw(out), warned), 0.0f, 0.5f);
            distances.push_back(glm::length(glm::vec2(out.x, out.z)));
        }
        std::sort(distances.begin(), distances.end());
        for (size_t i = 0; i < distances.size(); ++i) EXPECT_NEAR(distances[i], 0.8f * static_cast<float>(i) + 0.5f, 1e-3f);
        const auto hurting = [&] {
            return std::count_if(icicles.begin(), icicles.end(),
                                 [](engine::GameObject* g) { return g->GetComponent<engine::BoxCollider>()->Enabled(); });
        };
        EXPECT_EQ(hurting(), static_cast<long>(c.risen));
        world->RunSeconds(1.0f);  // 1.6 s: every icicle has had its second
        EXPECT_EQ(hurting(), 0);
        world->RunSeconds(4.3f);  // 5.9 s: still standing
        EXPECT_EQ(Out("icicleGround").size(), c.risen);
        world->RunSeconds(0.7f);
        EXPECT_TRUE(Out("icicleGround").empty());
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// Ten clouds leave at the yaws 0, -36, ..., -324, each turned by a whole number of degrees from -10 to
// 9; they hurt for 8 s (a hit on the boss does not stretch it) and go back at 10 s.
TEST_F(WhiteCrystalTest, CloudRingHurtsForEightSeconds) {
    struct Case { uint64_t seed; bool hit; };
    for (const Case& c : std::vector<Case>{{1, false}, {7, false}, {12345, true}}) {
        SCOPED_TRACE(c.seed);
        engine::Random::Game().Seed(c.seed);
        BossAction* boss = HeldBoss(glm::vec3(0.0f), {0.0f, 0.0f, 30.0f});
        ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
        world->RunFrames(1);
        std::vector<engine::GameObject*> clouds = Out("iceCloud");
        ASSERT_EQ(clouds.size(), 10u);
        std::vector<int> turns;
        for (engine::GameObject* cloud : clouds) {
            ExpectAttacker(cloud, boss, true);
            const float yaw = Yaw(cloud->transform.Forward());
            // The base direction nearest: a multiple of 36 degrees.
            const float base = std::round(yaw / 36.0f) * 36.0f;
            const float turn = YawGap(yaw, base);
            EXPECT_GE(turn, -10.0f - 1e-3f);
            EXPECT_LE(turn, 9.0f + 1e-3f);
            EXPECT_NEAR(turn, std::round(turn), 1e-3f);
            turns.push_back(static_cast<int>(std::lround(YawGap(base, 0.0f) / 36.0f + 10.0f)) % 10);
        }
        std::sort(turns.begin(), turns.end());
        EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));  // one cloud per base direction
        if (c.hit) {
            world->RunSeconds(1.0f);
            Rig(boss)->HitAnimation();
        }
        const auto hurting = [&] {
            return std::count_if(clouds.begin(), clouds.end(),
                                 [](engine::GameObject* g) { return g->GetComponent<engine::SphereCollider>()->Enabled(); });
        };
        world->RunSeconds((c.hit ? 6.9f : 7.9f));
        EXPECT_EQ(hurting(), 10);
        world->RunSeconds(0.2f);
        EXPECT_EQ(hurting(), 0);
        EXPECT_EQ(Out("iceCloud").size(), 10u);
        world->RunSeconds(2.0f);
        EXPECT_TRUE(Out("iceCloud").empty());
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// Played by the engage loop, each attack animation's events reach the attack they name: the pattern
// table narrowed to one key, the boss near the hero shows that attack's effect within its animation,
// and "attack3" shows its warning line before the icicles rise.
TEST_F(WhiteCrystalTest, EngageLoopPlaysEachAttack) {
    struct Case { const char* key; const char* effect; };
    for (const Case& c : std::vector<Case>{{"attack0", "icicleSmall"}, {"attack1", "swing"}, {"attack2", "icicleBig"},
                                           {"attack3", "icicleGround"}, {"attack4", "iceCloud"}}) {
        SCOPED_TRACE(c.key);
        hero = MakeHero({0.0f, 0.0f, 1.2f});
        world->RunFrames(1);
        patterns->whiteCrystalAttackPatternDic = {{c.key, 0.0f}};
        BossAction* boss = SpawnBoss("whiteCrystal", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
        const auto shown = [&] {
            return std::string(c.effect) == "swing" ? SwingsShown() > 0 : !Out(c.effect).empty();
        };
        bool warnedFirst = false;
        const bool came = world->RunUntil(
            [&] {
                if (std::string(c.key) == "attack3" && root->FindChild("cautionLine") &&
                    Out("icicleGround").empty())
                    warnedFirst = true;
                return shown();
            },
            4.0f);
        EXPECT_TRUE(came);
        EXPECT_EQ(BodyAnimation(boss), c.key);
        if (std::string(c.key) == "attack3") {
            EXPECT_TRUE(warnedFirst);
        }
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(11.0f);
    }
}
