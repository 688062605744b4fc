// The ordinary enemies' attack AIs in a headless battle: each enemy is spawned, given the hero as a
// target and left to fight, and what its attacks leave in the effect pools is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/enemies/FireAI.h"
#include "combat/enemies/GrenadeAI.h"
#include "combat/enemies/LaserAI.h"
#include "combat/enemies/RangeAI.h"
#include "combat/enemies/TankerRushAI.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEmitter.h"
#include "support/BattleUnitWorld.h"

class AttackAITest : public BattleUnitWorld {
protected:
    // Runs until the first attack effect of `key` is out; false when none comes within `seconds`.
    bool RunUntilShown(const std::string& key, float seconds = 3.0f) {
        return world->RunUntil([&] { return !InUse(key).empty(); }, seconds);
    }
    static engine::SphereCollider* HitSource(EnemyAction* enemy) {
        return enemy->gameObject->Child(0)->Child(0)->GetComponent<engine::SphereCollider>();
    }
};

// A shooter's heading is the angle from +z to its target, negative for a target toward -x; each
// bullet flies out along it.
TEST_F(AttackAITest, ShooterHeading) {
    struct Case { glm::vec3 hero; float heading; };
    for (auto c : std::vector<Case>{{{0.0f, 0.0f, 4.0f}, 0.0f},
                                    {{3.0f, 0.0f, 3.0f}, 45.0f},
                                    {{-3.0f, 0.0f, 3.0f}, -45.0f},
                                    {{-4.0f, 0.0f, 0.0f}, -90.0f},
                                    {{-2.0f, 0.0f, -3.4641f}, -150.0f}}) {
        SCOPED_TRACE(c.heading);
        EXPECT_NEAR(RangeAI::Heading(c.hero), c.heading, 0.01f);
        TestTarget* hero = MakeHero(c.hero);
        EnemyAction* drone = Spawn("drone", glm::vec3(0.0f), 0.0f);
        ASSERT_TRUE(RunUntilShown("droneBullet"));
        std::vector<engine::GameObject*> bullets = InUse("droneBullet");
        ASSERT_EQ(bullets.size(), 1u);
        const glm::vec3 forward = bullets[0]->transform.Forward();
        EXPECT_NEAR(forward.x, std::sin(glm::radians(c.heading)), 1e-3f);
        EXPECT_NEAR(forward.z, std::cos(glm::radians(c.heading)), 1e-3f);
        EXPECT_EQ(bullets[0]->GetComponent<EnemyHitSourceColliderScript>()->attacker.Get(), drone->gameObject);
        engine::Destroy(drone->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(3.5f);  // the bullet back in its pool
    }
}

// The shot patterns: droneAdvance a fan 20 degrees apart; turretAdvance three parallel shells half a
// unit apart, half a unit ahead and raised 0.5; turret one shell a unit ahead and raised 0.5.
TEST_F(AttackAITest, ShotPatterns) {
    struct Case { std::string unit, bullet; std::vector<float> yaws, sideways; float ahead; float height; };
    for (const auto& c : std::vector<Case>{{"drone", "droneBullet", {0.0f}, {0.0f}, 0.0f, 0.0f},
                                           {"droneAdvance", "droneBullet", {-20.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
                                           {"turret", "turretBullet", {0.0f}, {0.0f}, 1.0f, 0.5f},
                                           {"turretAdvance", "turretBullet", {0.0f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.5f}, 0.5f, 0.5f},
                                           {"poison", "poisonBullet", {0.0f}, {0.0f}, 1.0f, 0.5f},
                                           {"slow", "slowBullet", {0.0f}, {0.0f}, 1.0f, 0.5f},
                                           {"bazuka", "bazukaRocket", {0.0f}, {0.0f}, 1.0f, 0.5f}}) {
        SCOPED_TRACE(c.unit);
        // The target off to the right, heading 30 degrees.
        const float heading = 30.0f;
        const glm::vec3 f = RangeAI::ForwardOf(heading), r = RangeAI::RightOf(heading);
        const glm::vec3 at{2.0f, 0.0f, 1.0f};
        TestTarget* hero = MakeHero(at + 4.0f * f);
        EnemyAction* shooter = Spawn(c.unit, at, 0.0f);
        ASSERT_TRUE(RunUntilShown(c.bullet));
        std::vector<engine::GameObject*> bullets = InUse(c.bullet);
        ASSERT_EQ(bullets.size(), c.yaws.size());
        std::vector<float> yaws, sideways;
        for (engine::GameObject* bullet : bullets) {
            const glm::vec3 forward = bullet->transform.Forward();
            yaws.push_back(std::round(glm::degrees(std::atan2(forward.x, forward.z)) - heading));
            const glm::vec3 offset = bullet->transform.Position() - at;
            // Flight moves a bullet along its own heading only: its place across and above stays.
            sideways.push_back(std::round(glm::dot(offset, r) * 100.0f) / 100.0f);
            EXPECT_NEAR(offset.y, c.height, 1e-4f);
            if (c.yaws.size() == 1 || c.unit == "turretAdvance") {
                EXPECT_GE(glm::dot(offset, f), c.ahead - 1e-3f);  // shown there, then flown a frame at most
            }
        }
        std::sort(yaws.begin(), yaws.end());
        std::sort(sideways.begin(), sideways.end());
        EXPECT_EQ(yaws, c.yaws);
        EXPECT_EQ(sideways, c.sideways);
        engine::Destroy(shooter->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(3.5f);
    }
}

// A shooter whose key has no shot pattern plays its attack, fires nothing, logs the game's message and
// is free again afterwards.
TEST_F(AttackAITest, UnknownShooterFiresNothing) {
    MakeHero({0.0f, 0.0f, 4.0f});
    EnemyAction* shooter = Spawn("drone", glm::vec3(0.0f), 0.0f);
    shooter->unitData.name = "unknownShooter";
    engine::Log::Clear();
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(shooter) == "attack0"; }, 2.0f));
    world->RunSeconds(0.7f);
    EXPECT_TRUE(engine::Log::Contains("유닛 이름이 할당되지 않음!"));
    EXPECT_TRUE(InUse("droneBullet").empty());
    EXPECT_TRUE(world->RunUntil([&] { return !shooter->isEngage; }, 3.0f));
}

// The laser charges, then fires one beam 2 seconds long; the engagement ends once per attack.
TEST_F(AttackAITest, LaserChargesAndFiresOnce) {
    MakeHero({-3.0f, 0.0f, 3.0f});
    EnemyAction* laser = Spawn("laser", glm::vec3(0.0f), 0.0f);
    auto* ai = laser->gameObject->GetComponent<LaserAI>();
    ASSERT_TRUE(world->RunUntil([&] { return ai->chargeObject->ActiveSelf(); }, 2.0f));
    EXPECT_FLOAT_EQ(ai->affi, -1.0f);
    EXPECT_FLOAT_EQ(ai->chargingParent->transform.localScale.x, -1.0f);
    ASSERT_TRUE(RunUntilShown("laser"));
    EXPECT_FALSE(ai->chargeObject->ActiveSelf());
    const glm::vec3 forward = InUse("laser")[0]->transform.Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), -45.0f, 0.01f);
    // The engagement's end clears its type once; a second end would clear the next engagement's.
    world->RunSeconds(0.5f);
    EXPECT_TRUE(laser->attackType.empty());
    EXPECT_EQ(InUse("laser").size(), 1u);
}

// A flame's collider burns only from 0.1 to 1.9 seconds after the event, and goes out at once (with
// its sparks) when the thrower is stunned by a hit.
TEST_F(AttackAITest, FlameLiveWindow) {
    for (bool stunned : {false, true}) {
        SCOPED_TRACE(stunned);
        TestTarget* hero = MakeHero({0.0f, 0.0f, 3.0f});
        EnemyAction* thrower = Spawn("fire", glm::vec3(0.0f), 0.0f);
        ASSERT_TRUE(RunUntilShown("fire"));
        engine::GameObject* flame = InUse("fire")[0];
        auto* collider = flame->GetComponent<engine::BoxCollider>();
        auto* sparks = flame->GetComponentInChildren<engine::ParticleEmitter>();
        EXPECT_NEAR(flame->transform.Position().z, 1.0f, 1e-4f);
        EXPECT_NEAR(flame->transform.Position().y, 0.4f, 1e-4f);
        const double shown = engine::Time::time;
        auto runTo = [&](double after) { world->RunUntil([&] { return engine::Time::time - shown >= after; }, 5.0f); };
        runTo(0.07);
        EXPECT_FALSE(collider->Enabled());
        runTo(0.13);
        EXPECT_TRUE(collider->Enabled());
        if (stunned) {
            runTo(0.5);
            thrower->isHitting = true;
            thrower->needHittingDelay = 0.3f;
            Rig(thrower)->HitAnimation();
            world->RunFrames(1);
            EXPECT_FALSE(collider->Enabled());
            EXPECT_FALSE(sparks->IsPlaying());
            runTo(1.5);  // the stun is over: the flame stays out
            EXPECT_FALSE(thrower->isHitting);
            EXPECT_FALSE(collider->Enabled());
        } else {
            runTo(1.87);
            EXPECT_TRUE(collider->Enabled());
            runTo(1.93);
            EXPECT_FALSE(collider->Enabled());
        }
        engine::Destroy(thrower->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(3.5f);
        EXPECT_TRUE(InUse("fire").empty());
    }
}

// A flame copy goes back to its pool and may be another thrower's next: a hit on its first thrower
// then leaves the new flame burning.
TEST_F(AttackAITest, HitLeavesAnotherThrowersFlameBurning) {
    MakeHero({0.0f, 0.0f, 3.0f});
    EnemyAction* first = Spawn("fire", glm::vec3(0.0f), 0.0f);
    ASSERT_TRUE(RunUntilShown("fire"));
    engine::GameObject* flame = InUse("fire")[0];
    first->transform().localPosition = {30.0f, 0.0f, 0.0f};  // out of range: it fires no more
    world->RunSeconds(3.1f);
    // The copy at the front of its pool, so the next flame shown is this one.
    ASSERT_EQ(flame->Parent(), effectManager->AttackPool("fire")->group.Get());
    flame->SetAsFirstSibling();
    EnemyAction* second = Spawn("fire", {3.0f, 0.0f, 3.0f}, 0.0f);
    ASSERT_TRUE(RunUntilShown("fire"));
    ASSERT_EQ(InUse("fire")[0], flame);
    world->RunSeconds(0.3f);
    auto* collider = flame->GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(collider->Enabled());
    first->isHitting = true;
    first->needHittingDelay = 0.5f;
    world->RunFrames(2);
    EXPECT_TRUE(collider->Enabled());
    EXPECT_FALSE(second->isHitting);
}

// A grenade lands about where its target stood and blows up 2.5 seconds after the throw, even when
// its thrower was removed in the meantime; it goes back to its pool once, and two grenades in flight
// blow up with a blast each.
TEST_F(AttackAITest, GrenadeBlowsUpWithoutItsThrower) {
    MakeHero({0.0f, 0.0f, 4.0f});
    EnemyAction* near = Spawn("grenade", {0.0f, 0.0f, 0.0f}, 0.0f);
    EnemyAction* far = Spawn("grenade", {-3.0f, 0.0f, 4.0f}, 0.0f);
    ASSERT_TRUE(world->RunUntil([&] { return InUse("grenade").size() == 2; }, 3.0f));
    const double thrown = engine::Time::time;
    engine::Destroy(near->gameObject);
    engine::Destroy(far->gameObject);
    world->RunUntil([&] { return engine::Time::time - thrown >= 2.4; }, 5.0f);
    std::vector<engine::GameObject*> grenades = InUse("grenade");
    ASSERT_EQ(grenades.size(), 2u);
    for (engine::GameObject* grenade : grenades) {
        // On the ground, about where the hero stands.
        const glm::vec3 lies = grenade->transform.Position();
        EXPECT_FLOAT_EQ(lies.y, 0.0f);
        EXPECT_NEAR(glm::length(lies - glm::vec3(0.0f, 0.0f, 4.0f)), 0.0f, 0.5f);
    }
    EXPECT_TRUE(InUse("grenadeExplosion").empty());
    world->RunUntil([&] { return engine::Time::time - thrown >= 2.55; }, 5.0f);
    std::vector<engine::GameObject*> blasts = InUse("grenadeExplosion");
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_NE(blasts[0], blasts[1]);
    for (engine::GameObject* blast : blasts) {
        EXPECT_TRUE(blast->GetComponent<engine::SphereCollider>()->Enabled());
        EXPECT_NEAR(glm::length(blast->transform.Position() - glm::vec3(0.0f, 0.0f, 4.0f)), 0.0f, 0.5f);
    }
    EXPECT_TRUE(InUse("grenade").empty());
    world->RunSeconds(0.5f);
    for (engine::GameObject* blast : blasts) EXPECT_FALSE(blast->GetComponent<engine::SphereCollider>()->Enabled());
    world->RunSeconds(3.0f);
    const EffectManager::Pool* pool = effectManager->AttackPool("grenade");
    EXPECT_EQ(pool->IdleCopies(), kAttackEffectCopies);
    EXPECT_EQ(pool->LiveCopies(), kAttackEffectCopies);
}

// "tankerRush" smashes a target closer than 2 and charges one at 2 or farther.
TEST_F(AttackAITest, TankerRushSmashesOrCharges) {
    struct Case { float distance; std::string animation; };
    for (const auto& c : std::vector<Case>{{1.9f, "attack0"}, {2.0f, "dash"}, {4.0f, "dash"}}) {
        SCOPED_TRACE(c.distance);
        TestTarget* hero = MakeHero({0.0f, 0.0f, c.distance});
        EnemyAction* tank = Spawn("tankerRush", glm::vec3(0.0f), 0.0f);
        ASSERT_TRUE(world->RunUntil([&] { return tank->isEngage; }, 2.0f));
        world->RunFrames(1);
        EXPECT_EQ(BodyAnimation(tank), c.animation);
        engine::Destroy(tank->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunFrames(2);
    }
}

// The charge tweens toward the target with an in-quint ease and is cut at 1.9 seconds for the
// heavy strike; the tank stands where the cut left it.
TEST_F(AttackAITest, ChargeIsCutForTheStrike) {
    MakeHero({0.0f, 0.0f, 4.0f});
    EnemyAction* tank = Spawn("tankerRush", glm::vec3(0.0f), 0.0f);
    ASSERT_TRUE(world->RunUntil([&] { return BodyAnimation(tank) == "dash"; }, 2.0f));
    const double start = engine::Time::time;
    world->RunUntil([&] { return BodyAnimation(tank) == "attack1"; }, 3.0f);
    EXPECT_NEAR(engine::Time::time - start, 1.9, 0.05);
    const float cut = tank->transform().Position().z;
    EXPECT_NEAR(cut, 4.0f * std::pow(0.95f, 5.0f), 0.15f);
    // The heavy strike: the hit source swings 1.5 toward the target, then onto it, then comes back.
    engine::SphereCollider* source = HitSource(tank);
    ASSERT_TRUE(world->RunUntil([&] { return source->Enabled(); }, 1.0f));
    float reach = 0.0f;
    world->RunUntil([&] {
        reach = std::max(reach, source->transform().localPosition.z);
        return !source->Enabled();
    }, 1.0f);
    EXPECT_NEAR(reach, 1.5f, 0.05f);
    EXPECT_EQ(source->transform().localPosition, glm::vec3(0.0f, 0.0f, 0.1f));
    world->RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(tank->transform().Position().z, cut);
}

// The ground slam: a crater 1.8 below the tank's feet and the hit source widened to radius 2 for
// 0.1 seconds; a hit right after the slam still brings it back.
TEST_F(AttackAITest, GroundSlamRadius) {
    for (bool hitAfter : {false, true}) {
        SCOPED_TRACE(hitAfter);
        TestTarget* hero = MakeHero({0.0f, 0.0f, 1.9f});
        EnemyAction* tank = Spawn("tankerRush", glm::vec3(0.0f), 0.0f);
        engine::SphereCollider* source = HitSource(tank);
        EXPECT_EQ(source->gameObject->Layer(), kEnemyAttackLayer);
        ASSERT_TRUE(world->RunUntil([&] { return source->Enabled(); }, 2.0f));
        EXPECT_FLOAT_EQ(source->radius, TankerRushAI::kSlamRadius);
        ASSERT_EQ(InUse("crater").size(), 1u);
        EXPECT_NEAR(InUse("crater")[0]->transform.Position().y, -1.8f, 1e-4f);
        EXPECT_EQ(InUse("crater")[0]->GetComponent<EnemyHitSourceColliderScript>()->attacker.Get(), tank->gameObject);
        if (hitAfter) Rig(tank)->HitAnimation();
        world->RunSeconds(0.12f);
        EXPECT_FALSE(source->Enabled());
        EXPECT_FLOAT_EQ(source->radius, 0.3f);
        engine::Destroy(tank->gameObject);
        engine::Destroy(hero->gameObject);
        world->RunSeconds(1.2f);
    }
}

// A melee strike swings the hit source out to 3 units toward the target in half a second and back.
TEST_F(AttackAITest, MeleeStrikeReachesThree) {
    MakeHero({0.0f, 0.0f, 1.2f});
    EnemyAction* enemy = Spawn("experimental", glm::vec3(0.0f), 0.0f);
    engine::SphereCollider* source = HitSource(enemy);
    EXPECT_EQ(source->gameObject->GetComponent<EnemyHitSourceColliderScript>()->attacker.Get(), enemy->gameObject);
    ASSERT_TRUE(world->RunUntil([&] { return source->Enabled(); }, 3.0f));
    float reach = 0.0f;
    world->RunUntil([&] {
        reach = std::max(reach, source->transform().localPosition.z);
        return !source->Enabled();
    }, 1.0f);
    EXPECT_NEAR(reach, 3.0f, 0.1f);
    EXPECT_EQ(source->transform().localPosition, glm::vec3(0.0f, 0.0f, 0.1f));
}

// Enemy attacks meet neither enemies nor each other: each shooter's effects and every enemy's hit box
// lie on their layers.
TEST_F(AttackAITest, AttacksAndHitBoxesOnTheirLayers) {
    for (const EnemyTemplateInfo& info : OrdinaryEnemies()) {
        SCOPED_TRACE(info.key);
        EnemyAction* enemy = Spawn(info.key, glm::vec3(0.0f), 0.0f);
        world->RunFrames(2);
        EXPECT_EQ(enemy->gameObject->Child(1)->Layer(), kEnemyUnitLayer);
        EXPECT_EQ(enemy->gameObject->Child(0)->Child(0)->Layer(), kEnemyAttackLayer);
        auto* ai = enemy->gameObject->GetComponent<CommonAI>();
        for (const auto& [key, tmpl] : ai->attackEffectDic) {
            const EffectManager::Pool* pool = effectManager->AttackPool(key, tmpl);
            ASSERT_NE(pool, nullptr) << key;
            engine::GameObject* copy = pool->group->Child(0);
            EXPECT_EQ(copy->Layer(), kEnemyAttackLayer) << key;
            EXPECT_NE(copy->GetComponent<EnemyHitSourceColliderScript>(), nullptr) << key;
        }
    }
    engine::PhysicsWorld& physics = engine::Physics();
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kEnemyAttackLayer, kEnemyAttackLayer));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(kEnemyAttackLayer, kEnemyUnitLayer));
}
