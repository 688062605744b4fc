// The amber cluster boss in a headless battle: its attacks are called by name through its animation
// driver (or played by its engage loop), the clock runs, and what they leave in the pools is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/AmberClusterAI.h"
#include "combat/enemies/BossKit.h"
#include "combat/enemies/CautionMark.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/time/Time.h"
#include "support/BattleUnitWorld.h"

namespace {
std::string Key(const char* name) { return BossTemplateKey("amberCluster", name); }
float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}  // namespace

class AmberClusterTest : public BattleUnitWorld {
protected:
    // The boss at `at` with the hero's stand-in at `heroAt`; it has found the hero and faces it, and is
    // held out of its own engage loop so that only the attacks a test calls run.
    BossAction* HeldBoss(const glm::vec3& at, const glm::vec3& heroAt) {
        hero = MakeHero(heroAt, 1.0e6f);
        BossAction* boss = EngagedBoss("amberCluster", at, hero->gameObject, 10.0f, 1.0e6f);
        ai = boss->gameObject->GetComponent<AmberClusterAI>();
        return boss;
    }
    void Clear(BossAction* boss, float seconds) {
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(seconds);
    }

    // The copies of effect `key` shown and not yet back in their pool (active or not).
    std::vector<engine::GameObject*> Out(const char* key) const { return CopiesOut(key, Key(key)); }
    // The warning marks of this name on the battle's unit root.
    std::vector<CautionMark*> Marks(const char* name) const {
        std::vector<CautionMark*> marks;
        for (const auto& child : root->Children())
            if (child->name == name && !child->IsDestroying())
                if (auto* mark = child->GetComponent<CautionMark>()) marks.push_back(mark);
        return marks;
    }
    static engine::GameObject* HitSource(BossAction* boss) { return boss->gameObject->Child(0)->Child(0); }
    static EnemyHitSourceColliderScript* Source(engine::GameObject* effect) {
        return effect->GetComponent<EnemyHitSourceColliderScript>();
    }
    void ExpectAttacker(engine::GameObject* effect, BossAction* boss, bool isBullet) const {
        auto* source = Source(effect);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->attacker.Get(), boss->gameObject);
        EXPECT_EQ(source->isBullet, isBullet);
    }
    template <typename C>
    static long CountOn(engine::GameObject* effect) {
        long on = 0;
        for (const auto& c : effect->Components())
            if (auto* collider = dynamic_cast<C*>(c.get()); collider && collider->Enabled()) ++on;
        return on;
    }
    static bool Burning(engine::GameObject* effect) {
        for (auto* sparks : effect->GetComponentsInChildren<engine::ParticleEmitter>(true))
            if (sparks->IsPlaying()) return true;
        return false;
    }

    TestTarget* hero = nullptr;
    AmberClusterAI* ai = nullptr;
};

// The punches run through their four steps and start over: two fist flares at the boss's height, then
// two pound flares lowered and turned -90 about x, each 1.5 toward the hero and gone after 1 s; the hit
// source reaches 2 toward the hero with radius 1 and is home and off 0.2 s later. A hit animation
// starts the combo again at its first step. The flare's sparks are drawn behind the boss when the
// punch goes away from the camera.
TEST_F(AmberClusterTest, PunchComboOfFourSteps) {
    struct Step { glm::vec3 heroAt; bool hitBefore; int step; int order; };
    const std::vector<Step> steps{{{0.0f, 0.0f, 6.0f}, false, 0, 1},   {{4.0f, 0.0f, 4.0f}, false, 1, 1},
                                  {{5.0f, 0.0f, -5.0f}, false, 2, -1}, {{-3.0f, 0.0f, -6.0f}, false, 3, -1},
                                  {{-6.0f, 0.0f, 1.0f}, false, 0, 1},  {{0.0f, 0.0f, 6.0f}, false, 1, 1},
                                  {{0.0f, 0.0f, 6.0f}, true, 0, 1},    {{0.0f, 0.0f, -6.0f}, false, 1, -1},
                                  {{0.0f, 0.0f, 6.0f}, false, 2, 1}};
    const glm::vec3 bossAt{1.0f, 0.0f, -2.0f};
    BossAction* boss = HeldBoss(bossAt, steps[0].heroAt + bossAt);
    engine::GameObject* source = HitSource(boss);
    auto* sphere = source->GetComponent<engine::SphereCollider>();
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        if (s.hitBefore) {
            Rig(boss)->HitAnimation();
            world->RunFrames(1);
            EXPECT_EQ(ai->attack0ComboNum, 0);
        }
        hero->transform().localPosition = bossAt + s.heroAt;
        boss->transform().localPosition = bossAt;
        boss->CheckTargetVector();
        const float toHero = Yaw(s.heroAt);
        ASSERT_TRUE(Rig(boss)->CallMethod("attack0"));
        EXPECT_EQ(ai->attack0ComboNum, (s.step + 1) % 4);
        const bool pound = s.step >= 2;
        const char* shown = pound ? "firePound" : "firePunch";
        const char* other = pound ? "firePunch" : "firePound";
        ASSERT_EQ(Out(shown).size(), 1u);
        EXPECT_TRUE(Out(other).empty());
        engine::GameObject* flare = Out(shown)[0];
        const glm::vec3 at = flare->transform.Position();
        EXPECT_NEAR(at.y, bossAt.y - (pound ? 0.8f : 0.0f), 1e-4f);
        EXPECT_NEAR(Flat(at, bossAt), 1.5f, 0.02f);
        EXPECT_NEAR(YawGap(Yaw(at - bossAt), toHero), 0.0f, 2.0f);
        // Turned -90 about x, the pound's forward points up.
        EXPECT_NEAR(flare->transform.Forward().y, pound ? 1.0f : 0.0f, 1e-3f);
        EXPECT_EQ(Source(flare), nullptr) << "a flare only shows the blow";
        auto* sparks = flare->Child(1)->GetComponent<engine::ParticleEmitter>();
        ASSERT_NE(sparks, nullptr);
        EXPECT_EQ(sparks->depthBias > 0.0f ? -1 : 1, s.order);
        EXPECT_EQ(AmberClusterAI::PunchSortingOrder(ai->CalcAngleToTarget(), boss->targetVector.x), s.order);

        world->RunSeconds(0.15f);
        EXPECT_TRUE(sphere->Enabled());
        EXPECT_FLOAT_EQ(sphere->radius, 1.0f);
        EXPECT_NEAR(source->transform.localPosition.z, 2.0f, 1e-3f);
        const glm::vec3 reach = source->transform.Position() - boss->transform().Position();
        EXPECT_NEAR(YawGap(Yaw(reach), toHero), 0.0f, 2.0f);
        world->RunSeconds(0.15f);
        EXPECT_FALSE(sphere->Enabled());
        EXPECT_FLOAT_EQ(sphere->radius, 0.3f);
        world->RunSeconds(0.75f);  // 1.05 s: the flare back in its pool
        EXPECT_TRUE(Out(shown).empty());
    }
    Clear(boss, 1.0f);
}

// The ring: eight amber orbs at a + 45 k for one whole a from 0 to 44, each starting half a unit out in
// its direction, all shot by the boss. At 2.9 s every orb still in flight bursts where it is; the burst
// hurts for 0.5 s with the boss's power. An orb that hit a wall first does not burst; a hit animation
// before 2.9 s cancels the bursts, and one after a burst does not keep the burst hurting.
TEST_F(AmberClusterTest, RingOfOrbsBurstsInFlight) {
    struct Case { uint64_t seed; bool wall; float hitAt; size_t bursts; };
    for (const Case& c : std::vector<Case>{{3, false, -1.0f, 8}, {77, false, -1.0f, 8}, {2024, true, -1.0f, 7},
                                           {5, false, 2.0f, 0}, {9, false, 3.0f, 8}}) {
        SCOPED_TRACE(c.seed);
        const glm::vec3 bossAt{2.0f, 0.0f, 1.0f};
        BossAction* boss = HeldBoss(bossAt, {-10.0f, 0.0f, 30.0f});
        engine::Random::Game().Seed(c.seed);
        const int a = engine::Random::Game().Range(0, 45);
        engine::Random::Game().Seed(c.seed);
        engine::GameObject* wall = nullptr;
        if (c.wall) {  // a short wall across the first orb's way only
            const glm::vec3 dir = BossAI::DirectionOf(static_cast<float>(a));
            wall = engine::GameObject::Create("wall");
            wall->transform.localPosition = bossAt + dir * 4.0f + glm::vec3(0.0f, 1.3f, 0.0f);
            wall->transform.localEulerAngles = {0.0f, static_cast<float>(a), 0.0f};
            wall->AddComponent<engine::BoxCollider>()->size = {1.2f, 3.0f, 0.4f};
        }
        ASSERT_TRUE(Rig(boss)->CallMethod("attack1"));
        world->RunFrames(1);
        std::vector<engine::GameObject*> orbs = Out("boomShot");
        ASSERT_EQ(orbs.size(), 8u);
        std::vector<int> steps;
        for (engine::GameObject* orb : orbs) {
            ExpectAttacker(orb, boss, true);
            const float yaw = Yaw(orb->transform.Forward());
            const float step = YawGap(yaw, static_cast<float>(a)) / 45.0f;
            EXPECT_NEAR(step, std::round(step), 1e-3f);
            steps.push_back((static_cast<int>(std::lround(step)) + 8) % 8);
            EXPECT_NEAR(YawGap(Yaw(orb->transform.Position() - bossAt), yaw), 0.0f, 0.5f);
            EXPECT_GE(Flat(orb->transform.Position(), bossAt), 0.5f - 1e-3f);
        }
        std::sort(steps.begin(), steps.end());
        EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        float clock = 0.0f;
        if (c.hitAt > 0.0f && c.hitAt < 2.9f) {
            world->RunSeconds(c.hitAt);
            clock = c.hitAt;
            Rig(boss)->HitAnimation();
        }
        world->RunSeconds(2.85f - clock);
        EXPECT_TRUE(Out("explosion").empty()) << "not before 2.9 s";
        std::vector<glm::vec3> flying;
        for (engine::GameObject* orb : orbs)
            if (orb->ActiveInHierarchy()) flying.push_back(orb->transform.Position());
        world->RunSeconds(0.1f);
        std::vector<engine::GameObject*> bursts = Out("explosion");
        ASSERT_EQ(bursts.size(), c.bursts);
        for (engine::GameObject* burst : bursts) {
            ExpectAttacker(burst, boss, false);
            EXPECT_FLOAT_EQ(Source(burst)->constDmg, 0.0f);
            EXPECT_EQ(CountOn<engine::SphereCollider>(burst), 1);
            const glm::vec3 at = burst->transform.Position();
            float nearest = 1e9f;
            for (const glm::vec3& p : flying) nearest = std::min(nearest, glm::distance(p, at));
            EXPECT_LT(nearest, 0.5f) << "where an orb still flew";
        }
        if (c.hitAt >= 2.9f) {
            world->RunSeconds(c.hitAt - 2.95f);
            Rig(boss)->HitAnimation();
        }
        world->RunSeconds(3.5f - 2.95f - (c.hitAt >= 2.9f ? c.hitAt - 2.95f : 0.0f));
        for (engine::GameObject* burst : bursts) EXPECT_EQ(CountOn<engine::SphereCollider>(burst), 0) << "0.5 s only";
        EXPECT_EQ(Out("explosion").size(), c.bursts);
        world->RunSeconds(2.5f);  // 6 s: the bursts and the orbs back in their pools
        EXPECT_TRUE(Out("explosion").empty());
        EXPECT_TRUE(Out("boomShot").empty());
        if (wall) engine::Destroy(wall);
        Clear(boss, 0.1f);
    }
}

// Three line warnings in a fan at -30, 0 and +30 degrees from the hero's direction; then three fire
// lines along the warned yaws from where the boss stood at the warning (lowered 0.8, starting 0.5 out),
// even after both have moved. They hurt for 5 s with the fixed damage and go back at 7 s; a hit on the
// boss does not stop that.
TEST_F(AmberClusterTest, FireLinesFollowTheWarnedFan) {
    battle->levelAffiPower = 1.37f;
    struct Case { glm::vec3 bossAt, heroAt; bool hit; };
    for (const Case& c : std::vector<Case>{{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f}, false},
                                           {{2.0f, 0.0f, -1.0f}, {-6.0f, 0.0f, -1.0f}, false},
                                           {{-1.0f, 0.0f, 3.0f}, {4.0f, 0.0f, -5.0f}, true}}) {
        SCOPED_TRACE(c.heroAt.x);
        BossAction* boss = HeldBoss(c.bossAt, c.heroAt);
        const float warned = Yaw(c.heroAt - c.bossAt);
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2CautionInRig"));
        const std::vector<float> fan{warned - 30.0f, warned, warned + 30.0f};
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(YawGap(ai->lineFireAngle[i], fan[i]), 0.0f, 1.0f);
        std::vector<CautionMark*> lines = Marks("cautionLine");
        ASSERT_EQ(lines.size(), 3u);
        std::vector<float> gaps;
        for (CautionMark* line : lines) {
            EXPECT_NEAR(Flat(line->transform().Position(), c.bossAt), 0.0f, 1e-4f);
            gaps.push_back(std::round(YawGap(line->transform().EulerAngles().y, warned)));
        }
        std::sort(gaps.begin(), gaps.end());
        EXPECT_EQ(gaps, (std::vector<float>{-30.0f, 0.0f, 30.0f}));
        world->RunSeconds(0.5f);
        hero->transform().localPosition = c.bossAt + glm::vec3(5.0f, 0.0f, 5.0f);
        boss->transform().localPosition = c.bossAt + glm::vec3(-2.0f, 0.0f, 1.5f);
        boss->CheckTargetVector();
        world->RunSeconds(0.55f);
        EXPECT_TRUE(Marks("cautionLine").empty()) << "the warnings last their second";
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
        if (c.hit) {
            world->RunSeconds(0.5f);
            Rig(boss)->HitAnimation();
        }
        std::vector<engine::GameObject*> fires = Out("lineFire");
        ASSERT_EQ(fires.size(), 3u);
        gaps.clear();
        for (engine::GameObject* fire : fires) {
            ExpectAttacker(fire, boss, false);
            EXPECT_FLOAT_EQ(Source(fire)->constDmg, std::ceil(1.37f * 10.0f));
            EXPECT_EQ(CountOn<engine::BoxCollider>(fire), 1);
            const glm::vec3 at = fire->transform.Position();
            EXPECT_NEAR(at.y, c.bossAt.y - 0.8f, 1e-4f);
            EXPECT_NEAR(Flat(at, c.bossAt), 0.5f, 1e-3f);
            const float yaw = Yaw(fire->transform.Forward());
            EXPECT_NEAR(YawGap(Yaw(at - c.bossAt), yaw), 0.0f, 0.5f);
            gaps.push_back(std::round(YawGap(yaw, warned)));
        }
        std::sort(gaps.begin(), gaps.end());
        EXPECT_EQ(gaps, (std::vector<float>{-30.0f, 0.0f, 30.0f}));
        world->RunSeconds((c.hit ? 4.4f : 4.9f));
        for (engine::GameObject* fire : fires) EXPECT_EQ(CountOn<engine::BoxCollider>(fire), 1);
        world->RunSeconds(0.2f);
        for (engine::GameObject* fire : fires) {
            EXPECT_EQ(CountOn<engine::BoxCollider>(fire), 0);
            EXPECT_FALSE(Burning(fire));
        }
        world->RunSeconds(1.8f);  // 6.9 s
        EXPECT_EQ(Out("lineFire").size(), 3u);
        world->RunSeconds(0.2f);
        EXPECT_TRUE(Out("lineFire").empty());
        Clear(boss, 0.1f);
    }
}

// The fire circle and the ground blast land on the spot their warning froze: the hero's last known
// spot for the circle (radius 3, 1 s), a spot up to 1 off it in x and z, drawn in that order, for the
// blast (radius 1.2, 0.5 s). Both are lowered 0.8, deal the fixed damage and hurt for their time (8 s
// and 0.5 s) before they go back (10 s and 1 s), a hit on the boss notwithstanding.
TEST_F(AmberClusterTest, AreaAttacksLandWhereTheWarningWas) {
    battle->levelAffiPower = 2.04f;
    struct Case {
        const char* caution; const char* attack; const char* effect;
        float radius, warning, hurts, shows;
        uint64_t seed; bool hit;
    };
    for (const Case& c : std::vector<Case>{{"attack3CautionInRig", "attack3", "circleFire", 3.0f, 1.0f, 8.0f, 10.0f, 1, false},
                                           {"attack3CautionInRig", "attack3", "circleFire", 3.0f, 1.0f, 8.0f, 10.0f, 2, true},
                                           {"attack4CautionInRig", "attack4", "groundExplosion", 1.2f, 0.5f, 0.5f, 1.0f, 11, false},
                                           {"attack4CautionInRig", "attack4", "groundExplosion", 1.2f, 0.5f, 0.5f, 1.0f, 4242, true},
                                           {"attack4CautionInRig", "attack4", "groundExplosion", 1.2f, 0.5f, 0.5f, 1.0f, 90, false}}) {
        SCOPED_TRACE(std::string(c.effect) + " " + std::to_string(c.seed));
        const glm::vec3 heroAt{3.0f + static_cast<float>(c.seed % 5), 0.0f, -4.0f + static_cast<float>(c.seed % 3)};
        BossAction* boss = HeldBoss({-2.0f, 0.0f, 1.0f}, heroAt);
        const bool blast = std::string(c.effect) == "groundExplosion";
        engine::Random::Game().Seed(c.seed);
        glm::vec3 spot = heroAt;
        if (blast) {
            spot.x += engine::Random::Game().Range(-1.0f, 1.0f);
            spot.z += engine::Random::Game().Range(-1.0f, 1.0f);
        }
        engine::Random::Game().Seed(c.seed);
        ASSERT_TRUE(Rig(boss)->CallMethod(c.caution));
        std::vector<CautionMark*> marks = Marks("cautionCircle");
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NEAR(glm::distance(marks[0]->transform().Position(), spot), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(marks[0]->circleRadius, c.radius);
        EXPECT_FLOAT_EQ(marks[0]->attackTime, c.warning);
        if (blast) {
            EXPECT_LE(std::abs(spot.x - heroAt.x), 1.0f);
            EXPECT_LE(std::abs(spot.z - heroAt.z), 1.0f);
        }
        // The hero runs off before the blow.
        hero->transform().localPosition = heroAt + glm::vec3(4.0f, 0.0f, 4.0f);
        boss->CheckTargetVector();
        world->RunSeconds(c.warning + 0.05f);
        EXPECT_TRUE(Marks("cautionCircle").empty()) << "the mark lasts its warning time";
        ASSERT_TRUE(Rig(boss)->CallMethod(c.attack));
        if (c.hit) Rig(boss)->HitAnimation();
        std::vector<engine::GameObject*> shown = Out(c.effect);
        ASSERT_EQ(shown.size(), 1u);
        engine::GameObject* effect = shown[0];
        ExpectAttacker(effect, boss, false);
        EXPECT_FLOAT_EQ(Source(effect)->constDmg, std::ceil(2.04f * 10.0f));
        EXPECT_NEAR(glm::distance(effect->transform.Position(), spot - glm::vec3(0.0f, 0.8f, 0.0f)), 0.0f, 1e-4f);
        const auto hurting = [&] {
            return blast ? CountOn<engine::SphereCollider>(effect) : CountOn<engine::CapsuleCollider>(effect);
        };
        EXPECT_EQ(hurting(), blast ? 1 : 7);
        world->RunSeconds(c.hurts - 0.1f);
        EXPECT_EQ(hurting(), blast ? 1 : 7);
        world->RunSeconds(0.2f);
        EXPECT_EQ(hurting(), 0);
        if (!blast) {
            EXPECT_FALSE(Burning(effect));
        }
        world->RunSeconds(c.shows - c.hurts - 0.2f);
        EXPECT_EQ(Out(c.effect).size(), 1u);
        world->RunSeconds(0.2f);
        EXPECT_TRUE(Out(c.effect).empty());
        Clear(boss, 0.1f);
    }
}

// Played by the engage loop, each attack's animation events reach the attack they name, and the area
// attacks show their warning first: the table narrowed to one key, the boss shows that attack's effect
// within its animation. The ground blast's animation plays at half speed, so its blow comes about the
// warning's half second after the mark.
TEST_F(AmberClusterTest, EngageLoopPlaysEachAttack) {
    struct Case { const char* key; const char* effect; const char* mark; };
    for (const Case& c : std::vector<Case>{{"attack0", "firePunch", ""},
                                           {"attack1", "boomShot", ""},
                                           {"attack2", "lineFire", "cautionLine"},
                                           {"attack3", "circleFire", "cautionCircle"},
                                           {"attack4", "groundExplosion", "cautionCircle"}}) {
        SCOPED_TRACE(c.key);
        hero = MakeHero({0.0f, 0.0f, 1.5f}, 1.0e6f);
        world->RunFrames(1);
        patterns->amberClusterAttackPatternDic = {{c.key, 0.0f}};
        BossAction* boss = SpawnBoss("amberCluster", glm::vec3(0.0f), 10.0f, 1.0e6f, 0.0f);
        const double start = engine::Time::time;
        float clock = 0.0f, markAt = -1.0f;
        const bool came = world->RunUntil(
            [&] {
                clock = static_cast<float>(engine::Time::time - start);
                if (*c.mark && markAt < 0.0f && !Marks(c.mark).empty()) markAt = clock;
                return !Out(c.effect).empty();
            },
            5.0f);
        EXPECT_TRUE(came);
        EXPECT_EQ(BodyAnimation(boss), c.key);
        if (*c.mark) {
            EXPECT_GE(markAt, 0.0f) << "the warning before the blow";
            const float warning = std::string(c.key) == "attack4" ? 0.5f : 1.0f;
            EXPECT_NEAR(clock - markAt, warning, 0.1f);
        }
        Clear(boss, 11.0f);
    }
}

// Through the real engage loop (the boss standing still): a hero nearer than 2 gets the punches about
// 69 % of the time, one at 2 or more never; the other attacks come otherwise.
TEST_F(AmberClusterTest, PunchesOnlyAtCloseRange) {
    struct Case { float distance; float low, high; };
    for (const Case& c : std::vector<Case>{{1.9f, 0.5f, 0.88f}, {1.2f, 0.5f, 0.88f}, {2.0f, 0.0f, 0.0f}, {3.5f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        engine::Random::Game().Seed(31);
        patterns->SetNormalAttackPatternDic();
        hero = MakeHero({0.0f, 0.0f, c.distance}, 1.0e9f);
        world->RunFrames(1);
        BossAction* boss = SpawnBoss("amberCluster", glm::vec3(0.0f), 0.0f, 1.0e9f, 0.0f);
        int attacks = 0, punches = 0;
        std::string last;
        world->RunUntil(
            [&] {
                const std::string now = BodyAnimation(boss);
                if (now != last && now.rfind("attack", 0) == 0) {
                    ++attacks;
                    if (now == "attack0") ++punches;
                }
                last = now;
                return attacks >= 40;
            },
            400.0f);
        ASSERT_GE(attacks, 30);
        const float share = static_cast<float>(punches) / static_cast<float>(attacks);
        EXPECT_GE(share, c.low);
        EXPECT_LE(share, c.high);
        Clear(boss, 11.0f);
    }
}
