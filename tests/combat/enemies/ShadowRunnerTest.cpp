// The shadow runner boss in a headless battle: its attacks reached through its animations and their
// events, with the real hero where a hit on it or by it matters; what the attacks leave in the pools,
// where the boss ends up and what its colliders do is read back as the clock runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/enemies/CautionMark.h"
#include "combat/enemies/ShadowRunnerAI.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "engine/render/ParticleEmitter.h"
#include "support/BattleHero.h"
#include "support/BattleUnitWorld.h"

namespace {
constexpr float kNear = 0.02f;
}

class ShadowRunner : public BattleUnitWorld {
protected:
    void TearDown() override {
        battle->levelAffiPower = 1.0f;
        BattleUnitWorld::TearDown();
    }

    // The boss at `at`, standing still and bound with the hero as its target.
    BossAction* StillBoss(const glm::vec3& at = glm::vec3(0.0f)) {
        BossAction* boss = BoundBoss("shadowRunner", at);
        ai = boss->gameObject->GetComponent<ShadowRunnerAI>();
        return boss;
    }


    static engine::SphereCollider* HitSource(EnemyAction* boss) {
        return boss->gameObject->Child(0)->Child(0)->GetComponent<engine::SphereCollider>();
    }
    static bool HitBoxOn(EnemyAction* boss) { return boss->gameObject->Child(1)->ActiveSelf(); }
    static glm::vec3 At(EnemyAction* boss) { return boss->transform().Position(); }
    static void ExpectAt(EnemyAction* boss, glm::vec3 where) {
        EXPECT_NEAR(At(boss).x, where.x, kNear);
        EXPECT_NEAR(At(boss).z, where.z, kNear);
    }

    ShadowRunnerAI* ai = nullptr;
};

// The shadow field grows 0.48 every 0.1 s from radius 0 and stops at 6 on the 13th step, 1.3 s after
// it appeared; it hurts from the start with the fixed damage of the level, not the boss's power.
TEST_F(ShadowRunner, ShadowFieldGrowsStepByStepWithFixedDamage) {
    for (int steps = 0; steps <= 14; ++steps)
        EXPECT_FLOAT_EQ(ShadowRunnerAI::FieldRadiusAt(steps), std::min(6.0f, 0.48f * static_cast<float>(steps))) << steps;

    MakeHero({9.0f, 0.0f, 0.0f});
    BossAction* boss = StillBoss({1.0f, 0.0f, 2.0f});
    battle->levelAffiPower = 1.25f;
    Rig(boss)->CallMethod("attack4");
    std::vector<engine::GameObject*> fields = InUse("ShadowGround");
    ASSERT_EQ(fields.size(), 1u);
    engine::GameObject* field = fields[0];
    const glm::vec3 at = field->transform.Position();
    EXPECT_NEAR(at.x, 1.0f, 1e-4f);
    EXPECT_NEAR(at.y, At(boss).y - 1.0f, 1e-4f);
    EXPECT_NEAR(at.z, 2.0f, 1e-4f);
    auto* hits = field->GetComponent<EnemyHitSourceColliderScript>();
    EXPECT_EQ(hits->attacker.Get(), boss->gameObject);
    EXPECT_FLOAT_EQ(hits->constDmg, 13.0f);  // ceil(1.25 x 10)
    EXPECT_FALSE(hits->isBullet);
    auto* sphere = field->GetComponent<engine::SphereCollider>();
    EXPECT_TRUE(sphere->Enabled());
    EXPECT_FLOAT_EQ(sphere->radius, 0.0f);

    struct Sample { float at; float radius; };
    float clock = 0.0f;
    for (const Sample s : std::vector<Sample>{{0.05f, 0.0f},  {0.15f, 0.48f}, {0.25f, 0.96f}, {0.55f, 2.4f},
                                              {1.25f, 5.76f}, {1.35f, 6.0f},  {2.5f, 6.0f}}) {
        world->RunSeconds(s.at - clock);
        clock = s.at;
        EXPECT_NEAR(sphere->radius, s.radius, 1e-4f) << "at " << s.at;
    }
    EXPECT_EQ(ai->step, 13);

    // Its end: no more hurt, the smoke stops, the disc stays until its six seconds are over.
    Rig(boss)->CallMethod("attack4End");
    EXPECT_FALSE(sphere->Enabled());
    EXPECT_FLOAT_EQ(ai->radius, 0.0f);
    int children = 0;
    for (const auto& child : field->Children())
        for (auto* smoke : child->GetComponents<engine::ParticleEmitter>()) {
            ++children;
            EXPECT_FALSE(smoke->IsPlaying()) << child->name;
        }
    EXPECT_GT(children, 0);
    EXPECT_EQ(InUse("ShadowGround").size(), 1u);
    world->RunSeconds(6.0f - clock + 0.1f);
    EXPECT_TRUE(InUse("ShadowGround").empty());

    // The same pooled field, when its turn comes again (the pool hands out its idle copies in turn),
    // starts from nothing.
    int shown = 0;
    do Rig(boss)->CallMethod("attack4");
    while (ai->lastAttackObj.Get() != field && ++shown < 40);
    ASSERT_EQ(ai->lastAttackObj.Get(), field);
    EXPECT_TRUE(sphere->Enabled());
    EXPECT_FLOAT_EQ(sphere->radius, 0.0f);
    EXPECT_EQ(ai->step, 0);
    world->RunSeconds(0.15f);
    EXPECT_NEAR(sphere->radius, 0.48f, 1e-4f);
}

// The shadow bullet and the field deal ceil(level power x 10) whatever the boss's own power; the bullet
// is a bullet, flies at the hero and is back in its pool a second later.
TEST_F(ShadowRunner, ShadowBulletAndFieldDealTheLevelsFixedDamage) {
    struct Case { float levelAffiPower; float dmg; };
    MakeHero({3.0f, 0.0f, 4.0f});
    BossAction* boss = StillBoss();
    for (const Case c : std::vector<Case>{{1.0f, 10.0f}, {1.25f, 13.0f}, {2.04f, 21.0f}, {0.5f, 5.0f}}) {
        SCOPED_TRACE(c.levelAffiPower);
        battle->levelAffiPower = c.levelAffiPower;
        Rig(boss)->CallMethod("attack3");
        Rig(boss)->CallMethod("attack4");
        std::vector<engine::GameObject*> bullets = InUse("shootBlack2");
        ASSERT_EQ(bullets.size(), 1u);
        auto* shot = bullets[0]->GetComponent<EnemyHitSourceColliderScript>();
        EXPECT_EQ(shot->attacker.Get(), boss->gameObject);
        EXPECT_TRUE(shot->isBullet);
        EXPECT_FLOAT_EQ(shot->constDmg, c.dmg);
        const glm::vec3 forward = bullets[0]->transform.Forward();
        EXPECT_NEAR(forward.x, 0.6f, 1e-3f);
        EXPECT_NEAR(forward.z, 0.8f, 1e-3f);
        std::vector<engine::GameObject*> fields = InUse("ShadowGround");
        ASSERT_EQ(fields.size(), 1u);
        EXPECT_FLOAT_EQ(fields[0]->GetComponent<EnemyHitSourceColliderScript>()->constDmg, c.dmg);
        world->RunSeconds(1.1f);
        EXPECT_TRUE(InUse("shootBlack2").empty());
        world->RunSeconds(5.0f);  // the field back too
        ASSERT_TRUE(InUse("ShadowGround").empty());
    }
}

// The field's warning circle shows on the boss with radius 4.2 for 0.9 s and follows the boss.
TEST_F(ShadowRunner, FieldWarningFollowsTheBossAndGoesAway) {
    MakeHero({9.0f, 0.0f, 0.0f});
    BossAction* boss = StillBoss({1.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(ai->attack4CautionInRig(), 1.0f);
    engine::GameObject* mark = ai->nowCautionCircle.Get();
    ASSERT_NE(mark, nullptr);
    auto* caution = mark->GetComponent<CautionMark>();
    EXPECT_FLOAT_EQ(caution->circleRadius, 4.2f);
    EXPECT_FLOAT_EQ(caution->attackTime, 0.9f);
    boss->transform().SetPosition({3.0f, 0.0f, -2.0f});
    world->RunSeconds(0.5f);
    ASSERT_TRUE(ai->nowCautionCircle);
    EXPECT_NEAR(mark->transform.Position().x, 3.0f, kNear);
    EXPECT_NEAR(mark->transform.Position().z, -2.0f, kNear);
    world->RunSeconds(0.5f);
    EXPECT_FALSE(ai->nowCautionCircle);
}

// The vanish: no hit box from "attackSet" to "attack"; at the ready event the boss stands where the
// hero is then, and it strikes there even if the hero has moved on since.
TEST_F(ShadowRunner, VanishStrikesWhereTheHeroWasAtTheReadyEvent) {
    TestTarget* hero = MakeHero({8.0f, 0.0f, 0.0f});
    BossAction* boss = StillBoss();
    Rig(boss)->AttackAnimation("attack1", false);
    struct Step { float until; glm::vec3 heroTo; bool hitBox; glm::vec3 boss; bool striking; };
    float clock = 0.0f;
    for (const Step s : std::vector<Step>{{0.1f, {4.0f, 0.0f, 0.0f}, true, {0.0f, 0.0f, 0.0f}, false},
                                          {0.5f, {3.0f, 0.0f, 2.0f}, false, {0.0f, 0.0f, 0.0f}, false},
                                          {0.82f, {-2.0f, 0.0f, 4.0f}, false, {3.0f, 0.0f, 2.0f}, false},
                                          {0.96f, {-2.0f, 0.0f, 4.0f}, true, {3.0f, 0.0f, 2.0f}, true},
                                          {1.5f, {-2.0f, 0.0f, 4.0f}, true, {3.0f, 0.0f, 2.0f}, false}}) {
        SCOPED_TRACE(s.until);
        world->RunSeconds(s.until - clock);
        clock = s.until;
        EXPECT_EQ(HitBoxOn(boss), s.hitBox);
        ExpectAt(boss, s.boss);
        EXPECT_EQ(HitSource(boss)->Enabled(), s.striking);
        if (s.striking) {
            EXPECT_FLOAT_EQ(HitSource(boss)->radius, 1.0f);
        }
        hero->transform().SetPosition(s.heroTo);
    }
    EXPECT_TRUE(boss->isEngage);
}

// The dash travels 5 toward the hero in 0.8 s, striking with radius 1 for 0.5 s, and gives the hero
// its hit box back at once.
TEST_F(ShadowRunner, DashTravelsFiveTowardTheHeroAndGivesItsHitBoxBack) {
    struct Case { glm::vec3 hero, end; };
    UserAction* hero = MakeBattleHero(userGroup, {8.0f, 0.0f, 6.0f});
    BossAction* boss = StillBoss();
    for (const Case c : std::vector<Case>{{{8.0f, 0.0f, 6.0f}, {4.0f, 0.0f, 3.0f}},
                                          {{-6.0f, 0.0f, 8.0f}, {-3.0f, 0.0f, 4.0f}},
                                          {{0.0f, 0.0f, -9.0f}, {0.0f, 0.0f, -5.0f}}}) {
        SCOPED_TRACE(c.hero.x);
        boss->transform().SetPosition(glm::vec3(0.0f));
        hero->transform().SetPosition(c.hero);
        hero->hitboxCollider->SetActive(false);  // as a guard leaves it
        Rig(boss)->CallMethod("attack0");
        EXPECT_TRUE(hero->hitboxCollider->ActiveSelf());
        EXPECT_TRUE(HitSource(boss)->Enabled());
        EXPECT_FLOAT_EQ(HitSource(boss)->radius, 1.0f);
        world->RunSeconds(0.45f);
        EXPECT_TRUE(HitSource(boss)->Enabled());
        const float halfWay = glm::length(At(boss));
        EXPECT_GT(halfWay, 2.5f);
        EXPECT_LT(halfWay, 5.0f);
        world->RunSeconds(0.1f);
        EXPECT_FALSE(HitSource(boss)->Enabled());
        world->RunSeconds(0.3f);
        ExpectAt(boss, c.end);
    }
}

// A hit animation in the middle of a strike takes the boss's hit source home at once: the reset it
// was waiting for has been stopped with the boss's routines.
TEST_F(ShadowRunner, HitAnimationLeavesNoStrikeBehind) {
    MakeHero({8.0f, 0.0f, 0.0f});
    BossAction* boss = StillBoss();
    for (const char* strike : {"attack0", "attack1", "attack2Action"}) {
        SCOPED_TRACE(strike);
        Rig(boss)->CallMethod(strike);
        ASSERT_TRUE(HitSource(boss)->Enabled());
        Rig(boss)->HitAnimation();
        EXPECT_FALSE(HitSource(boss)->Enabled());
        EXPECT_FLOAT_EQ(HitSource(boss)->radius, 0.3f);
        world->RunSeconds(1.0f);
    }
}

class ShadowRunnerCounter : public ShadowRunner {
protected:
    void SetUp() override {
        ShadowRunner::SetUp();
        hero = MakeBattleHero(userGroup, {3.0f, 0.0f, 0.0f});
        source = hero->hitsourceColliderObj->GetComponent<UserHitSourceColliderScript>();
        patterns->SetNormalAttackPatternDic();
        patterns->shadowRunnerAttackPatternDic = {{"attack2", 0.0f}};  // every engagement is the stance
        world->RunFrames(1);
    }

    // The hero's blade touches the boss's hit box; returns the HP it cost the boss.
    float HeroHits(BossAction* boss) {
        const float before = boss->unitData.health;
        source->OnTriggerEnter(boss->gameObject->Child(1)->GetComponent<engine::SphereCollider>());
        return before - boss->unitData.health;
    }

    UserAction* hero = nullptr;
    UserHitSourceColliderScript* source = nullptr;
};

// Between the stance's ready event and "setIdle" a hero hit does no real damage and is answered by the
// counter strike: 1.5 toward the hero at once, radius 2, the stance over; its end closes the
// engagement, which is over a second later. After "setIdle" the same hit hurts as usual.
TEST_F(ShadowRunnerCounter, HitInTheStanceIsCounteredAndEndsTheEngagement) {
    BossAction* boss = SpawnBoss("shadowRunner", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == "attack2"; }, 2.0f));
    EXPECT_FALSE(boss->nowDefense);
    world->RunSeconds(0.3f);
    ASSERT_TRUE(boss->nowDefense);

    // (The hit knocks the boss back a little.)
    EXPECT_LE(HeroHits(boss), 1.0f);
    EXPECT_EQ(BodyAnimation(boss), "attack2Action");
    world->RunSeconds(0.12f);
    const glm::vec3 before = At(boss);
    world->RunSeconds(0.08f);  // its strike
    ExpectAt(boss, before + glm::vec3(1.5f, 0.0f, 0.0f));
    EXPECT_FALSE(boss->nowDefense);
    EXPECT_TRUE(HitSource(boss)->Enabled());
    EXPECT_FLOAT_EQ(HitSource(boss)->radius, 2.0f);
    world->RunSeconds(0.25f);
    EXPECT_FALSE(HitSource(boss)->Enabled());
    // A hit-box pause is running on the boss as the counter ends: it must still run out.
    boss->DisableHitbox();

    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == "idle"; }, 1.0f));
    EXPECT_FALSE(boss->engageRoutineAction.Running());
    EXPECT_FALSE(boss->engageRoutine.Running());
    // The hero steps out of reach, so that the boss does not engage again at once.
    hero->transform().SetPosition({20.0f, 0.0f, 0.0f});
    EXPECT_TRUE(boss->isEngage);
    world->RunSeconds(0.9f);
    EXPECT_TRUE(boss->isEngage);
    world->RunSeconds(0.2f);
    EXPECT_FALSE(boss->isEngage);
    EXPECT_TRUE(boss->hitBoxCollider->Enabled());
    // Back in its reach, the hero meets the next engagement at once.
    hero->transform().SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == "attack2"; }, 0.5f));
}

TEST_F(ShadowRunnerCounter, AfterSetIdleTheHitHurts) {
    BossAction* boss = SpawnBoss("shadowRunner", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == "attack2"; }, 2.0f));
    world->RunSeconds(1.95f);
    EXPECT_FALSE(boss->nowDefense);
    EXPECT_GT(HeroHits(boss), 1.0f);
    EXPECT_NE(BodyAnimation(boss), "attack2Action");
}
