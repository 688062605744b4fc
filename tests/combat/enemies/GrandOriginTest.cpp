// The grand origin boss in a headless battle: its attacks are called by name through its animation
// driver (or played by its own animations), the clock runs, and what they leave in the pools is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/BulletHomming.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/GrandOriginAI.h"
#include "engine/core/Random.h"
#include "support/BattleUnitWorld.h"

namespace {
std::string Key(const char* name) { return BossTemplateKey("grandOrigin", name); }
}  // namespace

class GrandOriginTest : public BattleUnitWorld {
protected:
    // The boss at `at` with the hero's stand-in at `heroAt`; it has found the hero and faces it, and is
    // held out of its own engage loop so that only the attacks a test calls run.
    BossAction* HeldBoss(const glm::vec3& at, const glm::vec3& heroAt) {
        hero = MakeHero(heroAt);
        BossAction* boss = EngagedBoss("grandOrigin", at, hero->gameObject);
        ai = boss->gameObject->GetComponent<GrandOriginAI>();
        return boss;
    }
    void Clear(BossAction* boss) {
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }

    // The copies of effect `key` shown and not yet back in their pool (active or not).
    std::vector<engine::GameObject*> Out(const char* key) const { return CopiesOut(key, Key(key)); }
    static bool Hurts(engine::GameObject* effect) {
        auto* sphere = effect->GetComponent<engine::SphereCollider>();
        return effect->ActiveInHierarchy() && sphere && sphere->Enabled();
    }
    static void ExpectAttacker(engine::GameObject* effect, BossAction* boss) {
        auto* source = effect->GetComponent<EnemyHitSourceColliderScript>();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->attacker.Get(), boss->gameObject);
        EXPECT_TRUE(source->isBullet);
    }
    // The live warning marks under `parent`.
    static std::vector<CautionMark*> Marks(engine::GameObject* parent) {
        std::vector<CautionMark*> marks;
        for (const auto& child : parent->Children())
            if (auto* mark = child->GetComponent<CautionMark>(); mark && !child->IsDestroying()) marks.push_back(mark);
        return marks;
    }

    TestTarget* hero = nullptr;
    GrandOriginAI* ai = nullptr;
};

// The choice on its two draws: the bind only for a boss alone and a draw of at most 29, otherwise the
// key at the drawn position.
TEST_F(GrandOriginTest, AttackChoiceOnItsDraws) {
    const AttackPatternTable& table = [this]() -> const AttackPatternTable& {
        patterns->SetNormalAttackPatternDic();
        return patterns->grandOriginAttackPatternDic;
    }();
    ASSERT_EQ(table.size(), 5u);
    struct Case { bool alone; int r; int position; const char* key; };
    for (const Case& c : std::vector<Case>{{true, 0, 3, "attack0"},   {true, 29, 1, "attack0"},
                                           {true, 30, 1, "attack2"},  {true, 99, 4, "attack5"},
                                           {false, 0, 2, "attack3"},  {false, 29, 3, "attack4"},
                                           {false, 99, 1, "attack2"}, {true, 30, 3, "attack4"}}) {
        SCOPED_TRACE(std::string(c.alone ? "alone r=" : "grouped r=") + std::to_string(c.r));
        EXPECT_EQ(GrandOriginAI::ChooseAttack(table, c.alone, c.r, c.position), c.key);
    }
    const AttackPatternTable single{{"attack4", 0.0f}};
    EXPECT_EQ(GrandOriginAI::ChooseAttack(single, false, 80, 0), "attack4");
}

// The real boss decides by the group it stands in, drawing r (0 to 99) and a position (1 to 4) every
// time; beside another enemy it never binds, alone it binds for every draw of at most 29.
TEST_F(GrandOriginTest, BindsOnlyWhenAlone) {
    BossAction* boss = HeldBoss(glm::vec3(0.0f), {0.0f, 0.0f, 12.0f});
    patterns->SetNormalAttackPatternDic();
    const AttackPatternTable& table = patterns->grandOriginAttackPatternDic;
    for (bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "alone" : "with a guard");
        EnemyAction* guard = alone ? nullptr : Spawn("tankerNormal", {5.0f, 0.0f, 0.0f}, 0.0f);
        engine::Random::Game().Seed(2026);
        engine::Random mirror;
        mirror.Seed(2026);
        int binds = 0;
        for (int i = 0; i < 200; ++i) {
            const int r = mirror.Range(0, 100);
            const int position = mirror.Range(1, 5);
            const std::string want = alone && r <= 29 ? "attack0" : table[static_cast<size_t>(position)].first;
            const std::string got = boss->RestrictAction("attack5", "grandOrigin", table, ai);
            ASSERT_EQ(got, want) << i;
            binds += got == "attack0";
        }
        if (alone) EXPECT_GT(binds, 35);
        else EXPECT_EQ(binds, 0);
        if (guard) {
            engine::Destroy(guard->gameObject);
            world->RunFrames(1);
        }
    }
}

// The bind bursts on the boss: it hurts (and binds) from the start for 0.5 s and is back in its pool
// at 2 s.
TEST_F(GrandOriginTest, BindAroundItself) {
    const glm::vec3 at{3.0f, 0.0f, -2.0f};
    BossAction* boss = HeldBoss(at, {-4.0f, 0.0f, 9.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("attack0"));
    std::vector<engine::GameObject*> binds = Out("bind");
    ASSERT_EQ(binds.size(), 1u);
    engine::GameObject* bind = binds[0];
    ExpectAttacker(bind, boss);
    EXPECT_TRUE(bind->GetComponent<EnemyHitSourceColliderScript>()->isBindAttack);
    EXPECT_NEAR(glm::distance(bind->transform.Position(), at), 0.0f, 1e-4f);
    struct Moment { float at; bool hurts; bool out; };
    float clock = 0.0f;
    for (const Moment& m : std::vector<Moment>{{0.02f, true, true}, {0.45f, true, true}, {0.55f, false, true},
                                               {1.95f, false, true}, {2.05f, false, false}}) {
        SCOPED_TRACE(m.at);
        world->RunSeconds(m.at - clock);
        clock = m.at;
        EXPECT_EQ(Hurts(bind), m.hurts);
        EXPECT_EQ(Out("bind").size(), m.out ? 1u : 0u);
    }
}

// The ground energy rises where the warning stood: the offset to the hero taken at the warning,
// lowered 0.8, from where the boss stands at the attack, whoever has moved since. It hurts from
// 0.25 s to 0.5 s and is gone at 2 s.
TEST_F(GrandOriginTest, GroundEnergyWhereTheWarningWas) {
    struct Case { glm::vec3 bossAt, heroAt, heroMove, bossMove; };
    for (const Case& c : std::vector<Case>{{{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 6.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                                           {{2.0f, 0.0f, 1.0f}, {-6.0f, 0.0f, 4.0f}, {5.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 0.0f}},
                                           {{-1.0f, 0.0f, 3.0f}, {4.0f, 0.0f, -5.0f}, {-2.0f, 0.0f, 2.0f}, {1.5f, 0.0f, 1.0f}}}) {
        SCOPED_TRACE(c.heroAt.x);
        BossAction* boss = HeldBoss(c.bossAt, c.heroAt);
        const glm::vec3 offset = boss->targetVector;  // from the boss's hit source to the hero
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2CautionInRig"));
        std::vector<CautionMark*> marks = Marks(root);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NEAR(glm::distance(marks[0]->transform().Position(), c.heroAt), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(marks[0]->circleRadius, 2.0f);
        EXPECT_FLOAT_EQ(marks[0]->attackTime, 0.5f);
        world->RunSeconds(0.55f);
        EXPECT_TRUE(Marks(root).empty());  // the warning is over
        hero->transform().localPosition += c.heroMove;
        boss->transform().localPosition += c.bossMove;
        boss->CheckTargetVector();
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
        std::vector<engine::GameObject*> energies = Out("groundEnergy");
        ASSERT_EQ(energies.size(), 1u);
        engine::GameObject* energy = energies[0];
        ExpectAttacker(energy, boss);
        const glm::vec3 want = c.bossAt + c.bossMove + offset - glm::vec3(0.0f, 0.8f, 0.0f);
        EXPECT_NEAR(glm::distance(energy->transform.Position(), want), 0.0f, 1e-3f);
        EXPECT_EQ(energy->GetComponent<EnemyHitSourceColliderScript>()->constDmg, 0.0f);  // the boss's power
        struct Moment { float at; bool hurts; size_t out; };
        float clock = 0.0f;
        for (const Moment& m : std::vector<Moment>{{0.02f, false, 1}, {0.2f, false, 1}, {0.3f, true, 1},
                                                   {0.45f, true, 1}, {0.55f, false, 1}, {2.05f, false, 0}}) {
            SCOPED_TRACE(m.at);
            world->RunSeconds(m.at - clock);
            clock = m.at;
            EXPECT_EQ(Hurts(energy), m.hurts);
            EXPECT_EQ(Out("groundEnergy").size(), m.out);
        }
        Clear(boss);
    }
}

// Eleven shots 0.1 s apart at t - 60 + 12 i about the hero's direction t taken at the first shot,
// each starting half a unit out along its own yaw, even when the hero runs around the boss meanwhile.
TEST_F(GrandOriginTest, FanSweepsAcrossTheHero) {
    struct Case { glm::vec3 heroAt; glm::vec3 heroRunsTo; };
    for (const Case& c : std::vector<Case>{{{0.0f, 0.0f, 12.0f}, {0.0f, 0.0f, 12.0f}},
                                           {{-9.0f, 0.0f, -9.0f}, {9.0f, 0.0f, 0.0f}},
                                           {{10.0f, 0.0f, -1.0f}, {-3.0f, 0.0f, 10.0f}}}) {
        SCOPED_TRACE(c.heroAt.x);
        const glm::vec3 at{1.0f, 0.0f, 2.0f};
        BossAction* boss = HeldBoss(at, c.heroAt);
        const float t = Yaw(boss->targetVector);
        ASSERT_TRUE(Rig(boss)->CallMethod("attack3"));
        std::vector<engine::GameObject*> seen;
        float clock = 0.0f;
        for (int i = 0; i < 11; ++i) {
            const float look = 0.1f * static_cast<float>(i) + 0.02f;
            world->RunSeconds(look - clock);
            clock = look;
            if (i == 3) {
                hero->transform().localPosition = c.heroRunsTo;
                boss->CheckTargetVector();
            }
            for (engine::GameObject* shot : Out("shoot")) {
                if (std::find(seen.begin(), seen.end(), shot) != seen.end()) continue;
                SCOPED_TRACE(seen.size());
                const float yaw = t - 60.0f + 12.0f * static_cast<float>(seen.size());
                EXPECT_NEAR(YawGap(Yaw(shot->transform.Forward()), yaw), 0.0f, 0.05f);
                const glm::vec3 out = shot->transform.Position() - at;
                EXPECT_NEAR(YawGap(Yaw(out), yaw), 0.0f, 0.5f);
                EXPECT_GE(glm::length(glm::vec2(out.x, out.z)), 0.5f - 1e-3f);
                ExpectAttacker(shot, boss);
                seen.push_back(shot);
            }
            EXPECT_EQ(seen.size(), static_cast<size_t>(i) + 1);
        }
        world->RunSeconds(0.5f);
        EXPECT_EQ(seen.size(), 11u);
        world->RunSeconds(0.6f);  // every shot back in its pool after its second
        EXPECT_TRUE(Out("shoot").empty());
        Clear(boss);
    }
}

// The dark explosion: its warning circle of radius 5 (on the ground, whatever the boss's own scale)
// rides with the boss for its second; the blast
// sits 0.8 under the boss, hurts from 0.3 s to 2 s with ceil(levelAffiPower x 100) figured in single
// precision, and goes back at 2.5 s.
TEST_F(GrandOriginTest, DarkExplosionFollowsAndHitsHard) {
    BossAction* boss = HeldBoss(glm::vec3(0.0f), {0.0f, 0.0f, 14.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("attack4CautionInRig"));
    std::vector<CautionMark*> marks = Marks(root);
    ASSERT_EQ(marks.size(), 1u);
    CautionMark* mark = marks[0];
    EXPECT_FLOAT_EQ(mark->circleRadius, 5.0f);
    EXPECT_FLOAT_EQ(mark->attackTime, 1.0f);
    const engine::Ref<engine::GameObject> markObject(mark->gameObject);
    const engine::Ref<engine::GameObject> glow(mark->cautionObj);
    for (const glm::vec3& to : {glm::vec3(2.0f, 0.0f, 1.0f), glm::vec3(-3.0f, 0.0f, 4.0f)}) {
        boss->transform().localPosition = to;
        world->RunSeconds(0.3f);
        ASSERT_TRUE(markObject);
        const glm::vec3 markAt = markObject->transform.Position();
        EXPECT_NEAR(markAt.x, to.x, 1e-3f);
        EXPECT_NEAR(markAt.z, to.z, 1e-3f);
    }
    world->RunSeconds(0.35f);
    ASSERT_TRUE(glow);
    // The glow is a disc of radius 1 at scale 1.
    EXPECT_NEAR(glow->transform.LossyScale().x, 5.0f, 0.05f);
    world->RunSeconds(0.1f);
    EXPECT_FALSE(markObject);  // gone with its second

    const glm::vec3 bossAt = boss->transform().Position();
    struct Power { float levelAffiPower; float damage; };
    for (const Power& p : std::vector<Power>{{1.0f, 100.0f},  {1.1f, 110.0f}, {1.1f * 1.1f * 1.1f, 134.0f},
                                             {1.7f, 170.0f},  {1.3f, 130.0f}, {0.7f, 70.0f}}) {
        SCOPED_TRACE(p.levelAffiPower);
        battle->levelAffiPower = p.levelAffiPower;
        ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
        std::vector<engine::GameObject*> blasts = Out("explodeDark");
        ASSERT_EQ(blasts.size(), 1u);
        engine::GameObject* blast = blasts[0];
        ExpectAttacker(blast, boss);
        EXPECT_EQ(blast->GetComponent<EnemyHitSourceColliderScript>()->constDmg, p.damage);
        EXPECT_NEAR(glm::distance(blast->transform.Position(), bossAt - glm::vec3(0.0f, 0.8f, 0.0f)), 0.0f, 1e-4f);
        struct Moment { float at; bool hurts; size_t out; };
        float clock = 0.0f;
        for (const Moment& m : std::vector<Moment>{{0.25f, false, 1}, {0.35f, true, 1}, {1.95f, true, 1},
                                                   {2.05f, false, 1}, {2.55f, false, 0}}) {
            SCOPED_TRACE(m.at);
            world->RunSeconds(m.at - clock);
            clock = m.at;
            EXPECT_EQ(Hurts(blast), m.hurts);
            EXPECT_EQ(Out("explodeDark").size(), m.out);
        }
    }
}

// Four dark balls leave at the fixed yaws 0, -90, -180 and -270 whatever the target's side, steer
// toward the boss's target of the moment (a second volley, from the same pooled copies, toward a new
// one), hurt from 0.1 s to 5 s and are gone at 6 s.
TEST_F(GrandOriginTest, FourHomingDarkBalls) {
    const glm::vec3 at{-2.0f, 0.0f, 1.0f};
    BossAction* boss = HeldBoss(at, {-30.0f, 0.0f, 25.0f});
    TestTarget* other = MakeHero({25.0f, 0.0f, -20.0f});
    for (TestTarget* target : {hero, other}) {
        SCOPED_TRACE(target == hero ? "first target" : "second target");
        boss->target = target->gameObject;
        boss->CheckTargetVector();
        const glm::vec3 targetAt = target->transform().Position();
        ASSERT_TRUE(Rig(boss)->CallMethod("attack5"));
        std::vector<engine::GameObject*> balls = Out("darkEnergyBall");
        ASSERT_EQ(balls.size(), 4u);
        std::vector<float> yaws;
        std::vector<float> gaps;  // off the target's direction at the start
        for (engine::GameObject* ball : balls) {
            ExpectAttacker(ball, boss);
            EXPECT_EQ(ball->GetComponent<BulletHomming>()->attacker.Get(), boss->gameObject);
            const float yaw = Yaw(ball->transform.Forward());
            yaws.push_back(std::round(YawGap(yaw, 0.0f)));
            const glm::vec3 out = ball->transform.Position() - at;
            EXPECT_NEAR(glm::length(glm::vec2(out.x, out.z)), 0.5f, 1e-3f);
            EXPECT_NEAR(YawGap(Yaw(out), yaw), 0.0f, 0.5f);
            gaps.push_back(std::fabs(YawGap(yaw, Yaw(targetAt - ball->transform.Position()))));
        }
        std::sort(yaws.begin(), yaws.end());
        EXPECT_EQ(yaws, (std::vector<float>{-90.0f, 0.0f, 90.0f, 180.0f}));
        struct Moment { float at; bool hurts; size_t out; };
        float clock = 0.0f;
        for (const Moment& m : std::vector<Moment>{{0.05f, false, 4}, {0.15f, true, 4}, {1.0f, true, 4},
                                                   {4.95f, true, 4}, {5.05f, false, 4}, {6.05f, false, 0}}) {
            SCOPED_TRACE(m.at);
            world->RunSeconds(m.at - clock);
            clock = m.at;
            for (engine::GameObject* ball : balls) EXPECT_EQ(Hurts(ball), m.hurts);
            EXPECT_EQ(Out("darkEnergyBall").size(), m.out);
            if (m.at == 1.0f)
                for (size_t i = 0; i < balls.size(); ++i) {
                    const float gap = std::fabs(YawGap(Yaw(balls[i]->transform.Forward()),
                                                       Yaw(targetAt - balls[i]->transform.Position())));
                    EXPECT_LT(gap, std::max(gaps[i] - 20.0f, 3.0f)) << "ball " << i << " turns toward the target";
                }
        }
    }
}

// Played by its own animations, each attack's events reach its operations in time: the warnings show
// before the blows, and each blow leaves its effect while its animation runs.
TEST_F(GrandOriginTest, AnimationsCarryTheAttacks) {
    struct Case { const char* animation; const char* effect; size_t effects; bool warned; };
    for (const Case& c : std::vector<Case>{{"attack0", "bind", 1, false},
                                           {"attack2", "groundEnergy", 1, true},
                                           {"attack3", "shoot", 11, false},
                                           {"attack4", "explodeDark", 1, true},
                                           {"attack5", "darkEnergyBall", 4, false}}) {
        SCOPED_TRACE(c.animation);
        BossAction* boss = HeldBoss(glm::vec3(0.0f), {2.0f, 0.0f, 20.0f});
        const float length = Rig(boss)->AttackAnimation(c.animation, false);
        ASSERT_GT(length, 0.0f);
        bool warned = false;
        std::vector<engine::GameObject*> shown;
        float warnedAt = -1.0f, firstEffectAt = -1.0f;
        for (float clock = 0.0f; clock < length; clock += 0.05f) {
            world->RunSeconds(0.05f);
            if (!Marks(root).empty()) {
                if (!warned) warnedAt = clock;
                warned = true;
            }
            for (engine::GameObject* effect : Out(c.effect))
                if (std::find(shown.begin(), shown.end(), effect) == shown.end()) shown.push_back(effect);
            if (!shown.empty() && firstEffectAt < 0.0f) firstEffectAt = clock;
        }
        EXPECT_EQ(warned, c.warned);
        EXPECT_EQ(shown.size(), c.effects);
        if (c.warned) {
            EXPECT_GE(firstEffectAt, warnedAt + (std::string(c.animation) == "attack4" ? 1.0f : 0.5f) - 0.06f);
        }
        Clear(boss);
    }
}
