// The enemy unit in a headless battle: its death, hit stun, status effects, and what happens to work
// still pending when a unit is destroyed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/events/EventManager.h"
#include "core/events/RoutineManager.h"
#include "core/state/MainManager.h"
#include "engine/resource/Resources.h"
#include "items/HeroStats.h"
#include "support/BattleUnitWorld.h"

class EnemyUnitTest : public BattleUnitWorld {
protected:
    void SetUp() override {
        BattleUnitWorld::SetUp();
        listener = engine::GameObject::Create("missionListener");
        EventManager::Instance().Listen("mission_f", listener,
                                        [this](const std::string&, engine::Object*, const EventParam& param) {
                                            missions.push_back(EventParamString(param));
                                        });
    }
    engine::GameObject* listener = nullptr;
    std::vector<std::string> missions;
};

// A unit whose health stays at or below 0 is counted, rolled for loot and announced once, and is
// removed 2.5 seconds later.
TEST_F(EnemyUnitTest, DeathHappensOnce) {
    EnemyAction* enemy = Spawn("drone", glm::vec3(0.0f));
    world->RunFrames(2);
    const int alive = battle->netTotalEnemy;
    engine::Ref<engine::GameObject> unit(enemy->gameObject);
    enemy->unitData.health = -5.0f;
    world->RunSeconds(1.0f);
    enemy->unitData.health = -20.0f;  // a further hit on the dead unit
    world->RunSeconds(1.0f);
    EXPECT_EQ(missions, std::vector<std::string>{"drone"});
    EXPECT_EQ(battle->netTotalEnemy, alive - 1);
    EXPECT_EQ(unit->Layer(), kDeadEnemyLayer);
    EXPECT_FALSE(unit->Child(1)->ActiveSelf());
    world->RunSeconds(0.6f);
    EXPECT_FALSE(unit);
    EXPECT_EQ(missions.size(), 1u);
}

// The loot of a death: 30 draws of 100 drop something (3 crystal, 3 material, 24 cash); summoned
// units and any unit in the tutorial drop nothing.
TEST_F(EnemyUnitTest, LootRoll) {
    struct Case { bool summon, tutorial; int r1, r2; std::string loot; };
    for (const auto& c : std::vector<Case>{{false, false, 0, 0, "itemCrystal"},  {false, false, 29, 9, "itemCrystal"},
                                           {false, false, 29, 10, "itemMaterial"}, {false, false, 5, 19, "itemMaterial"},
                                           {false, false, 5, 20, "itemCash"},      {false, false, 29, 99, "itemCash"},
                                           {false, false, 30, 0, ""},              {true, false, 0, 0, ""},
                                           {false, true, 0, 0, ""}}) {
        EXPECT_EQ(EnemyAction::LootForRolls(c.summon, c.tutorial, c.r1, c.r2), c.loot) << c.r1 << " " << c.r2;
    }
}

// Many deaths in the tutorial, or of summoned units, never show a drop.
TEST_F(EnemyUnitTest, NoDropsForSummonsOrInTheTutorial) {
    struct Case { bool summon, tutorial; };
    for (auto c : std::vector<Case>{{true, false}, {false, true}}) {
        MainManager::Instance()->isTutorial = c.tutorial;
        for (int i = 0; i < 20; ++i) {
            EnemyAction* enemy = Spawn("drone", glm::vec3(0.0f));
            enemy->isSummon = c.summon;
            enemy->unitData.health = 0.0f;
        }
        world->RunSeconds(0.5f);
        for (const char* loot : {"itemCrystal", "itemMaterial", "itemCash"})
            EXPECT_EQ(effectManager->CharacterPool(loot)->IdleCopies(), kCharacterEffectCopies) << loot;
        world->RunSeconds(5.0f);
    }
    MainManager::Instance()->isTutorial = false;
}

// A hit stun ends on the first physics step whose summed time is strictly over the stun's length.
TEST_F(EnemyUnitTest, HitStunEndsAfterItsLength) {
    EnemyAction* enemy = Spawn("experimental", glm::vec3(0.0f));
    world->RunFrames(2);
    enemy->isHitting = true;
    enemy->needHittingDelay = 0.1f;
    ASSERT_TRUE(world->RunUntil([&] { return !enemy->isHitting; }, 1.0f));
    EXPECT_EQ(BodyAnimation(enemy), "idle");
    EXPECT_EQ(enemy->isHittingTime, 0.0f);
}

// A bind lasts the battle's time scale times the hero's normal-skill level, plus a second.
TEST_F(EnemyUnitTest, BindLength) {
    HeroStats::Instance()->equipSkillNormalLevel = 4;
    battle->battleMapTimeScale = 0.5f;
    EnemyAction* enemy = Spawn("experimental", glm::vec3(0.0f));
    world->RunFrames(2);
    enemy->SetBind();
    world->RunSeconds(2.9f);
    EXPECT_TRUE(enemy->isBind);
    world->RunSeconds(0.2f);
    EXPECT_FALSE(enemy->isBind);
}

// Poison ticks every 3 seconds by the normal-skill level; a second poison hit adds no second tick;
// the tick that kills plays the finish.
TEST_F(EnemyUnitTest, PoisonTicksOnceAndFinishes) {
    HeroStats::Instance()->equipSkillNormalLevel = 2;
    EnemyAction* enemy = Spawn("experimental", glm::vec3(0.0f), 1.0f, 5.0f);
    world->RunFrames(2);
    enemy->SetPoison();
    world->RunSeconds(1.0f);
    enemy->SetPoison();
    world->RunSeconds(2.1f);
    EXPECT_FLOAT_EQ(enemy->unitData.health, 3.0f);
    world->RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(enemy->unitData.health, 1.0f);
    world->RunSeconds(3.0f);
    EXPECT_FLOAT_EQ(enemy->unitData.health, -1.0f);
    EXPECT_TRUE(enemy->isFinish);
    EXPECT_EQ(BodyAnimation(enemy), "finish");
}

// A hit stops the attack AI's routines, not the unit's own: the poison ticks on.
TEST_F(EnemyUnitTest, HitStopsOnlyTheAttackAIsRoutines) {
    HeroStats::Instance()->equipSkillNormalLevel = 1;
    MakeHero({3.0f, 0.0f, 0.0f});
    EnemyAction* enemy = Spawn("drone", glm::vec3(0.0f), 0.0f, 50.0f);
    enemy->target = userGroup->Child(0);
    enemy->SetPoison();
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(enemy) == "attack0"; }, 1.0f));
    Rig(enemy)->HitAnimation();
    EXPECT_EQ(BodyAnimation(enemy), "hit");
    world->RunSeconds(3.2f);
    EXPECT_FLOAT_EQ(enemy->unitData.health, 49.0f);
    EXPECT_TRUE(enemy->isEngage);  // the shot's routine, which would have ended the engagement, is gone
}

// A unit destroyed with work pending: its own routines end with it, delayed calls and pooled effects
// never reach it, and the routines it started on the battle state run on.
TEST_F(EnemyUnitTest, DestroyedUnitWithWorkPending) {
    HeroStats::Instance()->equipSkillNormalLevel = 3;
    effectManager->SetAttackEffectInit({{"bind", "effect/bind"}, {"poison", "effect/poison"}});
    auto* routines = engine::GameObject::Create("RoutineManager")->AddComponent<RoutineManager>();
    EnemyAction* enemy = Spawn("experimental", glm::vec3(0.0f));
    world->RunFrames(2);
    engine::Ref<EnemyAction> ref(enemy);
    enemy->SetBind();
    enemy->SetPoison();
    enemy->DisableHitbox();
    enemy->ShowDmgNumber(12.0f, 1.0f);
    effectManager->ShowEffect("hit", false, enemy->effectGroup.Get(), glm::vec3(0.0f), 2.0f);
    int delayedRan = 0, externalRan = 0;
    bool externalSawUnit = true;
    routines->DelatCallWithWait([&] { ++delayedRan; }, 0.5f, enemy, false);
    battle->ExternalRoutineStarter(
        [&, ref] {
            ++externalRan;
            externalSawUnit = static_cast<bool>(ref);
        },
        1.0f);
    engine::Destroy(enemy->gameObject);
    world->RunSeconds(12.0f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(delayedRan, 0);
    EXPECT_EQ(externalRan, 1);
    EXPECT_FALSE(externalSawUnit);
    EXPECT_NE(effectManager->ShowAttackEffect(glm::vec3(0.0f), "bind", glm::vec3(0.0f), glm::vec3(0.0f), 1.0f), nullptr);
}

// A routine built by ExternalRoutine does nothing until someone starts it.
TEST_F(EnemyUnitTest, ExternalRoutineWaitsToBeStarted) {
    int ran = 0;
    engine::Routine idle = battle->ExternalRoutine([&] { ++ran; }, 0.1f);
    world->RunSeconds(0.5f);
    EXPECT_EQ(ran, 0);
    battle->ExternalItenticalRoutineStarter(battle->ExternalRoutine([&] { ++ran; }, 0.1f));
    world->RunSeconds(0.5f);
    EXPECT_EQ(ran, 1);
}

// A damaged figure file is reported in Korean; the enemy still walks its engagements and dies once.
TEST_F(EnemyUnitTest, DamagedFigureIsReportedAndTheFightGoesOn) {
    const std::filesystem::path data = saveDir / "brokenData";
    std::filesystem::create_directories(data / "anim");
    std::ofstream(data / "anim" / "experimental.json") << R"({"animations": {"idle": {"dura)";
    const std::filesystem::path shipped = engine::Resources::DataDir();
    engine::Resources::SetDataDir(data);
    engine::SkeletonData::ClearCache();
    MakeHero({1.0f, 0.0f, 0.0f});
    EnemyAction* enemy = Spawn("experimental", glm::vec3(0.0f), 0.0f);
    enemy->target = userGroup->Child(0);
    world->RunSeconds(1.0f);
    EXPECT_TRUE(engine::Log::Contains("experimental"));
    EXPECT_TRUE(enemy->isEngage);
    enemy->unitData.health = 0.0f;
    world->RunSeconds(3.0f);
    EXPECT_EQ(missions, std::vector<std::string>{"experimental"});
    engine::Resources::SetDataDir(shipped);
    engine::SkeletonData::ClearCache();
}
