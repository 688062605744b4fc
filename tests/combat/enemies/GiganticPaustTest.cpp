// Gigantic Paust in a headless battle: his attacks reached through his animations and their events,
// with the real hero where a hit on it matters; what the attacks leave in the pools and on the ground,
// where the boss ends up and what his colliders do is read back as the clock runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/BulletHomming.h"
#include "combat/enemies/CautionMark.h"
#include "combat/enemies/GiganticPaustAI.h"
#include "core/events/EventManager.h"
#include "engine/anim/SkeletonData.h"
#include "engine/physics/Collider.h"
#include "items/HeroStats.h"
#include "support/BattleHero.h"
#include "support/BattleUnitWorld.h"

namespace {
constexpr float kNear = 0.02f;
}

class GiganticPaust : public BattleUnitWorld {
protected:
    void SetUp() override {
        BattleUnitWorld::SetUp();
        HeroStats::Instance()->finalStat.Set("dodgeRate", 0.0f);  // the hero's base stats dodge now and then
        HeroStats::Instance()->finalStat.Set("defense", 0.0f);
    }
    void TearDown() override {
        battle->levelAffiPower = 1.0f;
        BattleUnitWorld::TearDown();
    }

    // The boss at `at`, standing still and bound with the hero as its target.
    BossAction* StillBoss(const glm::vec3& at = glm::vec3(0.0f), float power = 10.0f) {
        BossAction* boss = BoundBoss("giganticPaust", at, power);
        ai = boss->gameObject->GetComponent<GiganticPaustAI>();
        return boss;
    }

    engine::GameObject* OnlyOne(const std::string& key) const {
        std::vector<engine::GameObject*> shown = InUse(key);
        return shown.size() == 1 ? shown[0] : nullptr;
    }

    // The warning marks on the ground.
    std::vector<CautionMark*> Marks() const {
        std::vector<CautionMark*> marks;
        for (const auto& child : root->Children())
            if (auto* mark = child->GetComponent<CautionMark>()) marks.push_back(mark);
        return marks;
    }

    static engine::SphereCollider* HitSource(EnemyAction* boss) {
        return boss->gameObject->Child(0)->Child(0)->GetComponent<engine::SphereCollider>();
    }
    static bool HitBoxOn(EnemyAction* boss) { return boss->gameObject->Child(1)->ActiveSelf(); }
    static glm::vec3 At(const engine::GameObject* object) { return object->transform.Position(); }
    static void ExpectFlatAt(const engine::GameObject* object, glm::vec3 where) {
        EXPECT_NEAR(At(object).x, where.x, kNear);
        EXPECT_NEAR(At(object).z, where.z, kNear);
    }

    GiganticPaustAI* ai = nullptr;
};

// The homing orb comes without any warning mark: a bullet of the boss's power that turns after the
// hero when it steps aside, and is back in its pool at 4 s.
TEST_F(GiganticPaust, HomingOrbFollowsTheHeroWithoutWarning) {
    TestTarget* hero = MakeHero({0.0f, 0.0f, 12.0f});
    BossAction* boss = StillBoss();
    Rig(boss)->CallMethod("attack0CautionInRig");
    EXPECT_TRUE(Marks().empty());
    Rig(boss)->CallMethod("attack0");
    engine::GameObject* orb = OnlyOne("shootBlack");
    ASSERT_NE(orb, nullptr);
    auto* source = orb->GetComponent<EnemyHitSourceColliderScript>();
    EXPECT_EQ(source->attacker.Get(), boss->gameObject);
    EXPECT_TRUE(source->isBullet);
    EXPECT_FLOAT_EQ(source->constDmg, 0.0f);
    EXPECT_EQ(orb->GetComponent<BulletHomming>()->attacker.Get(), boss->gameObject);
    EXPECT_NEAR(orb->transform.Forward().z, 1.0f, 1e-3f);
    hero->transform().SetPosition({8.0f, 0.0f, 4.0f});
    world->RunSeconds(0.6f);
    EXPECT_GT(orb->transform.Forward().x, 0.3f);  // bending toward the hero's new spot
    EXPECT_TRUE(Marks().empty());
    world->RunSeconds(3.5f);
    EXPECT_TRUE(InUse("shootBlack").empty());
}

// The ground strike: a warning circle of radius 1.5 within 2 of the boss, and a second later the
// strike on that very spot (even if the boss was pushed since), hurting for 0.5 s with a quarter of
// the boss's power (to the nearest whole, halves to even, at least 1), back in its pool at 2 s.
TEST_F(GiganticPaust, GroundStrikeLandsOnItsWarnedSpot) {
    struct Case { float power; int dmg; } cases[] = {{10.0f, 2}, {14.0f, 4}, {40.0f, 10}, {1.0f, 1}};
    EXPECT_EQ(GiganticPaustAI::StrikeDamage(10.0f), 2);  // 2.5 rounds to even
    MakeHero({0.0f, 0.0f, 9.0f});
    BossAction* boss = StillBoss({2.0f, 0.0f, -1.0f});
    for (const Case c : cases) {
        SCOPED_TRACE(c.power);
        boss->unitData.power = c.power;
        boss->transform().SetPosition({2.0f, 0.0f, -1.0f});
        Rig(boss)->CallMethod("attack1CautionInRig");
        std::vector<CautionMark*> marks = Marks();
        ASSERT_EQ(marks.size(), 1u);
        const glm::vec3 spot = At(marks[0]->gameObject);
        EXPECT_LE(std::abs(spot.x - 2.0f), 2.0f);
        EXPECT_LE(std::abs(spot.z + 1.0f), 2.0f);
        EXPECT_FLOAT_EQ(marks[0]->circleRadius, 1.5f);
        EXPECT_FLOAT_EQ(marks[0]->attackTime, 1.0f);
        boss->transform().SetPosition({-3.0f, 0.0f, 2.0f});
        world->RunSeconds(0.95f);
        EXPECT_TRUE(InUse("groundAttack").empty());
        world->RunSeconds(0.1f);
        engine::GameObject* strike = OnlyOne("groundAttack");
        ASSERT_NE(strike, nullptr);
        ExpectFlatAt(strike, spot);
        EXPECT_NEAR(At(strike).y, spot.y - 0.8f, 1e-3f);
        auto* source = strike->GetComponent<EnemyHitSourceColliderScript>();
        EXPECT_EQ(source->attacker.Get(), boss->gameObject);
        EXPECT_FLOAT_EQ(source->constDmg, static_cast<float>(c.dmg));
        auto* sphere = strike->GetComponent<engine::SphereCollider>();
        EXPECT_TRUE(sphere->Enabled());
        world->RunSeconds(0.4f);
        EXPECT_TRUE(sphere->Enabled());
        world->RunSeconds(0.15f);
        EXPECT_FALSE(sphere->Enabled());
        EXPECT_TRUE(Marks().empty());
        world->RunSeconds(1.5f);
        EXPECT_TRUE(InUse("groundAttack").empty());
    }
}

// A hit animation between the warning and the strike cancels the strike; the circle runs out its
// second all the same.
TEST_F(GiganticPaust, HitBeforeTheStrikeCancelsIt) {
    MakeHero({0.0f, 0.0f, 9.0f});
    BossAction* boss = StillBoss();
    Rig(boss)->CallMethod("attack1CautionInRig");
    world->RunSeconds(0.5f);
    Rig(boss)->HitAnimation();
    EXPECT_EQ(Marks().size(), 1u);
    world->RunSeconds(0.6f);
    EXPECT_TRUE(Marks().empty());
    EXPECT_TRUE(InUse("groundAttack").empty());
}

// "attack1" strikes through its warning event alone: the boss has no operation of that name, the
// animation's only event is its "Caution", and played by the engage loop it leaves the warning at once
// and the strike a second after it.
TEST_F(GiganticPaust, TheStrikeAnimationActsThroughItsCautionEventOnly) {
    EXPECT_FALSE(GiganticPaustAI::Methods().Has("attack1"));
    auto figure = engine::SkeletonData::Load("giganticPaust");
    ASSERT_TRUE(figure);
    const engine::AnimationData* strike = figure->FindAnimation("attack1");
    ASSERT_NE(strike, nullptr);
    ASSERT_EQ(strike->events.size(), 1u);
    EXPECT_EQ(strike->events[0].name, "Caution");

    MakeHero({0.0f, 0.0f, 2.0f});
    patterns->SetNormalAttackPatternDic();
    patterns->giganticPaustAttackPatternDic = {{"attack1", 0.0f}};
    BossAction* boss = SpawnBoss("giganticPaust", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == "attack1"; }, 3.0f));
    EXPECT_FALSE(boss->nowTargetLock);  // no warning operation for the engage loop
    ASSERT_TRUE(world->RunUntil([&] { return !Marks().empty(); }, 0.3f));
    EXPECT_TRUE(InUse("groundAttack").empty());
    world->RunSeconds(0.9f);
    EXPECT_TRUE(InUse("groundAttack").empty());
    EXPECT_TRUE(world->RunUntil([&] { return !InUse("groundAttack").empty(); }, 0.2f));
}

// The vanish: no hit box from "attackSet" to "attack"; at the ready event the boss stands where the
// hero is then, and swings there (radius 1, out to 1.6 ahead) even if the hero has moved on since.
TEST_F(GiganticPaust, VanishReappearsOnTheHerosSpotAndSwings) {
    TestTarget* hero = MakeHero({8.0f, 0.0f, 0.0f});
    BossAction* boss = StillBoss();
    Rig(boss)->AttackAnimation("attack4", false);
    struct Step { float until; glm::vec3 heroTo; bool hitBox; glm::vec3 boss; bool swinging; };
    float clock = 0.0f;
    for (const Step s : std::vector<Step>{{0.05f, {4.0f, 0.0f, 0.0f}, true, {0.0f, 0.0f, 0.0f}, false},
                                          {0.5f, {3.0f, 0.0f, 2.0f}, false, {0.0f, 0.0f, 0.0f}, false},
                                          {0.8f, {-2.0f, 0.0f, 4.0f}, false, {3.0f, 0.0f, 2.0f}, false},
                                          {0.92f, {-2.0f, 0.0f, 4.0f}, true, {3.0f, 0.0f, 2.0f}, true},
                                          {1.4f, {-2.0f, 0.0f, 4.0f}, true, {3.0f, 0.0f, 2.0f}, false}}) {
        SCOPED_TRACE(s.until);
        world->RunSeconds(s.until - clock);
        clock = s.until;
        EXPECT_EQ(HitBoxOn(boss), s.hitBox);
        ExpectFlatAt(boss->gameObject, s.boss);
        EXPECT_EQ(HitSource(boss)->Enabled(), s.swinging);
        if (s.swinging) {
            EXPECT_FLOAT_EQ(HitSource(boss)->radius, 1.0f);
            EXPECT_GT(boss->gameObject->Child(0)->Child(0)->transform.localPosition.z, 1.0f);
        }
        hero->transform().SetPosition(s.heroTo);
    }
    EXPECT_TRUE(boss->isEngage);
    EXPECT_FLOAT_EQ(HitSource(boss)->radius, 0.3f);
}

class GiganticPaustOnTheHero : public GiganticPaust {
protected:
    void SetUp() override {
        GiganticPaust::SetUp();
        hero = MakeBattleHero(userGroup, {0.0f, 0.0f, 3.0f});
        EventManager::Instance().Listen("DefeatMission", hero,
                                        [this](const std::string&, engine::Object*, const EventParam&) { ++defeats; });
    }

    void Guard(float since) {
        hero->nowDefense = true;
        hero->totalchargingTime = 2.0f;
        hero->SetChargingTimeToChargingLevel();
        hero->defenseTime = since;
    }

    UserAction* hero = nullptr;
    int defeats = 0;
};

// The charge: 5 toward the hero in 0.8 s with its blow on (radius 1) for 0.5 s, the hero's hit box
// given back at once.
TEST_F(GiganticPaustOnTheHero, ChargeRunsFiveTowardTheHero) {
    hero->transform().SetPosition({6.0f, 0.0f, 8.0f});  // out of the charge's reach
    BossAction* boss = StillBoss();
    world->RunFrames(1);
    hero->hitboxCollider->SetActive(false);  // as a guard leaves it
    Rig(boss)->AttackAnimation("attack3", false);
    world->RunSeconds(0.75f);
    EXPECT_FALSE(boss->isOneShotOneKill);
    EXPECT_FALSE(HitSource(boss)->Enabled());
    world->RunSeconds(0.1f);  // its "attack" event at 0.8 s
    EXPECT_TRUE(boss->isOneShotOneKill);
    EXPECT_TRUE(hero->hitboxCollider->ActiveSelf());
    EXPECT_TRUE(HitSource(boss)->Enabled());
    EXPECT_FLOAT_EQ(HitSource(boss)->radius, 1.0f);
    world->RunSeconds(0.4f);
    EXPECT_TRUE(HitSource(boss)->Enabled());
    world->RunSeconds(0.1f);
    EXPECT_FALSE(HitSource(boss)->Enabled());
    world->RunSeconds(0.3f);
    ExpectFlatAt(boss->gameObject, {3.0f, 0.0f, 4.0f});
    EXPECT_FLOAT_EQ(hero->unitData.health, 100.0f);
    // Until the boss idles again.
    world->RunSeconds(0.2f);  // past its end at 1.7 s
    Rig(boss)->IdleAnimation();
    EXPECT_FALSE(boss->isOneShotOneKill);
}

// The charge on the hero: a parry costs nothing, a guard a tenth of the maximum (beside the blocked
// blow's own least 1), and without a guard the hero falls at one blow, reported once.
TEST_F(GiganticPaustOnTheHero, KillingChargeByGuard) {
    // The guard starts with 2 SP: a parry earns one, a blocked blow costs a tenth.
    struct Case { const char* what; bool guard; float since; float loss; float sp; bool fallen; } cases[] = {
        {"parried", true, 0.0f, 0.0f, 3.0f, false},
        {"guarded", true, 1.0f, 10.0f + 1.0f, 1.9f, false},
        {"unguarded", false, 0.0f, 100.0f, 0.0f, true},
    };
    HeroStats::Instance()->finalStat.Set("defense", 45.0f);
    BossAction* boss = StillBoss({0.0f, 0.0f, 0.0f}, 4.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boss->transform().SetPosition(glm::vec3(0.0f));
        hero->transform().SetPosition({0.0f, 0.0f, 3.0f});
        hero->unitData.health = 100.0f;
        hero->nowDefense = false;
        world->RunFrames(1);
        Rig(boss)->AttackAnimation("attack3", false);
        world->RunSeconds(0.78f);
        EXPECT_FLOAT_EQ(hero->unitData.health, 100.0f);
        if (c.guard) Guard(c.since);
        world->RunSeconds(1.6f);  // past its end (a parry slows the game a moment)
        EXPECT_FLOAT_EQ(100.0f - hero->unitData.health, c.loss);
        if (c.guard) {
            EXPECT_NEAR(hero->totalchargingTime, c.sp, 1e-4f);  // the blow did land on the guard
        }
        EXPECT_EQ(hero->isFinish, c.fallen);
        EXPECT_EQ(defeats, c.fallen ? 1 : 0);
        Rig(boss)->IdleAnimation();
        world->RunSeconds(1.0f);
    }
    // Blows after the fall end nothing again.
    boss->transform().SetPosition(glm::vec3(0.0f));
    Rig(boss)->CallMethod("attack3");
    world->RunSeconds(1.0f);
    EXPECT_EQ(defeats, 1);
}

// The trap closes on the hero's spot of its warning (radius 1, a second), wherever the hero and the
// boss are by the attack; it binds for its first 0.5 s and is back in its pool at 2 s. The bind then
// lasts its 5 s whatever becomes of the trap or the boss.
TEST_F(GiganticPaustOnTheHero, TrapOnTheWarnedSpotBindsForFiveSeconds) {
    enum class After { Nothing, TrapReturned, BossHit, BossDead };
    for (const After after : {After::Nothing, After::TrapReturned, After::BossHit, After::BossDead}) {
        SCOPED_TRACE(static_cast<int>(after));
        hero->transform().SetPosition({2.0f, 0.0f, 3.0f});
        BossAction* boss = StillBoss({-2.0f, 0.0f, -1.0f});
        Rig(boss)->AttackAnimation("attack2Bind", false);
        world->RunSeconds(0.1f);  // its "Caution" event
        std::vector<CautionMark*> marks = Marks();
        ASSERT_EQ(marks.size(), 1u);
        ExpectFlatAt(marks[0]->gameObject, {2.0f, 0.0f, 3.0f});
        EXPECT_FLOAT_EQ(marks[0]->circleRadius, 1.0f);
        EXPECT_FLOAT_EQ(marks[0]->attackTime, 1.0f);
        boss->transform().SetPosition({-4.0f, 0.0f, 1.0f});  // pushed off meanwhile
        hero->transform().SetPosition({0.0f, 0.0f, 4.0f});
        world->RunSeconds(0.9f);
        EXPECT_TRUE(InUse("bindAttack").empty());
        world->RunSeconds(0.1f);  // its "attack" event at 1.05 s
        EXPECT_TRUE(Marks().empty());
        hero->transform().SetPosition({2.0f, 0.0f, 3.0f});  // back into the trap
        engine::GameObject* trap = OnlyOne("bindAttack");
        ASSERT_NE(trap, nullptr);
        ExpectFlatAt(trap, {2.0f, 0.0f, 3.0f});
        auto* source = trap->GetComponent<EnemyHitSourceColliderScript>();
        EXPECT_TRUE(source->isBindAttack);
        EXPECT_EQ(source->attacker.Get(), boss->gameObject);
        world->RunSeconds(0.1f);
        EXPECT_TRUE(hero->isBind);
        float clock = 0.1f;  // since the trap appeared; the bind began within its first 0.1 s
        switch (after) {
            case After::TrapReturned: {
                const EffectManager::Pool* pool = effectManager->AttackPool("bindAttack");
                effectManager->ReserveReturnEffect(trap, pool->group.Get(), 0.0f);
                world->RunSeconds(0.05f);
                clock += 0.05f;
                EXPECT_TRUE(InUse("bindAttack").empty());
                break;
            }
            case After::BossHit: Rig(boss)->HitAnimation(); break;
            case After::BossDead:
                Rig(boss)->FinishAnimation();
                engine::Destroy(boss->gameObject);
                break;
            case After::Nothing: break;
        }
        if (after != After::TrapReturned) {
            world->RunSeconds(0.4f - clock);
            EXPECT_TRUE(trap->GetComponent<engine::SphereCollider>()->Enabled());
            world->RunSeconds(0.1f);
            EXPECT_FALSE(trap->GetComponent<engine::SphereCollider>()->Enabled());
            world->RunSeconds(1.5f);
            EXPECT_TRUE(InUse("bindAttack").empty());
            clock = 2.0f;
        }
        world->RunSeconds(4.95f - clock);
        EXPECT_TRUE(hero->isBind);
        world->RunSeconds(0.2f);
        EXPECT_FALSE(hero->isBind);
        if (after != After::BossDead) engine::Destroy(boss->gameObject);
        world->RunFrames(2);
    }
}
