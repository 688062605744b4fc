// Doctor Mad from the battle camera's distance (MAYORHERO_BATTLE_SHOTS names a folder to keep the
// PNGs in): the boss, the red circle warning of his jump on the hero's spot and a black bullet on its
// way; then his crater wave and the shock ring of his stamp, each boss caught in its slam.
#include <gtest/gtest.h>

#include "combat/enemies/Boss1AI.h"
#include "combat/units/EffectManager.h"
#include "engine/render/ShapeVisual.h"
#include "support/BossScreens.h"

class DoctorBossScreenshot : public BossScreenshot {
protected:
    // The boss beyond its shooting range from the hero, standing still: it attacks only when told.
    BossAction* PlaceBoss(const glm::vec3& at, TestTarget* hero) {
        BossAction* boss = SpawnBoss("doctorBoss", at, 10.0f, 1.0e6f, 0.0f);
        world->RunFrames(2);
        boss->target = hero->gameObject;
        boss->CheckTargetVector();
        return boss;
    }
    engine::GameObject* Bullet() const {
        return FirstInUse("shootBlack", BossTemplateKey("doctorBoss", "shootBlack"));
    }
};

TEST_F(DoctorBossScreenshot, WarningAndBullet) {
    const glm::vec3 heroAt{-2.5f, 0.0f, -1.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    BossAction* boss = PlaceBoss({2.5f, 0.0f, 2.5f}, hero);
    Boss1AI* ai = boss->gameObject->GetComponent<Boss1AI>();
    ASSERT_EQ(ai->CallCaution("jump_attackCaution"), std::optional<float>(1.0f));
    world->RunSeconds(0.9f);
    ASSERT_TRUE(Rig(boss)->CallMethod("range_attack"));
    world->RunSeconds(0.15f);
    engine::GameObject* bullet = Bullet();
    ASSERT_NE(bullet, nullptr);
    SDL_Surface* image = Shoot("boss_doctorBoss");
    ASSERT_NE(image, nullptr);
    // The boss's coat and head, the circle around the hero's feet, the bullet's dark ball.
    EXPECT_GT(DrawnAt(image, boss->transform().Position() + glm::vec3(0.0f, 1.6f, 0.0f), 4), 40);
    EXPECT_GT(DrawnAt(image, boss->transform().Position() + glm::vec3(0.0f, 2.6f, 0.0f), 4), 40);
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(1.6f, 0.0f, 0.0f), 3), 25);
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(-1.6f, 0.0f, 0.0f), 3), 25);
    EXPECT_GT(DrawnAt(image, bullet->transform.Position() + glm::vec3(0.0f, 1.3f, 0.0f), 2), 15);
    SDL_FreeSurface(image);
}

TEST_F(DoctorBossScreenshot, CraterWaveAndShockRing) {
    const glm::vec3 heroAt{-4.0f, 0.0f, -2.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    BossAction* wave = PlaceBoss({4.0f, 0.0f, 2.0f}, hero);
    BossAction* stamp = PlaceBoss({-4.0f, 0.0f, 5.0f}, hero);
    // Both blows come from their animations' events, so the bosses are caught in their slams.
    Rig(wave)->AttackAnimation("attack3", false);
    Rig(stamp)->AttackAnimation("attack4", false);
    ASSERT_TRUE(world->RunUntil([&] { return root->FindChild("craterFront") && root->FindChild("craterCircle"); }, 2.0f));
    world->RunSeconds(0.3f);
    SDL_Surface* image = Shoot("boss_doctorBoss_ground");
    ASSERT_NE(image, nullptr);
    // The wave's furrow half way along, and the ring's rim beside the stamping boss.
    const glm::vec3 half = (wave->transform().Position() + heroAt) * 0.5f;
    EXPECT_GT(DrawnAt(image, half, 3), 25);
    EXPECT_GT(DrawnAt(image, stamp->transform().Position() + glm::vec3(1.8f, 0.0f, 0.0f), 3), 25);
    SDL_FreeSurface(image);
}
