// The summoner boss in a headless battle: its attack rule fed with chosen draws and drawn live, its
// attacks called by name through its animation driver (or played by its engage loop), the clock run,
// and what they leave in the group, the pools and the battle's counters read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/SoulMakerAI.h"
#include "engine/core/Random.h"
#include "support/BattleUnitWorld.h"

namespace {
std::string Key(const char* name) { return BossTemplateKey("soulMaker", name); }
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A seed of the game's random numbers whose first draw from 0 to 99 passes `wanted`.
template <class Wanted>
uint64_t SeedWhoseFirstDraw(Wanted wanted) {
    for (uint64_t seed = 1;; ++seed) {
        engine::Random::Game().Seed(seed);
        if (wanted(engine::Random::Game().Range(0, 100))) {
            engine::Random::Game().Seed(seed);
            return seed;
        }
    }
}
}  // namespace

class SoulMakerTest : public BattleUnitWorld {
protected:
    void TearDown() override {
        battle->createEnemyOnTile = nullptr;
        BattleUnitWorld::TearDown();
    }

    // The boss at `at` with the hero's stand-in at `heroAt`; it has found the hero and faces it, and is
    // held out of its own engage loop so that only the attacks a test calls run.
    BossAction* HeldBoss(const glm::vec3& at, const glm::vec3& heroAt) {
        if (!hero) hero = MakeHero(heroAt);
        BossAction* boss = EngagedBoss("soulMaker", at, hero->gameObject);
        ai = boss->gameObject->GetComponent<SoulMakerAI>();
        return boss;
    }

    // The battle map's spawner as the battle map hands it out: the unit made in the enemy group,
    // counted as a living enemy, marked as summoned; every request is written down.
    void InstallSpawner() {
        battle->createEnemyOnTile = [this](const std::string& key, bool isSummon) -> engine::GameObject* {
            asked.push_back(key);
            EnemyAction* unit = Spawn(key, {4.0f, 0.0f, 4.0f}, 0.0f);
            unit->isSummon = isSummon;
            return unit->gameObject;
        };
    }

    // Every unit of both sides taken away, for the next case of a table.
    void ClearGroup() {
        for (engine::GameObject* group : {enemyGroup, userGroup})
            for (size_t i = 0; i < group->ChildCount(); ++i) engine::Destroy(group->Child(i));
        world->RunFrames(2);
        battle->netTotalEnemy = 0;
        hero = nullptr;
        ai = nullptr;
    }

    // The copies of effect `key` shown and not yet back in their pool.
    std::vector<engine::GameObject*> Out(const char* key) const { return CopiesOut(key, Key(key)); }

    TestTarget* hero = nullptr;
    SoulMakerAI* ai = nullptr;
    std::vector<std::string> asked;
};

// The rule over the hero's distance d, the group's count n and the draws a and b; the third draw is
// made exactly when the rule gets past the summon of a lone boss.
TEST_F(SoulMakerTest, AttackRuleByDistanceGroupAndDraws) {
    struct Case { float d; int n; int a; int b; const char* key; bool third; };
    for (const Case& c : std::vector<Case>{
             // close: a summon while the group has room, else the swing or the blast
             {1.0f, 1, 0, 99, "attack1", false},
             {1.9f, 7, 29, 0, "attack1", false},
             {1.0f, 8, 0, 0, "attack4", false},   // crowded: never a summon
             {1.0f, 8, 29, 99, "attack4", false},
             {1.0f, 3, 30, 0, "attack0", false},
             {1.0f, 20, 64, 0, "attack0", false},
             {1.0f, 3, 65, 99, "attack4", false},
             {0.0f, 1, 99, 0, "attack4", false},
             // 2 to 4: half of the b draws give the slash whatever the group
             {2.0f, 1, 0, 51, "attack3", false},
             {3.9f, 20, 40, 99, "attack3", false},
             {3.0f, 1, 99, 50, "attack1", false},  // alone, b too low: a summon
             {3.0f, 5, 30, 50, "attack2", true},
             // far: alone always summons; else by a, a crowded group slashes
             {4.0f, 1, 99, 99, "attack1", false},
             {9.0f, 1, 0, 0, "attack1", false},
             {4.0f, 2, 10, 99, "attack3", true},
             {4.0f, 2, 11, 99, "attack2", true},
             {6.0f, 9, 50, 0, "attack2", true},
             {6.0f, 7, 51, 0, "attack1", true},
             {6.0f, 8, 51, 0, "attack3", true},
             {6.0f, 8, 99, 0, "attack3", true}}) {
        SCOPED_TRACE(fmt::format("d {} n {} a {} b {}", c.d, c.n, c.a, c.b));
        const SoulMakerAI::Choice choice = SoulMakerAI::ChooseAttack(c.d, c.n, c.a, c.b);
        EXPECT_EQ(choice.key, c.key);
        EXPECT_EQ(choice.drawsUnused, c.third);
    }
}

// The live rule draws a and b from the game's numbers, reads the hero's distance and the group, and
// makes the unused third draw where the rule does: the next draw after it is the one a seeded battle
// expects.
TEST_F(SoulMakerTest, LiveRuleDrawsInOrder) {
    BossAction* boss = HeldBoss({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f});
    Spawn("experimental", {3.0f, 0.0f, 0.0f}, 0.0f);  // two units: the far rule draws a third number
    world->RunFrames(1);
    for (const float heroAt : {1.0f, 3.0f, 6.0f}) {
        hero->gameObject->transform.localPosition = {0.0f, 0.0f, heroAt};
        boss->CheckTargetVector();
        for (uint64_t seed : {3u, 17u, 12345u}) {
            SCOPED_TRACE(fmt::format("hero at {} seed {}", heroAt, seed));
            engine::Random::Game().Seed(seed);
            const int a = engine::Random::Game().Range(0, 100);
            const int b = engine::Random::Game().Range(0, 100);
            const SoulMakerAI::Choice expected = SoulMakerAI::ChooseAttack(boss->targetDistance, 2, a, b);
            if (expected.drawsUnused) static_cast<void>(engine::Random::Game().Range(0, 100));
            const int next = engine::Random::Game().Range(0, 100);
            engine::Random::Game().Seed(seed);
            EXPECT_EQ(boss->RestrictAction("attack0", "soulMaker", patterns->soulMakerAttackPatternDic, ai),
                      expected.key);
            EXPECT_EQ(engine::Random::Game().Range(0, 100), next);
        }
    }
}

// The summon asks the battle map for one of the five summoned kinds each time; a full group (eight
// units) gets none, and without a battle map nothing is made.
TEST_F(SoulMakerTest, SummonDrawsTheFiveKindsWithinTheGroup) {
    HeldBoss({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f});
    const int before = battle->netTotalEnemy;
    ASSERT_TRUE(Rig(ai->bossAction.Get())->CallMethod("attack1"));
    EXPECT_EQ(battle->netTotalEnemy, before) << "no battle map: no summon";
    EXPECT_EQ(enemyGroup->ChildCount(), 1u);

    InstallSpawner();
    // The group is kept below its bound here: each summoned unit is taken away again.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(Rig(ai->bossAction.Get())->CallMethod("attack1"));
        ASSERT_EQ(enemyGroup->ChildCount(), 2u);
        auto* unit = enemyGroup->Child(1)->GetComponent<EnemyAction>();
        EXPECT_TRUE(unit->isSummon);
        engine::Destroy(unit->gameObject);
        battle->netTotalEnemy -= 1;
        world->RunFrames(1);
    }
    const std::set<std::string> kinds(asked.begin(), asked.end());
    EXPECT_EQ(kinds, (std::set<std::string>{"experimental", "advancedExperimental", "tankerNormal", "tankerAdvance",
                                            "drone"}));

    asked.clear();
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Rig(ai->bossAction.Get())->CallMethod("attack1"));
    EXPECT_EQ(ai->GroupCount(), 7);
    ASSERT_TRUE(Rig(ai->bossAction.Get())->CallMethod("attack1"));
    EXPECT_EQ(ai->GroupCount(), 8);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Rig(ai->bossAction.Get())->CallMethod("attack1"));
    EXPECT_EQ(ai->GroupCount(), 8) << "a group of eight takes no more";
    EXPECT_EQ(asked.size(), 7u);
}

// A summoned unit that dies is counted off the living enemies once and leaves the group, so that the
// summoner may call again.
TEST_F(SoulMakerTest, SummonedDeathCountedOnceAndRemoved) {
    HeldBoss({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 6.0f});
    InstallSpawner();
    const int before = battle->netTotalEnemy;
    ASSERT_TRUE(Rig(ai->bossAction.Get())->CallMethod("attack1"));
    ASSERT_EQ(battle->netTotalEnemy, before + 1);
    auto* summoned = enemyGroup->Child(1)->GetComponent<EnemyAction>();
    const engine::Ref<engine::GameObject> object(summoned->gameObject);
    summoned->unitData.health = 0.0f;
    world->RunSeconds(0.5f);
    summoned->unitData.health = 0.0f;  // a second blow on the dying unit
    world->RunSeconds(kEnemyRemoveSeconds + 0.5f);
    EXPECT_EQ(battle->netTotalEnemy, before);
    EXPECT_FALSE(object);
    EXPECT_EQ(ai->GroupCount(), 1);
    EXPECT_EQ(ai->SoulMakerRestrict(), "attack1") << "alone again with the hero far: a summon";
}

// The support draws once for all: up to 50 every other unit of the group from the second child on heals
// by a quarter, capped at its maximum, a dying unit staying at 0; from 51 each gets a quarter more power
// and the red aura on its feet. The boss lends nothing to itself wherever it stands in the group.
TEST_F(SoulMakerTest, SupportHealsOrStrengthensTheOthers) {
    struct Case { bool heal; };
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.heal ? "heal" : "strengthen");
        EnemyAction* first = Spawn("experimental", {-3.0f, 0.0f, 0.0f}, 0.0f, 100.0f);  // child 0
        BossAction* boss = HeldBoss({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 8.0f});            // child 1
        EnemyAction* hurt = Spawn("tankerNormal", {3.0f, 0.0f, 0.0f}, 0.0f, 100.0f);
        EnemyAction* nearlyFull = Spawn("drone", {3.0f, 0.0f, 3.0f}, 0.0f, 100.0f);
        EnemyAction* dying = Spawn("experimental", {-3.0f, 0.0f, 3.0f}, 0.0f, 100.0f);
        first->unitData.health = 40.0f;
        hurt->unitData.health = 40.0f;
        nearlyFull->unitData.health = 90.0f;
        dying->unitData.health = 0.0f;
        for (EnemyAction* unit : {first, hurt, nearlyFull, dying}) unit->unitData.power = 20.0f;
        boss->unitData.health = 500.0f;
        world->RunFrames(2);

        SeedWhoseFirstDraw([&](int a) { return c.heal ? a <= 50 : a >= 51; });
        ASSERT_TRUE(Rig(boss)->CallMethod("attack2"));
        EXPECT_FLOAT_EQ(first->unitData.health, 40.0f) << "the first child is left out";
        EXPECT_FLOAT_EQ(first->unitData.power, 20.0f);
        EXPECT_FLOAT_EQ(boss->unitData.health, 500.0f);
        EXPECT_FLOAT_EQ(boss->unitData.power, 10.0f);
        EXPECT_FLOAT_EQ(hurt->unitData.health, c.heal ? 50.0f : 40.0f);
        EXPECT_FLOAT_EQ(nearlyFull->unitData.health, c.heal ? 100.0f : 90.0f);
        EXPECT_FLOAT_EQ(dying->unitData.health, 0.0f);
        for (EnemyAction* unit : {hurt, nearlyFull, dying}) EXPECT_FLOAT_EQ(unit->unitData.power, c.heal ? 20.0f : 25.0f);

        const std::vector<engine::GameObject*> auras = Out("powerBuff");
        EXPECT_EQ(auras.size(), c.heal ? 0u : 3u);
        for (engine::GameObject* aura : auras) {
            engine::GameObject* unit = aura->Parent();
            EXPECT_TRUE(unit == hurt->gameObject || unit == nearlyFull->gameObject || unit == dying->gameObject);
            EXPECT_NEAR(aura->transform.Position().y, unit->transform.Position().y - 0.7f, 1e-4f);
        }
        world->RunSeconds(2.1f);
        EXPECT_TRUE(Out("powerBuff").empty()) << "the auras back in their pool after 2 s";
        ClearGroup();
    }
}

// The slash flies from half a unit ahead of the boss toward where the hero stands, the boss's own
// projectile, and is back in its pool 2 s later.
TEST_F(SoulMakerTest, SlashShotTowardTheHero) {
    for (const glm::vec3 heroAt : {glm::vec3(0.0f, 0.0f, 7.0f), glm::vec3(-5.0f, 0.0f, -5.0f), glm::vec3(6.0f, 0.0f, 1.0f)}) {
        SCOPED_TRACE(fmt::format("hero at {} {}", heroAt.x, heroAt.z));
        BossAction* boss = HeldBoss({1.0f, 0.0f, 1.0f}, heroAt);
        hero->gameObject->transform.localPosition = heroAt;
        boss->CheckTargetVector();
        ASSERT_TRUE(Rig(boss)->CallMethod("attack3"));
        const std::vector<engine::GameObject*> shots = Out("slashAttack");
        ASSERT_EQ(shots.size(), 1u);
        engine::GameObject* shot = shots.front();
        ExpectAttacker(shot, boss, true);
        const glm::vec3 start = shot->transform.Position();
        EXPECT_NEAR(Flat(start, {1.0f, 0.0f, 1.0f}), 0.5f, 1e-3f);
        const float before = Flat(start, heroAt);
        world->RunSeconds(0.3f);
        EXPECT_LT(Flat(shot->transform.Position(), heroAt), before - 1.0f) << "it flies at the hero";
        world->RunSeconds(1.8f);
        EXPECT_TRUE(Out("slashAttack").empty());
        ClearGroup();
    }
}

// The blast stays where the boss stood and hurts for 0.5 s; the boss leaps 3 away from the hero in
// 1 s; the blast is back in its pool after 1 s.
TEST_F(SoulMakerTest, GroundBlastLeftBehindAsTheBossLeapsAway) {
    for (const glm::vec3 heroAt : {glm::vec3(0.0f, 0.0f, 1.5f), glm::vec3(-1.0f, 0.0f, -1.0f), glm::vec3(1.2f, 0.0f, 0.3f)}) {
        SCOPED_TRACE(fmt::format("hero at {} {}", heroAt.x, heroAt.z));
        const glm::vec3 start{0.0f, 0.0f, 0.0f};
        BossAction* boss = HeldBoss(start, heroAt);
        hero->gameObject->transform.localPosition = heroAt;
        boss->CheckTargetVector();
        ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
        const std::vector<engine::GameObject*> blasts = Out("explosion");
        ASSERT_EQ(blasts.size(), 1u);
        engine::GameObject* blast = blasts.front();
        ExpectAttacker(blast, boss, false);
        auto* collider = blast->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_TRUE(collider->Enabled());
        world->RunSeconds(0.45f);
        EXPECT_TRUE(collider->Enabled());
        EXPECT_LT(Flat(blast->transform.Position(), start), 1e-3f) << "the blast stays behind";
        world->RunSeconds(0.1f);
        EXPECT_FALSE(collider->Enabled()) << "it hurts only 0.5 s";
        world->RunSeconds(0.5f);
        EXPECT_TRUE(Out("explosion").empty());
        const glm::vec3 landed = boss->transform().Position();
        EXPECT_NEAR(Flat(landed, start), 3.0f, 0.05f);
        EXPECT_NEAR(Flat(landed, heroAt), Flat(start, heroAt) + 3.0f, 0.05f) << "straight away from the hero";
        ClearGroup();
    }
}

// A long fight of the engage loop with the battle map's spawner: the boss alone with the hero far
// starts by summoning; the group never grows past eight, the living count follows the group, and every
// pool stays within its limit while the summoned units keep dying.
TEST_F(SoulMakerTest, LongFightStaysBounded) {
    patterns->SetNormalAttackPatternDic();
    hero = MakeHero({0.0f, 0.0f, 4.5f}, 1e9f);  // in the boss's range, beyond its slash's
    InstallSpawner();
    engine::Random::Game().Seed(7);
    BossAction* boss = SpawnBoss("soulMaker", {0.0f, 0.0f, 0.0f}, 10.0f, 1e9f, 0.0f);
    ai = boss->gameObject->GetComponent<SoulMakerAI>();
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == "attack1"; }, 10.0f));
    ASSERT_TRUE(world->RunUntil([&] { return ai->GroupCount() == 2; }, 3.0f)) << "the lone boss summons";
    std::map<std::string, int> played;
    int fullest = 0;
    for (int step = 0; step < 240; ++step) {
        world->RunSeconds(0.5f);
        played[BodyAnimation(boss)] += 1;
        ASSERT_LE(ai->GroupCount(), 8);
        fullest = std::max(fullest, ai->GroupCount());
        // Summoned units fall now and then; the others are healed and strengthened meanwhile.
        if (step % 29 == 28 && enemyGroup->ChildCount() > 1)
            if (auto* unit = enemyGroup->Child(enemyGroup->ChildCount() - 1)->GetComponent<EnemyAction>())
                unit->unitData.health = 0.0f;
        for (const char* key : {"slashAttack", "explosion", "powerBuff"}) {
            const EffectManager::Pool* pool = effectManager->AttackPool(key, Key(key));
            ASSERT_NE(pool, nullptr) << key;
            ASSERT_LE(pool->LiveCopies(), pool->limit) << key;
        }
    }
    world->RunSeconds(kEnemyRemoveSeconds + 1.0f);
    int living = 0;
    for (size_t i = 0; i < enemyGroup->ChildCount(); ++i)
        if (auto* unit = enemyGroup->Child(i)->GetComponent<EnemyAction>(); unit && unit->unitData.health > 0) ++living;
    EXPECT_EQ(battle->netTotalEnemy, living);
    EXPECT_GT(asked.size(), 1u);
    EXPECT_EQ(fullest, 8) << "the group did fill up";
    EXPECT_GT(played["attack2"], 0);
    EXPECT_GT(played["attack3"], 0) << "a full group far from the hero is slashed from";
}
