// The AI driver in a headless battle: engage ranges, the nearest target, walking, and the timing of a
// one-step combo.
#include <gtest/gtest.h>

#include <cmath>

#include "support/BattleUnitWorld.h"

class EngageTest : public BattleUnitWorld {};

// Melee units fight from 1.5 and closer only; ranged units shoot from 5 and closer.
TEST_F(EngageTest, EngageRanges) {
    struct Case { const char* key; float distance; bool engages; const char* attackType; };
    for (auto c : std::vector<Case>{{"experimental", 1.5f, true, "melee"},
                                    {"experimental", 1.51f, false, ""},
                                    {"experimental", 3.0f, false, ""},
                                    {"drone", 5.0f, true, "range"},
                                    {"drone", 5.01f, false, ""},
                                    {"drone", 1.0f, true, "range"}}) {
        SCOPED_TRACE(std::string(c.key) + " at " + std::to_string(c.distance));
        MakeHero({c.distance, 0.0f, 0.0f});
        EnemyAction* enemy = Spawn(c.key, {0.0f, 0.0f, 0.0f}, /*speed*/ 0.0f);
        enemy->target = userGroup->Child(0);
        world->RunFrames(3);
        EXPECT_EQ(enemy->isEngage, c.engages);
        if (c.engages) {
            EXPECT_EQ(enemy->attackType, c.attackType);
        }
        engine::Destroy(enemy->gameObject);
        engine::Destroy(userGroup->Child(0));
        world->RunFrames(1);
    }
}

// The nearest candidate of the other side becomes the target; a tie keeps the earlier child; with
// no candidate the target and its lock stay as they were.
TEST_F(EngageTest, NearestTargetAndTie) {
    struct Case { std::vector<glm::vec3> candidates; int expected; };
    for (auto c : std::vector<Case>{{{{3, 0, 0}, {2, 0, 0}}, 1},
                                    {{{2, 0, 0}, {-2, 0, 0}}, 0},
                                    {{{0, 0, 2}, {2, 0, 0}, {0, 0, -2}}, 0},
                                    {{{4, 5, 0}, {4, 0, 0}}, 0},  // height is ignored: a tie
                                    {{}, -1}}) {
        EnemyAction* enemy = Spawn("experimental", {0.0f, 0.0f, 0.0f});
        for (const glm::vec3& p : c.candidates) MakeHero(p);
        world->RunFrames(1);
        enemy->targetLock = false;
        enemy->target = nullptr;
        engine::GameObject* chosen = enemy->FindTargetNearest(false);
        if (c.expected < 0) {
            EXPECT_EQ(chosen, nullptr);
            EXPECT_FALSE(enemy->targetLock);
        } else {
            EXPECT_EQ(chosen, userGroup->Child(static_cast<size_t>(c.expected)));
            EXPECT_EQ(enemy->target.Get(), chosen);
            EXPECT_TRUE(enemy->targetLock);
        }
        engine::Destroy(enemy->gameObject);
        for (size_t i = 0; i < userGroup->ChildCount(); ++i) engine::Destroy(userGroup->Child(i));
        world->RunFrames(1);
    }
}

// An enemy notices the hero a second after the start, walks toward it at its speed, and engages.
TEST_F(EngageTest, EnemyWalksToTheHeroAndEngages) {
    MakeHero({6.0f, 0.0f, 0.0f});
    EnemyAction* enemy = Spawn("experimental", {0.0f, 0.0f, 0.0f}, /*speed*/ 2.0f);
    world->RunSeconds(0.9f);
    EXPECT_FALSE(enemy->target);
    world->RunSeconds(0.3f);
    ASSERT_TRUE(enemy->target);
    EXPECT_EQ(BodyAnimation(enemy), "run");
    float before = enemy->transform().Position().x;
    world->RunSeconds(1.0f);
    EXPECT_NEAR(enemy->transform().Position().x - before, 2.0f, 0.1f);
    ASSERT_TRUE(world->RunUntil([&] { return enemy->isEngage; }, 3.0f));
    EXPECT_LE(6.0f - enemy->transform().Position().x, 1.5f + 0.05f);
    EXPECT_EQ(BodyAnimation(enemy), "attack0");
}

// No walk, no engagement before the battle starts, while paused, after the mission ended, or bound.
TEST_F(EngageTest, TickHoldsWhileTheBattleIsHeld) {
    struct Case { const char* what; std::function<void(EnemyAction*)> hold; };
    for (const auto& c : std::vector<Case>{
             {"paused", [](EnemyAction*) { GameManager::Instance()->pauseBattle = true; }},
             {"mission end", [this](EnemyAction*) { battle->isMissionEnd = true; }},
             {"bound", [](EnemyAction* e) { e->isBind = true; }},
             {"hit stun", [](EnemyAction* e) {
                 e->isHitting = true;
                 e->needHittingDelay = 100.0f;
             }}}) {
        SCOPED_TRACE(c.what);
        MakeHero({4.0f, 0.0f, 0.0f});
        EnemyAction* enemy = Spawn("experimental", {0.0f, 0.0f, 0.0f}, 2.0f);
        enemy->target = userGroup->Child(0);
        c.hold(enemy);
        world->RunSeconds(1.0f);
        EXPECT_FLOAT_EQ(enemy->transform().Position().x, 0.0f);
        EXPECT_FALSE(enemy->isEngage);
        GameManager::Instance()->pauseBattle = false;
        battle->isMissionEnd = false;
        engine::Destroy(enemy->gameObject);
        engine::Destroy(userGroup->Child(0));
        world->RunFrames(1);
    }
}

// A one-step combo plays "attack0" once, idles t + 0.4 s after its start, and the unit takes no new
// engagement before the second of standing and the second of the engagement flag have passed.
TEST_F(EngageTest, OneStepComboTiming) {
    MakeHero({1.0f, 0.0f, 0.0f});
    EnemyAction* enemy = Spawn("tankerNormal", {0.0f, 0.0f, 0.0f}, 0.0f);
    enemy->target = userGroup->Child(0);
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(enemy) == "attack0"; }, 1.0f));
    const double start = engine::Time::time;
    const float t = Rig(enemy)->skelAni->AnimationDuration("attack0");
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(enemy) == "idle"; }, 3.0f));
    EXPECT_NEAR(engine::Time::time - start, t + 0.4, 0.05);
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(enemy) == "attack0"; }, 5.0f));
    EXPECT_GE(engine::Time::time - start, t + 0.4 + 1.0 + 1.0 - 0.05);
}

// The melee strike: the "attack" event of "attack0" swings the hit source out, and it comes back
// switched off half a second later.
TEST_F(EngageTest, MeleeStrikeFollowsTheAttackEvent) {
    MakeHero({1.0f, 0.0f, 0.0f});
    EnemyAction* enemy = Spawn("experimental", {0.0f, 0.0f, 0.0f}, 0.0f);
    enemy->target = userGroup->Child(0);
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(enemy) == "attack0"; }, 1.0f));
    auto* sphere = enemy->gameObject->Child(0)->Child(0)->GetComponent<engine::SphereCollider>();
    ASSERT_TRUE(world->RunUntil([&] { return sphere->Enabled(); }, 1.0f));
    world->RunSeconds(0.3f);
    EXPECT_GT(glm::length(sphere->gameObject->transform.localPosition), 0.5f);
    world->RunSeconds(0.3f);
    EXPECT_FALSE(sphere->Enabled());
    EXPECT_FLOAT_EQ(sphere->radius, 0.3f);
    // A hit in the middle of the next swing stops the attack, and the hit source still comes back.
    ASSERT_TRUE(world->RunUntil([&] { return sphere->Enabled(); }, 5.0f));
    Rig(enemy)->HitAnimation();
    world->RunSeconds(0.6f);
    EXPECT_FALSE(sphere->Enabled());
    EXPECT_NEAR(sphere->gameObject->transform.localPosition.z, 0.1f, 1e-5f);
}

// A target that goes down (a building at 0 hit points) is dropped, and the nearest one left is taken.
TEST_F(EngageTest, FallenTargetIsDropped) {
    TestTarget* building = MakeHero({3.0f, 0.0f, 0.0f});
    TestTarget* farther = MakeHero({-6.0f, 0.0f, 0.0f});
    EnemyAction* enemy = Spawn("drone", glm::vec3(0.0f), 0.0f);
    ASSERT_TRUE(world->RunUntil([&] { return enemy->target.Get() == building->gameObject; }, 2.0f));
    building->health = 0.0f;
    ASSERT_TRUE(world->RunUntil([&] { return enemy->target.Get() == farther->gameObject; }, 3.0f));
}
