// Enemy hits on the hero: the damage order (variance, finishing blow, defence, at least 1, parry 0,
// never below 0), guard and parry with their timing, SP and colours, knock-back and knock-down, the
// special hits (drain, bind, one shot one kill), the dodge, the hero's fall and the camera punch.
#include <cmath>

#include "combat/enemies/EnemyHitSourceColliderScript.h"
#include "combat/units/BattleHudView.h"
#include "core/events/EventManager.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldText.h"
#include "items/HeroStats.h"
#include "support/BattleHero.h"
#include "support/BattleUnitWorld.h"

namespace {

// A HUD that records what the hit code told it.
class RecordingHud : public engine::Component, public BattleHudView, public TutorialMessageView {
public:
    int monitorUpdates = 0;
    float gaugeHp = -1.0f, gaugeFull = -1.0f;
    int removedLevel = -1;
    std::string message;
    void SetMonitorDamage() override { ++monitorUpdates; }
    void ChangeUserGauge(float hp, float fullHp) override { gaugeHp = hp, gaugeFull = fullHp; }
    void ChargingGaugeEffectRemove(int level) override { removedLevel = level; }
    void ChargingGaugeEffectRemoveAll() override {}
    void RescaleChargingGauge(float, float) override {}
    void ChangeEnemyGauge(const std::string&, float, float, engine::Component*) override {}
    void SetMessage(const char* text) override { message = text; }
};

class EnemyHit : public BattleUnitWorld {
protected:
    void SetUp() override {
        BattleUnitWorld::SetUp();
        engine::GameObject* ui = engine::GameObject::Create("UI", engine::GameObject::Create("UICamera"));
        hud = ui->AddComponent<RecordingHud>();
        hero = MakeBattleHero(userGroup, {0.0f, 0.0f, 0.0f});
        enemy = Spawn("experimental", {0.0f, 0.0f, 1.0f});
        enemy->isBind = true;  // the attacker stands still: only the test's hits reach the hero
        shot = engine::GameObject::Create("shot")->AddComponent<EnemyHitSourceColliderScript>();
        shot->attacker = engine::Ref<engine::GameObject>(enemy->gameObject);
        SetDefense(0.0f);
        HeroStats::Instance()->finalStat.Set("dodgeRate", 0.0f);  // the hero's base stats dodge now and then
        world->RunFrames(1);
    }

    static void SetDefense(float stat) { HeroStats::Instance()->finalStat.Set("defense", stat); }

    // One hit of `raw` damage on the hero; returns the HP it cost.
    float Hit(float raw) {
        const float before = hero->unitData.health;
        shot->receiver = engine::Ref<engine::GameObject>(hero->gameObject);
        shot->dmg = raw;
        shot->HitProcess(hero->hitboxCollider.Get());
        return before - hero->unitData.health;
    }

    void Guard(float sp, float since) {
        hero->nowDefense = true;
        hero->totalchargingTime = sp;
        hero->SetChargingTimeToChargingLevel();
        hero->defenseTime = since;
    }

    bool HitBoxOn() const { return hero->hitboxCollider->ActiveSelf(); }

    RecordingHud* hud = nullptr;
    UserAction* hero = nullptr;
    EnemyAction* enemy = nullptr;
    EnemyHitSourceColliderScript* shot = nullptr;
};

// Raw damage of at most 4 survives the variance unchanged (round(0.9 x 4) = round(4.4) = 4), so the
// order of the steps shows in whole numbers.
TEST_F(EnemyHit, DamageFollowsVarianceFinishingBlowDefenceMinimumAndFloor) {
    struct Case {
        const char* what;
        float raw, defenseStat;
        bool finishing;
        float startHp, expectedLoss, expectedAccumulated;
    } cases[] = {
        {"defence 45 is 4 (4.5 to even)", 4, 45, true, 100, 8 - 4, 8 - 4},
        {"defence 55 is 6 (5.5 to even)", 4, 55, true, 100, 8 - 6, 8 - 6},
        {"no defence", 4, 0, false, 100, 4, 4},
        {"smaller than the defence still costs 1", 2, 45, false, 100, 1, 2 - 4},
        {"the finishing blow doubles before defence", 4, 15, true, 100, 8 - 2, 8 - 2},
        {"HP never below 0", 4, 0, true, 3, 3, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDefense(c.defenseStat);
        hero->unitData.health = c.startHp;
        hero->accumulatedDmg = 0.0f;
        hero->hitboxCollider->SetActive(true);
        enemy->isFinishAttack = c.finishing;
        EXPECT_EQ(Hit(c.raw), c.expectedLoss);
        EXPECT_EQ(hero->accumulatedDmg, c.expectedAccumulated);
        EXPECT_GE(hero->unitData.health, 0.0f);
        EXPECT_EQ(hud->gaugeHp, hero->unitData.health);
    }
}

TEST_F(EnemyHit, RawTenAgainstDefence45CostsFiveToSevenAndSixOnAverage) {
    SetDefense(45.0f);
    float total = 0.0f;
    constexpr int kHits = 400;
    for (int i = 0; i < kHits; ++i) {
        hero->unitData.health = 100.0f;
        const float loss = Hit(10.0f);
        ASSERT_GE(loss, 5.0f) << i;
        ASSERT_LE(loss, 7.0f);
        ASSERT_EQ(loss, std::floor(loss));
        total += loss;
    }
    EXPECT_NEAR(total / kHits, 6.0f, 0.15f);
}

TEST_F(EnemyHit, AParryTakesNothingSlowsTimeAndKeepsTheNoHitColourOnlyWhileTheHeroCannotBeHit) {
    SetDefense(45.0f);
    Guard(1.0f, 0.29f);
    EXPECT_EQ(Hit(2.0f), 0.0f);
    EXPECT_EQ(hero->accumulatedDmg, -2.0f);
    EXPECT_FALSE(hero->nowParrying);
    EXPECT_EQ(hero->totalchargingTime, 2.0f);
    EXPECT_EQ(hero->chargingLevel, 2);
    EXPECT_EQ(engine::Time::timeScale, kParrySlowTimeScale);
    EXPECT_FALSE(HitBoxOn());
    EXPECT_EQ(hero->target.Get(), enemy->gameObject);  // the counter attack aims at the attacker
    EXPECT_FALSE(IsKnockedDown(hero));  // a guarded hit never knocks down

    // 0.05 s of game time at the slow scale is half a second.
    world->RunSeconds(0.4f);
    EXPECT_EQ(engine::Time::timeScale, kParrySlowTimeScale);
    world->RunSeconds(0.2f);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);

    auto* rig = hero->rigController;
    EXPECT_TRUE(world->RunUntil([&] { return rig->noneHitColor; }, 0.2f));
    EXPECT_FALSE(HitBoxOn());
    // The no-hit look and the no-hit time end together, 0.5 s after the parry.
    ASSERT_TRUE(world->RunUntil([&] { return HitBoxOn(); }, 0.6f));
    EXPECT_FALSE(rig->noneHitColor);
    EXPECT_FALSE(hero->gameObject->GetComponent<engine::BoxVisual>()->blockColor.has_value());
    world->RunSeconds(4.0f);
    EXPECT_TRUE(HitBoxOn());
    EXPECT_FALSE(rig->noneHitColor);
}

TEST_F(EnemyHit, ParrySpIsCappedAndNotGainedDuringAnExpertBuff) {
    struct Case {
        float sp;
        bool buff;
        float expected;
    } cases[] = {{3.5f, false, 4.0f}, {1.0f, true, 1.0f}, {0.1f, false, 1.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sp);
        hero->hitboxCollider->SetActive(true);
        hero->specialSkill = c.buff;
        Guard(c.sp, 0.0f);
        EXPECT_EQ(Hit(4.0f), 0.0f);
        EXPECT_FLOAT_EQ(hero->totalchargingTime, c.expected);
    }
}

TEST_F(EnemyHit, AGuardOlderThanTheParryWindowBlocksForSpAndTenfoldDefence) {
    SetDefense(45.0f);
    Guard(1.0f, 0.3f);
    const glm::vec3 at = hero->transform().Position();
    EXPECT_EQ(Hit(4.0f), 1.0f);  // 4 against 450: the minimum
    EXPECT_FLOAT_EQ(hero->totalchargingTime, 0.9f);
    EXPECT_EQ(hero->chargingLevel, 0);
    EXPECT_EQ(hud->removedLevel, 0);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(HitBoxOn());
    EXPECT_FALSE(IsKnockedDown(hero));
    world->RunSeconds(0.55f);
    EXPECT_TRUE(HitBoxOn());
    EXPECT_FALSE(hero->rigController->noneHitColor);
    EXPECT_EQ(hero->transform().Position(), at);  // no knock-back
}

TEST_F(EnemyHit, AGuardWithoutSpIsNoGuardTheHeroIsKnockedBackAndDown) {
    Guard(0.05f, 1.0f);
    const glm::vec3 at = hero->transform().Position();
    EXPECT_EQ(Hit(4.0f), 4.0f);
    EXPECT_FALSE(hero->nowDefense);
    ASSERT_NE(hero->characterState, nullptr);
    EXPECT_EQ(hero->characterState->Name(), "CharacterDown");
    EXPECT_EQ(hero->hitCount, 1);
    world->RunSeconds(0.6f);
    const glm::vec3 moved = hero->transform().Position() - at;
    // Pushed away from the attacker (which stands on +z).
    EXPECT_NEAR(glm::length(glm::vec2(moved.x, moved.z)), 0.5f, 0.05f);
    EXPECT_LT(moved.z, 0.0f);
    EXPECT_TRUE(HitBoxOn());
}

TEST_F(EnemyHit, DrainBindAndOneShotOneKill) {
    // A drain heals the attacker by the damage, but only above 1.
    enemy->unitData.health = 50.0f;
    shot->isConsume = true;
    Hit(4.0f);
    EXPECT_EQ(enemy->unitData.health, 54.0f);
    SetDefense(45.0f);
    Hit(2.0f);  // costs the minimum 1
    EXPECT_EQ(enemy->unitData.health, 54.0f);
    shot->isConsume = false;

    // A bind holds the hero for 5 s.
    hero->hitboxCollider->SetActive(true);
    shot->isBindAttack = true;
    Hit(2.0f);
    EXPECT_TRUE(hero->isBind);
    world->RunSeconds(kBindSeconds + 0.1f);
    EXPECT_FALSE(hero->isBind);
    shot->isBindAttack = false;
}

TEST_F(EnemyHit, OneShotOneKillByGuard) {
    struct Case {
        const char* what;
        bool guard;
        float since;
        const char* attackerType;
        float expectedLoss;
    } cases[] = {
        {"unguarded: killed", false, 0, "boss", 100},
        {"blocked: 10 % of the maximum and the minimum 1", true, 1.0f, "boss", 10 + 1},
        {"parried: nothing", true, 0.0f, "boss", 0},
        {"a clone's shows its effect only", false, 0, "clone", 4},
    };
    enemy->isOneShotOneKill = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDefense(c.guard ? 45.0f : 0.0f);
        hero->unitData.health = 100.0f;
        hero->hitboxCollider->SetActive(true);
        hero->nowDefense = false;
        if (c.guard) Guard(2.0f, c.since);
        enemy->unitData.type = c.attackerType;
        MainBattleManager::Instance()->isMissionEnd = false;
        EXPECT_EQ(Hit(4.0f), c.expectedLoss);
    }
}

TEST_F(EnemyHit, TheTacticalSetKeepsTheHeroOnItsFeetUnderBulletsOnly) {
    HeroStats::Instance()->setSkill = "tactical";
    shot->isBullet = true;
    Hit(4.0f);
    EXPECT_FALSE(IsKnockedDown(hero));
    EXPECT_FALSE(HitBoxOn());
    world->RunSeconds(0.55f);
    EXPECT_TRUE(HitBoxOn());
    shot->isBullet = false;
    Hit(4.0f);
    ASSERT_NE(hero->characterState, nullptr);
    EXPECT_EQ(hero->characterState->Name(), "CharacterDown");
}

TEST_F(EnemyHit, ADodgedHitShowsMissAndCostsNothing) {
    HeroStats::Instance()->finalStat.Set("dodgeRate", 1.0f);
    EXPECT_EQ(Hit(4.0f), 0.0f);
    engine::GameObject* numbers = hero->dmgParent.Get();
    ASSERT_GT(numbers->ChildCount(), 0u);
    EXPECT_EQ(numbers->Child(numbers->ChildCount() - 1)->GetComponent<engine::WorldText>()->text, "MISS");
}

TEST_F(EnemyHit, TheHeroFallsOnceOutsideTheTutorialAndIsRefilledInIt) {
    int defeats = 0;
    EventManager::Instance().Listen("DefeatMission", hud,
                                    [&](const std::string&, engine::Object*, const EventParam&) { ++defeats; });
    hero->unitData.health = 3.0f;
    Hit(4.0f);
    EXPECT_EQ(hero->unitData.health, 0.0f);
    EXPECT_EQ(defeats, 1);
    EXPECT_TRUE(MainBattleManager::Instance()->isMissionEnd);
    EXPECT_TRUE(hero->isFinish);
    EXPECT_FALSE(hero->gameObject->Child(1)->GetComponent<engine::SphereCollider>()->Enabled());
    world->RunSeconds(0.3f);
    EXPECT_FALSE(hero->effectGroup->ActiveSelf());
    // Blows that land after the fall (or together with the one that fells the hero) end nothing again:
    // the fall is not played over, the enemies are not stopped twice.
    engine::Skeleton* skeleton = hero->rigController->Skeleton();
    const double fallen = skeleton->GetCurrent(0)->TrackTime();
    EXPECT_GT(fallen, 0.0);
    EXPECT_EQ(skeleton->CurrentAnimationName(0), "finish");
    Hit(4.0f);
    Hit(4.0f);
    EXPECT_EQ(defeats, 1);
    EXPECT_GE(skeleton->GetCurrent(0)->TrackTime(), fallen);

    // In the tutorial the hero's health is refilled and the tutorial says so.
    MainManager::Instance()->isTutorial = true;
    engine::GameObject::Create("Tutorial")->AddComponent<RecordingHud>();
    auto* second = engine::GameObject::Create("shot2")->AddComponent<EnemyHitSourceColliderScript>();
    second->attacker = engine::Ref<engine::GameObject>(enemy->gameObject);
    world->RunFrames(1);
    HeroStats::Instance()->finalStat.Set("health", 250.0f);
    hero->unitData.health = 2.0f;
    second->receiver = engine::Ref<engine::GameObject>(hero->gameObject);
    second->dmg = 4.0f;
    second->HitProcess(hero->hitboxCollider.Get());
    EXPECT_EQ(hero->unitData.health, 250.0f);
    auto* tutorial = engine::World::Get().Find("Tutorial")->GetComponent<RecordingHud>();
    EXPECT_EQ(tutorial->message, "강력한 상대네요…… 미리 가져온 구급약을 사용하겠습니다.");
    EXPECT_EQ(defeats, 1);
}

TEST_F(EnemyHit, TheCameraPunchNarrowsTheViewAndSpeedsTimeForATenthOfASecond) {
    engine::GameObject* rig = engine::GameObject::Create("CameraRig");
    rig->tag = "Cinematic";
    auto* cam = engine::GameObject::Create("MainCamera", rig)->AddComponent<engine::Camera>();
    cam->fieldOfView = kBattleCameraFov;
    shot->FindInitComponent();
    for (bool critical : {false, true}) {
        SCOPED_TRACE(critical);
        shot->StartRoutine(shot->CameraAction(critical));
        EXPECT_EQ(cam->fieldOfView, critical ? 14.4f : 14.6f);
        EXPECT_EQ(engine::Time::timeScale, 1.3f);
        world->RunSeconds(0.1f);
        EXPECT_EQ(cam->fieldOfView, 15.0f);
        EXPECT_EQ(engine::Time::timeScale, MainBattleManager::Instance()->battleMapTimeScale);
    }
}

// A real touch: a bullet's trigger meets the hero's hit box in the physics step, hits once and
// nothing more while it stays or comes again before it was shown anew.
TEST_F(EnemyHit, ABulletTouchingTheHitBoxHitsOnce) {
    engine::GameObject* bullet = engine::GameObject::Create("bullet");
    bullet->SetLayer(kEnemyAttackLayer);
    auto* body = bullet->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = true;
    auto* sphere = bullet->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = 0.2f;
    auto* source = bullet->AddComponent<EnemyHitSourceColliderScript>();
    source->isBullet = true;
    source->constDmg = 3.0f;
    source->attacker = engine::Ref<engine::GameObject>(enemy->gameObject);
    const auto away = [&] { bullet->transform.localPosition = hero->transform().Position() + glm::vec3(0, 0, 3); };
    const auto onHero = [&] { bullet->transform.localPosition = hero->transform().Position(); };
    away();
    world->RunFrames(2);
    onHero();
    world->RunSeconds(0.1f);
    EXPECT_EQ(hero->unitData.health, 97.0f);  // constDmg, not the attacker's power of 10
    hero->hitboxCollider->SetActive(true);
    away();
    world->RunSeconds(0.1f);
    onHero();
    world->RunSeconds(0.1f);
    EXPECT_EQ(hero->unitData.health, 97.0f);
    // Back from its pool and shown again, it hits again.
    bullet->SetActive(false);
    away();
    world->RunFrames(1);
    bullet->SetActive(true);
    hero->hitboxCollider->SetActive(true);
    world->RunFrames(1);
    onHero();
    world->RunSeconds(0.1f);
    EXPECT_EQ(hero->unitData.health, 94.0f);
}

}  // namespace
