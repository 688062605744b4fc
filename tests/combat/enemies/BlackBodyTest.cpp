// The black body boss in a headless battle: its attacks are called by name through its animation
// driver (or played by its engage loop), the clock runs, and its pools, its hit source, its warnings
// and its health are read. The absorbing stance is struck by the real hero.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/enemies/BlackBodyAI.h"
#include "combat/enemies/BossKit.h"
#include "combat/enemies/CautionMark.h"
#include "combat/units/UserHitSourceColliderScript.h"
#include "support/HeroWorld.h"

namespace {
std::string Key(const char* name) { return BossTemplateKey("blackBody", name); }
glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }
}  // namespace

class BlackBodyTest : public BattleUnitWorld {
protected:
    // The boss at `at` with the hero's stand-in at `heroAt`; it has found the hero and is held out of
    // its own engage loop so that only the attacks a test calls run.
    BossAction* HeldBoss(const glm::vec3& at, const glm::vec3& heroAt, float power = 20.0f) {
        hero = MakeHero(heroAt);
        BossAction* boss = EngagedBoss("blackBody", at, hero->gameObject, power);
        ai = boss->gameObject->GetComponent<BlackBodyAI>();
        return boss;
    }
    void Clear(BossAction* boss) {
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(9.0f);
    }

    // The copies of effect `key` shown and not yet back in their pool.
    std::vector<engine::GameObject*> Out(const char* key) const { return InUse(key, Key(key)); }
    std::vector<CautionMark*> Marks() const {
        std::vector<CautionMark*> marks;
        for (const auto& child : root->Children())
            if (auto* mark = child->GetComponent<CautionMark>()) marks.push_back(mark);
        return marks;
    }
    static engine::GameObject* HitSource(BossAction* boss) { return boss->gameObject->Child(0)->Child(0); }
    static float ConstDmg(engine::GameObject* object) {
        return object->GetComponent<EnemyHitSourceColliderScript>()->constDmg;
    }

    TestTarget* hero = nullptr;
    BlackBodyAI* ai = nullptr;
};

// The charged damage: the power plus a fifth of the damage taken, rounded half to even, within 0 and
// three times the power.
TEST_F(BlackBodyTest, ChargedDamageStaysWithinItsBounds) {
    struct Case { float power, taken, expected; };
    for (const Case& c : std::vector<Case>{{20.0f, 0.0f, 20.0f},
                                           {20.0f, 100.0f, 40.0f},
                                           {20.0f, 1.0e9f, 60.0f},
                                           {20.0f, 2.5f, 20.0f},    // 0.5 rounds to 0
                                           {20.0f, 7.5f, 22.0f},    // 1.5 rounds to 2
                                           {20.0f, 12.5f, 22.0f},   // 2.5 rounds to 2
                                           {20.0f, 17.5f, 24.0f},   // 3.5 rounds to 4
                                           {20.0f, -3.0f, 19.0f},   // a blow below the defence counts negative
                                           {20.0f, -1.0e9f, 0.0f},
                                           {0.0f, 500.0f, 0.0f}}) {
        SCOPED_TRACE(c.taken);
        EXPECT_FLOAT_EQ(BlackBodyAI::ChargedDamage(c.power, c.taken), c.expected);
    }
}

// The smash deals the charged damage through the boss's own hit source, reaches 1.6 ahead toward the
// hero with radius 1 until 0.2 s, shows its shock 1.5 ahead on the hero's side, and lets the damage
// taken out; the hit source keeps that damage until the next smash.
TEST_F(BlackBodyTest, SmashIsChargedByTheDamageTaken) {
    struct Case { glm::vec3 heroAt; float taken, expected; };
    for (const Case& c : std::vector<Case>{{{0.0f, 0.0f, 1.5f}, 0.0f, 20.0f},
                                           {{1.5f, 0.0f, 0.0f}, 100.0f, 40.0f},
                                           {{-1.0f, 0.0f, -1.0f}, 5000.0f, 60.0f}}) {
        SCOPED_TRACE(c.taken);
        BossAction* boss = HeldBoss({1.0f, 0.0f, 1.0f}, glm::vec3(1.0f, 0.0f, 1.0f) + c.heroAt);
        boss->accumulatedDmg = c.taken;
        engine::GameObject* source = HitSource(boss);
        auto* sphere = source->GetComponent<engine::SphereCollider>();
        const float angle = ai->CalcAngleToTarget();
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
        EXPECT_FLOAT_EQ(ConstDmg(source), c.expected);
        EXPECT_EQ(source->GetComponent<EnemyHitSourceColliderScript>()->attacker.Get(), boss->gameObject);
        EXPECT_FLOAT_EQ(boss->accumulatedDmg, 0.0f);
        world->RunSeconds(0.15f);
        EXPECT_TRUE(sphere->Enabled());
        EXPECT_FLOAT_EQ(sphere->radius, 1.0f);
        EXPECT_NEAR(source->transform.localPosition.z, 1.6f, 1e-3f);
        // The reach points at the hero.
        const glm::vec2 reach = Flat(source->transform.Position() - boss->transform().Position());
        EXPECT_NEAR(glm::dot(glm::normalize(reach), glm::normalize(Flat(c.heroAt))), 1.0f, 1e-3f);
        const std::vector<engine::GameObject*> shock = Out("smash");
        ASSERT_EQ(shock.size(), 1u);
        const glm::vec3 expectedShock = boss->transform().Position() + BossAI::DirectionOf(angle) * 1.5f;
        EXPECT_LT(glm::distance(shock[0]->transform.Position(), expectedShock), 1e-3f);
        world->RunSeconds(0.2f);
        EXPECT_FALSE(sphere->Enabled());
        EXPECT_FLOAT_EQ(sphere->radius, 0.3f);
        EXPECT_FLOAT_EQ(ConstDmg(source), c.expected);
        world->RunSeconds(1.0f);
        EXPECT_TRUE(Out("smash").empty());
        Clear(boss);
    }
}

// The energy ball is charged when it rises, 2 above the ground after 1 s; the throw lets the damage
// taken out (also what came after the charge, which the ball does not carry) and carries the ball to
// where the hero was seen last; it goes back to its pool 8 s after it rose.
TEST_F(BlackBodyTest, EnergyBallChargedAtItsRiseThrownAtTheHero) {
    struct Case { float takenBefore, takenBetween, expected; };
    for (const Case& c : std::vector<Case>{{0.0f, 0.0f, 20.0f}, {100.0f, 50.0f, 40.0f}, {1000.0f, 0.0f, 60.0f}}) {
        SCOPED_TRACE(c.takenBefore);
        const glm::vec3 heroAt{4.0f, 0.0f, 3.0f};
        BossAction* boss = HeldBoss({0.0f, 0.0f, 0.0f}, heroAt);
        boss->accumulatedDmg = c.takenBefore;
        ASSERT_TRUE(Rig(boss)->CallMethod("attack1Set"));
        std::vector<engine::GameObject*> balls = Out("blackEnergy");
        ASSERT_EQ(balls.size(), 1u);
        engine::GameObject* ball = balls[0];
        auto* source = ball->GetComponent<EnemyHitSourceColliderScript>();
        EXPECT_FLOAT_EQ(source->constDmg, c.expected);
        EXPECT_EQ(source->attacker.Get(), boss->gameObject);
        EXPECT_TRUE(source->isBullet);
        world->RunSeconds(1.05f);
        EXPECT_NEAR(ball->transform.Position().y, 2.0f, 1e-3f);
        EXPECT_LT(glm::length(Flat(ball->transform.Position())), 1e-3f);
        boss->accumulatedDmg += c.takenBetween;
        ASSERT_TRUE(Rig(boss)->CallMethod("attack1"));
        EXPECT_FLOAT_EQ(boss->accumulatedDmg, 0.0f);
        EXPECT_FLOAT_EQ(source->constDmg, c.expected);
        hero->transform().localPosition = {-5.0f, 0.0f, -5.0f};  // the ball goes where the hero was
        world->RunSeconds(4.05f);
        EXPECT_LT(glm::distance(ball->transform.Position(), heroAt), 1e-2f);
        EXPECT_EQ(Out("blackEnergy").size(), 1u);
        world->RunSeconds(3.0f);  // 8.1 s after the rise
        EXPECT_TRUE(Out("blackEnergy").empty());
        ASSERT_TRUE(Rig(boss)->CallMethod("attack1End"));
        Clear(boss);
    }
}

// The drain fields: the large one 0.8 under the boss after a warning that follows the boss, the small
// one where the warning on the hero's spot was measured, from wherever the boss stands at the blow.
// Both deal a quarter of the power (halves to even), drain, hurt only from 0.5 s to 5 s and stay
// shown until 6 s.
TEST_F(BlackBodyTest, DrainFieldsAfterTheirWarnings) {
    struct Case { const char* attack; const char* field; float power, damage, radius; };
    for (const Case& c : std::vector<Case>{{"attack0", "healConsume", 10.0f, 2.0f, 2.5f},
                                           {"attack0", "healConsume", 14.0f, 4.0f, 2.5f},
                                           {"attack3", "healConsumeSmall", 10.0f, 2.0f, 1.25f},
                                           {"attack3", "healConsumeSmall", 18.0f, 4.0f, 1.25f}}) {
        SCOPED_TRACE(std::string(c.attack) + " " + std::to_string(c.power));
        const bool large = std::string(c.attack) == "attack0";
        const glm::vec3 heroAt{3.0f, 0.0f, 4.0f};
        BossAction* boss = HeldBoss({1.0f, 0.0f, -1.0f}, heroAt, c.power);
        const glm::vec3 measured = boss->targetVector;
        ASSERT_TRUE(Rig(boss)->CallMethod(std::string(c.attack) + "CautionInRig"));
        world->RunFrames(1);
        std::vector<CautionMark*> marks = Marks();
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_FLOAT_EQ(marks[0]->circleRadius, c.radius);
        EXPECT_FLOAT_EQ(marks[0]->attackTime, 1.0f);
        // The large field's warning rings the boss and goes with it; the small one stays on the hero.
        boss->transform().localPosition = {2.0f, 0.0f, -2.0f};
        hero->transform().localPosition = {-4.0f, 0.0f, 5.0f};
        world->RunSeconds(0.5f);
        const glm::vec3 markAt = marks[0]->transform().Position();
        EXPECT_LT(glm::distance(Flat(markAt), Flat(large ? glm::vec3(2.0f, 0.0f, -2.0f) : heroAt)), 1e-3f);
        world->RunSeconds(0.6f);
        EXPECT_TRUE(Marks().empty());

        ASSERT_TRUE(Rig(boss)->CallMethod(c.attack));
        std::vector<engine::GameObject*> fields = Out(c.field);
        ASSERT_EQ(fields.size(), 1u);
        engine::GameObject* field = fields[0];
        const glm::vec3 bossAt = boss->transform().Position();
        const glm::vec3 expected =
            large ? bossAt + glm::vec3(0.0f, -0.8f, 0.0f) : bossAt + measured + glm::vec3(0.0f, -0.8f, 0.0f);
        EXPECT_LT(glm::distance(field->transform.Position(), expected), 1e-3f);
        auto* source = field->GetComponent<EnemyHitSourceColliderScript>();
        EXPECT_FLOAT_EQ(source->constDmg, c.damage);
        EXPECT_TRUE(source->isConsume);
        EXPECT_EQ(source->attacker.Get(), boss->gameObject);
        auto* sphere = field->GetComponent<engine::SphereCollider>();
        EXPECT_FLOAT_EQ(sphere->radius, c.radius);
        struct Moment { float at; bool hurts; bool shown; };
        float clock = 0.0f;
        for (const Moment& m : std::vector<Moment>{{0.45f, false, true}, {0.55f, true, true}, {4.95f, true, true},
                                                   {5.05f, false, true}, {5.95f, false, true}, {6.05f, false, false}}) {
            SCOPED_TRACE(m.at);
            world->RunSeconds(m.at - clock);
            clock = m.at;
            EXPECT_EQ(sphere->Enabled(), m.hurts);
            EXPECT_EQ(!Out(c.field).empty(), m.shown);
        }
        Clear(boss);
    }
}

// Played by the engage loop with the hero out of reach, each attack's animation reaches what it names
// within the animation, a warning first where it has one.
TEST_F(BlackBodyTest, EngageLoopPlaysEachAttack) {
    struct Case { const char* key; const char* effect; };
    for (const Case& c : std::vector<Case>{
             {"attack0", "healConsume"}, {"attack1", "blackEnergy"}, {"attack3", "healConsumeSmall"}, {"attack4", ""}}) {
        SCOPED_TRACE(c.key);
        hero = MakeHero({0.0f, 0.0f, 3.0f});
        world->RunFrames(1);
        // Out of reach the loop never draws the first key (the smash).
        patterns->blackBodyAttackPatternDic = {{"attack2", 0.0f}, {c.key, 0.0f}};
        BossAction* boss = SpawnBoss("blackBody", glm::vec3(0.0f), 10.0f, 1000.0f, 0.0f);
        const bool warned = std::string(c.key) == "attack0" || std::string(c.key) == "attack3";
        bool warnedFirst = false;
        const bool came = world->RunUntil(
            [&] {
                if (!Marks().empty() && Out(c.effect).empty()) warnedFirst = true;
                return *c.effect ? !Out(c.effect).empty() : boss->isConsumeDmg;
            },
            5.0f);
        EXPECT_TRUE(came);
        EXPECT_EQ(BodyAnimation(boss), c.key);
        EXPECT_EQ(warnedFirst, warned);
        if (!*c.effect) {
            // The stance lasts until its end event, and the idle after it has it off for sure.
            EXPECT_TRUE(world->RunUntil([&] { return !boss->isConsumeDmg; }, 3.0f));
            EXPECT_EQ(BodyAnimation(boss), c.key);
        }
        engine::Destroy(boss->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(9.0f);
    }
}

// The absorbing stance struck by the real hero: for the length of the "attack4" animation, from its
// "attack" event to its "end" event, each blow heals the boss by twice what the blow took (so it ends
// up higher by what it took), never above its maximum; a blow that fells it is not absorbed.
class BlackBodyAbsorbTest : public HeroWorld {
protected:
    // The boss out of the hero's sight and held out of its engage loop: only the stance a test plays.
    // The blows are dealt straight to its hit box.
    BossAction* HeldBoss() {
        BossAction* boss = SpawnBoss("blackBody", {30.0f, 0.0f, 30.0f}, 10.0f, 1000.0f, 0.0f);
        world->RunFrames(3);
        boss->isEngage = true;
        return boss;
    }
    float Strike(BossAction* boss) {
        auto* source = hero->hitsourceColliderObj->GetComponent<UserHitSourceColliderScript>();
        const float before = boss->unitData.health;
        source->OnTriggerEnter(boss->gameObject->Child(1)->GetComponent<engine::SphereCollider>());
        return boss->unitData.health - before;
    }
};

TEST_F(BlackBodyAbsorbTest, HeroBlowsHealOnlyDuringTheStance) {
    BossAction* boss = HeldBoss();
    boss->unitData.health = 500.0f;
    // The hero's "attack" 100 with no defence: each blow takes 90 to 110.
    EXPECT_LE(Strike(boss), -90.0f);
    EXPECT_FALSE(boss->isHitting);  // never staggered
    ASSERT_GT(Rig(boss)->AttackAnimation("attack4", false), 2.8f);
    world->RunSeconds(0.2f);
    EXPECT_FALSE(boss->isConsumeDmg);
    world->RunSeconds(0.2f);
    ASSERT_TRUE(boss->isConsumeDmg);
    struct Case { float health, lowGain, highGain; bool felled; };
    for (const Case& c : std::vector<Case>{{500.0f, 90.0f, 110.0f, false},
                                           {960.0f, 40.0f, 40.0f, false},    // never above its maximum
                                           {60.0f, -60.0f, -60.0f, true}}) {  // the blow is more than it has
        SCOPED_TRACE(c.health);
        boss->unitData.health = c.health;
        const float gain = Strike(boss);
        EXPECT_GE(gain, c.lowGain);
        EXPECT_LE(gain, c.highGain);
        EXPECT_LE(boss->unitData.health, boss->unitData.health100);
        if (c.felled) {
            EXPECT_EQ(boss->unitData.health, 0.0f);
            EXPECT_TRUE(boss->isFinish);
        }
    }
}

TEST_F(BlackBodyAbsorbTest, StanceEndsWithItsAnimation) {
    BossAction* boss = HeldBoss();
    ASSERT_GT(Rig(boss)->AttackAnimation("attack4", false), 2.8f);
    world->RunSeconds(2.6f);
    EXPECT_TRUE(boss->isConsumeDmg);
    world->RunSeconds(0.3f);  // past its "end" event
    EXPECT_FALSE(boss->isConsumeDmg);
    boss->unitData.health = 500.0f;
    EXPECT_LE(Strike(boss), -90.0f);
    // A hit animation (which the hero's blows never start on this boss) ends the stance as well.
    ASSERT_GT(Rig(boss)->AttackAnimation("attack4", false), 2.8f);
    world->RunSeconds(0.5f);
    ASSERT_TRUE(boss->isConsumeDmg);
    Rig(boss)->HitAnimation();
    EXPECT_FALSE(boss->isConsumeDmg);
}
