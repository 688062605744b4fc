// Doctor Mad, the first story boss, in a headless battle: the real boss unit is spawned from its
// template, its attacks are called by name through its animation driver or left to its engage loop,
// and the clock is run on to read what they leave on the ground, in the pools and on its hit source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "combat/enemies/Boss1AI.h"
#include "combat/enemies/CautionMark.h"
#include "combat/units/BattleLayers.h"
#include "engine/time/Time.h"
#include "support/BattleUnitWorld.h"

namespace {
const std::string kBullet = BossTemplateKey("doctorBoss", "shootBlack");
}  // namespace

class DoctorBossTest : public BattleUnitWorld {
protected:
    void TearDown() override {
        engine::Time::timeScale = 1.0f;
        BattleUnitWorld::TearDown();
    }

    // The boss at the origin, standing still (speed 0), with the hero at `heroAt` as its target. With
    // the hero beyond the boss's shooting range the boss starts no attack of its own.
    BossAction* HeldBoss(const glm::vec3& heroAt) {
        hero = MakeHero(heroAt);
        BossAction* boss = SpawnBoss("doctorBoss", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
        world->RunFrames(2);
        boss->target = hero->gameObject;
        boss->CheckTargetVector();
        return boss;
    }
    static Boss1AI* AI(BossAction* boss) { return boss->gameObject->GetComponent<Boss1AI>(); }
    static engine::GameObject* HitSourceObj(BossAction* boss) { return boss->gameObject->Child(0)->Child(0); }
    static engine::SphereCollider* HitSource(BossAction* boss) {
        return HitSourceObj(boss)->GetComponent<engine::SphereCollider>();
    }
    // The copies of the boss's own black bullet out of their pool now.
    std::vector<engine::GameObject*> BulletsInUse() const { return InUse("shootBlack", kBullet); }
    engine::GameObject* OnGround(const char* name) const { return root->FindChild(name); }
    static float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // Only the one key in both of the boss's pattern tables: the engage loop always draws it.
    void OnlyPattern(const std::string& key, float delay) {
        patterns->SetNormalAttackPatternDic();
        patterns->boss1RangeAttackPatternDic = {{key, delay}};
        patterns->boss1MeleeAttackPatternDic = {{key, delay}};
    }

    TestTarget* hero = nullptr;
};

// The jump lands where the hero stood when the warning appeared, though the hero has run off since;
// the boss leaves the ground 1.67 s after the warning and lands within a second. Slow motion
// stretches the wait.
TEST_F(DoctorBossTest, JumpLandsOnTheSpotOfTheWarning) {
    struct Point { float after; bool moved; bool landed; };
    struct Case { float timeScale; std::vector<Point> points; };
    const std::vector<Case> cases{
        {1.0f, {{1.0f, false, false}, {1.6f, false, false}, {1.8f, true, false}, {2.8f, true, true}}},
        {0.5f, {{3.2f, false, false}, {3.6f, true, false}, {5.6f, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine::Time::timeScale = c.timeScale;
        const glm::vec3 spot{0.0f, 0.0f, 4.0f};
        hero = MakeHero(spot);
        BossAction* boss = SpawnBoss("doctorBoss", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
        OnlyPattern("jump_attack", 0.55f);
        Boss1AI* ai = AI(boss);
        ASSERT_TRUE(world->RunUntil([&] { return ai->nowCautionCircle.Get() != nullptr; }, 5.0f))
            << BodyAnimation(boss) << " engaged " << boss->isEngage << " target " << (boss->target.Get() != nullptr);
        const glm::vec3 mark = ai->nowCautionCircle->transform.Position();
        EXPECT_LT(Flat(mark, spot), 1e-3f);
        EXPECT_LT(Flat(ai->attackPosition, spot), 1e-3f);
        EXPECT_TRUE(boss->isEngage);
        EXPECT_TRUE(boss->nowTargetLock);
        // The hero runs off, far beyond the boss's reach from the spot.
        hero->gameObject->transform.localPosition = {-6.0f, 0.0f, 11.0f};
        float clock = 0.0f;
        for (const Point& p : c.points) {
            SCOPED_TRACE(p.after);
            world->RunSeconds(p.after - clock);
            clock = p.after;
            const glm::vec3 at = boss->transform().Position();
            EXPECT_EQ(Flat(at, glm::vec3(0.0f)) > 0.05f, p.moved);
            EXPECT_EQ(Flat(at, spot) < 0.05f, p.landed);
        }
        // The landing event of the jump's animation has rung the ground at the spot.
        engine::GameObject* ring = OnGround("craterCircle");
        ASSERT_NE(ring, nullptr);
        EXPECT_LT(Flat(ring->transform.Position(), spot), 0.05f);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
        engine::Time::timeScale = 1.0f;
    }
}

// A finishing blow between the jump warning and the jump takes the warning circle away; the jump is
// still called, and goes only when the boss has come out of its stun by then. A boss that falls in
// between does not jump.
TEST_F(DoctorBossTest, HitBeforeTheJump) {
    struct Case { const char* name; float stunSeconds; bool falls; bool jumps; };
    for (const Case& c : std::vector<Case>{{"short stun", 0.5f, false, true},
                                           {"long stun", 3.0f, false, false},
                                           {"falls", 0.5f, true, false}}) {
        SCOPED_TRACE(c.name);
        BossAction* boss = HeldBoss({0.0f, 0.0f, 6.0f});
        Boss1AI* ai = AI(boss);
        ASSERT_EQ(ai->CallCaution("jump_attackCaution"), std::optional<float>(1.0f));
        ASSERT_NE(ai->nowCautionCircle.Get(), nullptr);
        const engine::Ref<engine::GameObject> mark = ai->nowCautionCircle;
        const engine::Ref<engine::GameObject> unit(boss->gameObject);
        world->RunSeconds(0.5f);
        // The hero's finishing blow, as its hit source deals it.
        boss->needHittingDelay = c.stunSeconds;
        boss->isHitting = true;
        Rig(boss)->HitAnimation();
        if (c.falls) {
            boss->unitData.health = 0.0f;
            Rig(boss)->FinishAnimation();
        }
        world->RunFrames(1);
        EXPECT_FALSE(mark) << "the warning circle stays after the hit";
        hero->gameObject->transform.localPosition = {-6.0f, 0.0f, 12.0f};
        world->RunSeconds(2.2f);
        ASSERT_TRUE(unit);
        const glm::vec3 at = boss->transform().Position();
        EXPECT_EQ(Flat(at, {0.0f, 0.0f, 6.0f}) < 0.05f, c.jumps);
        EXPECT_EQ(Flat(at, glm::vec3(0.0f)) < 0.05f, !c.jumps);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// The stamp's warning rides along with the boss; the jump's stays on the hero's spot.
TEST_F(DoctorBossTest, WarningCirclesFollowOrStay) {
    struct Case { const char* caution; bool follows; glm::vec3 placed; };
    for (const Case& c : std::vector<Case>{{"attack4Caution", true, glm::vec3(0.0f)},
                                           {"jump_attackCaution", false, {0.0f, 0.0f, 6.0f}}}) {
        SCOPED_TRACE(c.caution);
        BossAction* boss = HeldBoss({0.0f, 0.0f, 6.0f});
        Boss1AI* ai = AI(boss);
        ASSERT_EQ(ai->CallCaution(c.caution), std::optional<float>(1.0f));
        engine::GameObject* mark = ai->nowCautionCircle.Get();
        ASSERT_NE(mark, nullptr);
        EXPECT_LT(Flat(mark->transform.Position(), c.placed), 1e-3f);
        EXPECT_EQ(mark->GetComponent<CautionMark>()->circleRadius, 2.0f);
        EXPECT_EQ(mark->Layer(), kEnemyAttackLayer);
        world->RunSeconds(0.3f);
        boss->gameObject->transform.localPosition = {2.0f, 0.0f, -1.0f};
        world->RunSeconds(0.3f);
        ASSERT_TRUE(ai->nowCautionCircle);
        EXPECT_LT(Flat(mark->transform.Position(), c.follows ? glm::vec3(2.0f, 0.0f, -1.0f) : c.placed), 1e-3f);
        // The mark takes itself away once its warning is over.
        world->RunSeconds(1.5f);
        EXPECT_FALSE(ai->nowCautionCircle);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
    EXPECT_EQ(AI(HeldBoss({0.0f, 0.0f, 6.0f}))->CallCaution("range_attackCaution"), std::nullopt);
}

// The crater wave sweeps ahead toward the hero: its hit zone hurts in the first half second only,
// and the whole crater is gone at 1.7 s.
TEST_F(DoctorBossTest, CraterWave) {
    BossAction* boss = HeldBoss({6.0f, 0.0f, 6.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("attack3"));
    engine::GameObject* crater = OnGround("craterFront");
    ASSERT_NE(crater, nullptr);
    EXPECT_NEAR(crater->transform.Position().y, -0.8f, 1e-4f);
    EXPECT_NEAR(crater->transform.Position().z, -0.4f, 1e-4f);
    // Turned toward the hero, about the vertical axis only.
    const glm::vec3 forward = crater->transform.Forward();
    const glm::vec3 toHero = BossAI::DirectionOf(BossAI::AngleOf(boss->targetVector));
    EXPECT_GT(forward.x, 0.6f);
    EXPECT_LT(glm::length(forward - toHero), 1e-3f);
    EXPECT_EQ(crater->Layer(), kEnemyAttackLayer);
    const engine::Ref<engine::GameObject> craterRef(crater);
    engine::GameObject* zone = crater->Child(0);
    auto* source = zone->GetComponent<EnemyHitSourceColliderScript>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->attacker.Get(), boss->gameObject);
    EXPECT_FALSE(source->isBullet);
    struct Point { float at; bool hurts; bool there; };
    float clock = 0.0f;
    for (const Point& p : std::vector<Point>{
             {0.05f, true, true}, {0.35f, true, true}, {0.45f, true, true}, {0.6f, false, true},
             {1.6f, false, true}, {1.8f, false, false}}) {
        SCOPED_TRACE(p.at);
        world->RunSeconds(p.at - clock);
        clock = p.at;
        ASSERT_EQ(static_cast<bool>(craterRef), p.there);
        if (!p.there) continue;
        EXPECT_EQ(zone->ActiveInHierarchy(), p.hurts);
        if (p.at >= 0.35f) {
            EXPECT_NEAR(zone->transform.localPosition.z, 7.5f, 1e-3f);
            EXPECT_NEAR(zone->transform.localScale.x, 2.5f, 1e-3f);
        }
    }
}

// The stamp and the landing: the shock ring lies under the boss for 2 s; the hurting is the boss's own
// hit source, grown to radius 2 for a tenth of a second.
TEST_F(DoctorBossTest, StampAndLanding) {
    for (const char* blow : {"attack4", "jump_attack"}) {
        SCOPED_TRACE(blow);
        BossAction* boss = HeldBoss({0.0f, 0.0f, 6.0f});
        boss->gameObject->transform.localPosition = {1.0f, 0.0f, 2.0f};
        ASSERT_TRUE(Rig(boss)->CallMethod(blow));
        engine::GameObject* ring = OnGround("craterCircle");
        ASSERT_NE(ring, nullptr);
        const engine::Ref<engine::GameObject> ringRef(ring);
        EXPECT_LT(glm::length(ring->transform.Position() - glm::vec3(1.0f, -0.8f, 2.0f)), 1e-4f);
        EXPECT_TRUE(HitSource(boss)->Enabled());
        EXPECT_EQ(HitSource(boss)->radius, 2.0f);
        world->RunSeconds(0.2f);
        EXPECT_FALSE(HitSource(boss)->Enabled());
        EXPECT_NEAR(HitSource(boss)->radius, 0.3f, 1e-6f);
        world->RunSeconds(1.7f);
        EXPECT_TRUE(ringRef);
        world->RunSeconds(0.2f);
        EXPECT_FALSE(ringRef);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// The dash strike's zone sits 1.5 ahead toward the hero for half a second; a finishing blow that cuts
// it short switches it off at once.
TEST_F(DoctorBossTest, DashStrike) {
    struct Case { glm::vec3 hero; bool cutShort; };
    for (const Case& c : std::vector<Case>{{{0.0f, 0.0f, 6.0f}, false}, {{-8.0f, 0.0f, 6.0f}, false},
                                           {{5.0f, 0.0f, -5.0f}, true}}) {
        SCOPED_TRACE(c.hero.x);
        BossAction* boss = HeldBoss(c.hero);
        const glm::vec3 heading = CommonAI::Normalize(boss->targetVector);
        ASSERT_TRUE(Rig(boss)->CallMethod("dashAttack1"));
        engine::SphereCollider* sphere = HitSource(boss);
        EXPECT_TRUE(sphere->Enabled());
        EXPECT_EQ(sphere->radius, 0.5f);
        EXPECT_LT(glm::length(HitSourceObj(boss)->transform.localPosition - heading * 1.5f), 1e-4f);
        if (c.cutShort) {
            world->RunSeconds(0.2f);
            boss->isHitting = true;
            Rig(boss)->HitAnimation();
            EXPECT_FALSE(sphere->Enabled());
        } else {
            world->RunSeconds(0.45f);
            EXPECT_TRUE(sphere->Enabled());
            world->RunSeconds(0.1f);
            EXPECT_FALSE(sphere->Enabled());
        }
        EXPECT_NEAR(sphere->radius, 0.3f, 1e-6f);
        EXPECT_LT(glm::length(HitSourceObj(boss)->transform.localPosition), 1e-4f);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
    // The first dash hurts nobody.
    BossAction* boss = HeldBoss({0.0f, 0.0f, 6.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("dashAttack0"));
    EXPECT_FALSE(HitSource(boss)->Enabled());
}

// The combo's swings: the hit source reaches the hero in 0.1 s, stays until 0.2 s and goes home off.
TEST_F(DoctorBossTest, ComboSwings) {
    for (const char* swing : {"attack0", "attack1", "attack2"}) {
        SCOPED_TRACE(swing);
        BossAction* boss = HeldBoss({4.0f, 0.0f, 4.0f});
        const glm::vec3 reach = boss->targetVector;
        ASSERT_TRUE(Rig(boss)->CallMethod(swing));
        EXPECT_TRUE(HitSource(boss)->Enabled());
        world->RunSeconds(0.15f);
        EXPECT_TRUE(HitSource(boss)->Enabled());
        EXPECT_LT(glm::length(HitSourceObj(boss)->transform.localPosition - reach), 1e-3f);
        world->RunSeconds(0.1f);
        EXPECT_FALSE(HitSource(boss)->Enabled());
        EXPECT_LT(glm::length(HitSourceObj(boss)->transform.localPosition - glm::vec3(0.0f, 0.0f, 0.1f)), 1e-4f);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// Black bullets come from the boss's own pool, one copy each, flying at the hero with the boss as
// their attacker; each goes back 1 s after it was fired.
TEST_F(DoctorBossTest, BlackBullets) {
    BossAction* boss = HeldBoss({-6.0f, 0.0f, 0.0f});
    ASSERT_TRUE(Rig(boss)->CallMethod("range_attack"));
    std::vector<engine::GameObject*> first = BulletsInUse();
    ASSERT_EQ(first.size(), 1u);
    engine::GameObject* one = first[0];
    EXPECT_NEAR(one->transform.Forward().x, -1.0f, 1e-3f);
    auto* source = one->GetComponent<EnemyHitSourceColliderScript>();
    EXPECT_EQ(source->attacker.Get(), boss->gameObject);
    EXPECT_TRUE(source->isBullet);
    EXPECT_EQ(source->constDmg, 0.0f);
    EXPECT_EQ(one->Layer(), kEnemyAttackLayer);
    // Its impact and muzzle flash are pooled with it.
    EXPECT_NE(effectManager->HitFlashPool(BossTemplateKey("doctorBoss", "shootBlackHit")), nullptr);
    EXPECT_NE(effectManager->HitFlashPool(BossTemplateKey("doctorBoss", "shootBlackFlash")), nullptr);
    world->RunSeconds(0.5f);
    ASSERT_TRUE(Rig(boss)->CallMethod("range_attack"));
    std::vector<engine::GameObject*> both = BulletsInUse();
    ASSERT_EQ(both.size(), 2u);
    engine::GameObject* two = both[0] == one ? both[1] : both[0];
    EXPECT_NE(two, one);
    struct Point { float at; bool oneOut; bool twoOut; };
    float clock = 0.5f;
    for (const Point& p : std::vector<Point>{{0.95f, true, true}, {1.05f, false, true}, {1.45f, false, true},
                                             {1.55f, false, false}}) {
        SCOPED_TRACE(p.at);
        world->RunSeconds(p.at - clock);
        clock = p.at;
        const std::vector<engine::GameObject*> out = BulletsInUse();
        EXPECT_EQ(std::find(out.begin(), out.end(), one) != out.end(), p.oneOut);
        EXPECT_EQ(std::find(out.begin(), out.end(), two) != out.end(), p.twoOut);
    }
}

// The engage loop: after the stamp the boss stays where it stood; after a dash it lunges at the hero.
TEST_F(DoctorBossTest, EngageLoopLunges) {
    struct Case { const char* key; float delay; bool lunges; };
    for (const Case& c : std::vector<Case>{{"attack4", 0.24f, false}, {"dashAttack0", 0.24f, true},
                                           {"dashAttack1", 0.24f, true}, {"range_attack", 0.0f, false}}) {
        SCOPED_TRACE(c.key);
        hero = MakeHero({0.0f, 0.0f, 4.0f});
        BossAction* boss = SpawnBoss("doctorBoss", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
        OnlyPattern(c.key, c.delay);
        ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == c.key; }, 3.0f));
        world->RunSeconds(1.4f);
        const float moved = Flat(boss->transform().Position(), glm::vec3(0.0f));
        if (c.lunges)
            EXPECT_LT(Flat(boss->transform().Position(), {0.0f, 0.0f, 4.0f}), 0.3f);
        else
            EXPECT_LT(moved, 0.05f);
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}
