// The boss engage loop in a headless battle: a boss unit with a probe attack AI and a figure whose
// every attack lasts one second plays the pattern the loop draws, waits out the warning, makes its
// follow-up move and rests; the tables the loop reads are checked by unit name and attack type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/enemies/BossAction.h"
#include "combat/enemies/BossKit.h"
#include "engine/anim/SkeletonData.h"
#include "support/BattleUnitWorld.h"

namespace {

// An attack AI that answers every event, records the calls, and has the warnings a test gives it.
class ProbeAI : public BossAI {
public:
    std::map<std::string, float> cautions;  // warning operation name to its seconds
    std::string forcedKey;                  // the narrowing of the summoner and the last boss
    std::vector<std::string> calls;

    bool CallMethod(std::string_view name) override {
        calls.emplace_back(name);
        return true;
    }
    bool HasMethod(std::string_view) const override { return true; }
    std::optional<float> CallCaution(std::string_view name) override {
        auto found = cautions.find(std::string(name));
        if (found == cautions.end()) return std::nullopt;
        return found->second;
    }
    std::string RestrictPattern(const std::string& drawn, const AttackPatternTable&) override {
        return forcedKey.empty() ? drawn : forcedKey;
    }
};

constexpr float kAttackSeconds = 1.0f;
constexpr float kEventAt = 0.5f;

// A figure with the standard animations and one second of each attack key, which strikes (and, when
// `dashEvent`, dashes) half way through.
std::shared_ptr<const engine::SkeletonData> ProbeFigure(const std::vector<std::string>& keys, bool dashEvent) {
    std::string animations = R"("idle": {"duration": 1}, "run": {"duration": 1}, "hit": {"duration": 0.5},
        "finish": {"duration": 1}, "hitBlink": {"duration": 0.1})";
    for (const std::string& key : keys) {
        std::string events = fmt::format(R"({{"name": "attack", "time": {}}})", kEventAt);
        if (dashEvent) events += fmt::format(R"(, {{"name": "dash", "time": {}}})", kEventAt);
        animations += fmt::format(R"(, "{}": {{"duration": {}, "events": [{}]}})", key, kAttackSeconds, events);
    }
    return engine::SkeletonData::Parse("{\"animations\": {" + animations + "}}", "probe");
}

}  // namespace

class BossEngage : public BattleUnitWorld {
protected:
    // A boss named `name` at the origin with the probe AI, standing still, fighting a hero at `heroAt`.
    BossAction* MakeBoss(const std::string& name, const glm::vec3& heroAt, bool dashEvent = false) {
        hero = MakeHero(heroAt, 1.0e6f);
        engine::GameObject* unit = BuildEnemyParts(name, "experimental", enemyGroup, EnemyFrame{});
        boss = unit->AddComponent<BossAction>();
        boss->unitData.name = name;
        boss->unitData.type = "boss";
        boss->unitData.power = 1.0f;
        boss->unitData.health = boss->unitData.health100 = 1.0e6f;
        boss->unitData.speed = 0.0f;
        unit->AddComponent<EnemyRigController>();
        ai = unit->AddComponent<ProbeAI>();
        FinishEnemyUnit(unit);
        battle->netTotalEnemy += 1;
        std::vector<std::string> keys;
        patterns->SetNormalAttackPatternDic();
        for (const std::string type : {"melee", "range"})
            if (const AttackPatternTable* table = BossAction::PatternTableFor(*patterns, name, type))
                for (const auto& entry : *table) keys.push_back(entry.first);
        unit->Child(4)->GetComponent<engine::Skeleton>()->SetData(ProbeFigure(keys, dashEvent));
        return boss;
    }

    // Runs until the boss's next pattern has begun; returns the game time it began at.
    double RunUntilPatternStarts(const std::string& key) {
        EXPECT_TRUE(world->RunUntil([&] { return BodyAnimation(boss) == key || boss->nowTargetLock; }, 5.0f));
        return engine::Time::time;
    }

    TestTarget* hero = nullptr;
    BossAction* boss = nullptr;
    ProbeAI* ai = nullptr;
};

// Every boss has its table; the two combo bosses pick theirs by the attack type, the rest have one.
TEST_F(BossEngage, PatternTablesByUnitNameAndAttackType) {
    struct Case { const char* name; const char* type; const char* first; size_t size; };
    for (const Case& c : std::vector<Case>{{"doctorBoss", "melee", "attack4", 1},
                                           {"doctorBoss", "range", "dashAttack0", 5},
                                           {"hero", "melee", "attack4", 3},
                                           {"hero", "range", "attack3", 2},
                                           {"electricBoss", "melee", "attack1", 4},
                                           {"electricBoss", "range", "attack1", 4},
                                           {"shadowRunner", "range", "attack0", 5},
                                           {"whiteCrystal", "range", "attack0", 5},
                                           {"amberCluster", "range", "attack0", 5},
                                           {"soulMaker", "range", "attack0", 5},
                                           {"blackBody", "melee", "attack2", 5},
                                           {"giganticPaust", "range", "attack0", 5},
                                           {"grandOrigin", "range", "attack0", 5}}) {
        SCOPED_TRACE(fmt::format("{} {}", c.name, c.type));
        const AttackPatternTable* table = BossAction::PatternTableFor(*patterns, c.name, c.type);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->front().first, c.first);
        EXPECT_EQ(table->size(), c.size);
    }
    EXPECT_EQ(BossAction::PatternTableFor(*patterns, "experimental", "melee"), nullptr);
    EXPECT_EQ(BossAction::PatternTableFor(*patterns, "", "range"), nullptr);
}

// The close attack of the two bosses that prefer it: from a draw of 31, a target nearer than 2 gets
// the first key; otherwise the key at the drawn position (never the first), and a one-key table
// always its key.
TEST_F(BossEngage, CloseAttackByDrawAndDistance) {
    patterns->SetNormalAttackPatternDic();
    const AttackPatternTable& table = patterns->blackBodyAttackPatternDic;
    struct Case { int r; float distance; int position; const char* key; };
    for (const Case& c : std::vector<Case>{{31, 1.9f, 3, "attack2"},
                                           {99, 0.0f, 1, "attack2"},
                                           {30, 1.0f, 2, "attack1"},
                                           {0, 1.0f, 4, "attack4"},
                                           {31, 2.0f, 1, "attack0"},
                                           {99, 5.0f, 3, "attack3"}}) {
        SCOPED_TRACE(fmt::format("r {} distance {}", c.r, c.distance));
        EXPECT_EQ(BossAction::CloseOrOther(table, c.r, c.distance, c.position), c.key);
    }
    const AttackPatternTable single{{"attack4", 0.24f}};
    for (int r : {0, 50, 99})
        for (float distance : {0.5f, 3.0f}) EXPECT_EQ(BossAction::CloseOrOther(single, r, distance, 0), "attack4");
}

// Narrowing by boss: the two close-attack bosses draw again, the summoner and the last boss ask their
// attack AI, every other boss keeps its draw; a narrowing outside the table falls back to the draw.
TEST_F(BossEngage, RestrictActionByBoss) {
    MakeBoss("blackBody", {0.0f, 0.0f, 3.0f});
    world->RunFrames(2);
    const AttackPatternTable& table = patterns->blackBodyAttackPatternDic;
    boss->targetDistance = 3.0f;
    int close = 0;
    for (int i = 0; i < 300; ++i) close += boss->RestrictAction("attack4", "blackBody", table, ai) == "attack2";
    EXPECT_EQ(close, 0) << "a target at 2 or more never gets the close attack";
    boss->targetDistance = 1.0f;
    for (int i = 0; i < 300; ++i) close += boss->RestrictAction("attack4", "amberCluster", table, ai) == "attack2";
    EXPECT_GT(close, 150);
    EXPECT_LT(close, 260);

    ai->forcedKey = "attack3";
    EXPECT_EQ(boss->RestrictAction("attack0", "soulMaker", patterns->soulMakerAttackPatternDic, ai), "attack3");
    EXPECT_EQ(boss->RestrictAction("attack0", "grandOrigin", patterns->grandOriginAttackPatternDic, ai), "attack3");
    for (const char* other : {"doctorBoss", "electricBoss", "shadowRunner", "whiteCrystal", "hero", "giganticPaust"})
        EXPECT_EQ(boss->RestrictAction("attack1", other, patterns->electricBossAttackPatternDic, ai), "attack1") << other;
    ai->forcedKey = "attack1";  // not in the last boss's table
    EXPECT_EQ(boss->RestrictAction("attack0", "grandOrigin", patterns->grandOriginAttackPatternDic, ai), "attack0");
}

// One pattern attack: the warning locks the boss's facing and waits its seconds, the attack plays, the
// table's delay and the animation pass, the boss idles (the lock released) and rests a second more
// before the engagement ends a second after that.
TEST_F(BossEngage, WarningLockAndWaits) {
    MakeBoss("whiteCrystal", {0.0f, 0.0f, 3.0f});
    patterns->SetNormalAttackPatternDic();
    patterns->whiteCrystalAttackPatternDic = {{"attack2", 0.3f}};
    ai->cautions["attack2Caution"] = 0.5f;
    const double t0 = RunUntilPatternStarts("attack2");
    EXPECT_TRUE(boss->nowTargetLock);
    EXPECT_NE(BodyAnimation(boss), "attack2") << "the attack waits for its warning";
    struct Sample { float at; const char* animation; bool locked; bool engaged; };
    for (const Sample& s : std::vector<Sample>{{0.45f, "idle", true, true},
                                               {0.55f, "attack2", true, true},
                                               {1.85f, "attack2", true, true},
                                               {1.95f, "idle", false, true},
                                               {3.8f, "idle", false, true}}) {
        SCOPED_TRACE(s.at);
        world->RunUntil([&] { return engine::Time::time - t0 >= s.at; }, 6.0f);
        if (std::string(s.animation) == "attack2") EXPECT_EQ(BodyAnimation(boss), "attack2");
        else EXPECT_NE(BodyAnimation(boss), "attack2");
        EXPECT_EQ(boss->nowTargetLock, s.locked);
        EXPECT_EQ(boss->isEngage, s.engaged);
    }
    // The engagement ends a second after the rest (the boss may engage again at once).
    ASSERT_TRUE(world->RunUntil([&] { return !boss->isEngage; }, 1.0f));
    EXPECT_NEAR(engine::Time::time - t0, 3.9, 0.05);
    EXPECT_EQ(std::count(ai->calls.begin(), ai->calls.end(), "attack2"), 1) << "the attack struck once";
}

// A key without a warning starts at once and leaves the facing free.
TEST_F(BossEngage, AKeyWithoutWarningStartsAtOnce) {
    MakeBoss("electricBoss", {0.0f, 0.0f, 3.0f});
    patterns->SetNormalAttackPatternDic();
    patterns->electricBossAttackPatternDic = {{"attack3", 0.0f}};
    ai->cautions["attack2Caution"] = 0.5f;  // another key's warning
    RunUntilPatternStarts("attack3");
    EXPECT_EQ(BodyAnimation(boss), "attack3");
    EXPECT_FALSE(boss->nowTargetLock);
}

// The first boss lunges at the hero after its dashes only.
struct LungeCase {
    const char* key;
    bool lunges;
};

class DoctorBossLunge : public BossEngage, public ::testing::WithParamInterface<LungeCase> {};

TEST_P(DoctorBossLunge, AfterItsDashesOnly) {
    const LungeCase c = GetParam();
    MakeBoss("doctorBoss", {0.0f, 0.0f, 4.0f});
    patterns->SetNormalAttackPatternDic();
    patterns->boss1RangeAttackPatternDic = {{c.key, 0.24f}};
    RunUntilPatternStarts(c.key);
    world->RunSeconds(1.5f);
    const float moved = boss->transform().Position().z;
    if (c.lunges) EXPECT_GT(moved, 2.0f) << "lunges toward the hero";
    else EXPECT_NEAR(moved, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Keys, DoctorBossLunge,
                         ::testing::Values(LungeCase{"dashAttack0", true}, LungeCase{"dashAttack1", true},
                                           LungeCase{"attack4", false}, LungeCase{"attack3", false},
                                           LungeCase{"jump_attack", false}, LungeCase{"range_attack", false}),
                         [](const auto& info) { return std::string(info.param.key); });

// The hero's double dashes only once its animation's "dash" event came, to one short of the hero;
// and a dash that a pattern waited for in vain is dropped with it: a later "dash" moves nothing.
TEST_F(BossEngage, TheDoubleDashesOnItsDashEventOnly) {
    MakeBoss("hero", {0.0f, 0.0f, 4.0f}, true);
    patterns->SetNormalAttackPatternDic();
    patterns->heroRangeAttackPatternDic = {{"dash", 0.0f}};
    const double t0 = RunUntilPatternStarts("dash");
    world->RunFrames(2);  // the follow-up move comes after the table's delay
    EXPECT_TRUE(boss->WaitsForDash());
    world->RunUntil([&] { return engine::Time::time - t0 >= kEventAt - 0.1f; }, 2.0f);
    EXPECT_NEAR(boss->transform().Position().z, 0.0f, 0.01f) << "still before the dash event";
    world->RunSeconds(1.2f);
    EXPECT_NEAR(boss->transform().Position().z, 3.0f, 0.1f) << "dashed to one short of the hero";
    EXPECT_FALSE(boss->WaitsForDash());
    EXPECT_FALSE(boss->startDash);
}

TEST_F(BossEngage, AWaitThatOutlivesItsPatternIsDropped) {
    MakeBoss("hero", {0.0f, 0.0f, 4.0f}, false);  // no "dash" event in the animations
    patterns->SetNormalAttackPatternDic();
    patterns->heroRangeAttackPatternDic = {{"attack3", 0.0f}};
    RunUntilPatternStarts("attack3");
    world->RunFrames(2);
    EXPECT_TRUE(boss->WaitsForDash());
    world->RunSeconds(kAttackSeconds + 0.2f);
    EXPECT_FALSE(boss->WaitsForDash()) << "the pattern is over: its dash goes with it";
    boss->startDash = true;  // a stray "dash" later on
    world->RunSeconds(1.2f);
    EXPECT_NEAR(boss->transform().Position().z, 0.0f, 0.01f);
}

// Within 5 of the hero the shadow runner stands and fights from there; every other boss steps on
// toward the hero until it is close (it engages from 5 all the same).
struct WalkCase {
    const char* name;
    bool stepsIn;
};

class BossWalk : public BossEngage, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BossWalk, WithinFiveOfTheHero) {
    const WalkCase c = GetParam();
    MakeBoss(c.name, {0.0f, 0.0f, 4.0f});
    boss->unitData.speed = 5.0f;
    ASSERT_TRUE(world->RunUntil([&] { return boss->isEngage; }, 2.0f));
    const float z = boss->transform().Position().z;
    if (c.stepsIn) EXPECT_GT(z, 0.05f);
    else EXPECT_NEAR(z, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossWalk,
                         ::testing::Values(WalkCase{"shadowRunner", false}, WalkCase{"doctorBoss", true},
                                           WalkCase{"whiteCrystal", true}, WalkCase{"hero", true}),
                         [](const auto& info) { return std::string(info.param.name); });
