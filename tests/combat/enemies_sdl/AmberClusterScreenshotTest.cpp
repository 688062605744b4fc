// An off-screen picture of the amber cluster boss from the battle camera's distance: its three line
// warnings fanned toward the hero, the circle warning on the hero's spot and its ring of amber orbs in
// flight, each drawn where it is.
#include <gtest/gtest.h>

#include "combat/enemies/AmberClusterAI.h"
#include "combat/enemies/BossKit.h"
#include "support/BossScreens.h"

class AmberClusterScreenshot : public BossScreenshot {};

TEST_F(AmberClusterScreenshot, BossWarningsAndOrbsAreDrawn) {
    const glm::vec3 heroAt{4.0f, 0.0f, 3.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{-3.0f, 0.0f, -1.0f};
    // Engaged already: only the attacks called here run.
    BossAction* boss = EngagedBoss("amberCluster", bossAt, hero->gameObject, 10.0f, 1.0e6f);
    EnemyRigController* rig = Rig(boss);
    ASSERT_TRUE(rig->CallMethod("attack1"));
    ASSERT_TRUE(rig->CallMethod("attack2CautionInRig"));
    ASSERT_TRUE(rig->CallMethod("attack3CautionInRig"));
    world->RunSeconds(0.7f);

    SDL_Surface* image = Shoot("boss_amberCluster");
    ASSERT_NE(image, nullptr);
    const glm::vec3 toHero = BossAI::DirectionOf(BossAI::AngleOf(heroAt - bossAt));
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 2.0f, 0.0f), 6), 60) << "the boss";
    EXPECT_GT(DrawnAt(image, bossAt + toHero * 4.5f, 4), 30) << "the middle line warning";
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(2.2f, 0.0f, 0.0f), 4), 30) << "the circle warning";
    int orbs = 0;
    if (const EffectManager::Pool* pool = effectManager->AttackPool("boomShot", BossTemplateKey("amberCluster", "boomShot")))
        for (const auto& copy : pool->copies)
            if (copy && copy->ActiveInHierarchy()) {
                ++orbs;
                EXPECT_GT(DrawnAt(image, copy->transform.Position() + glm::vec3(0.0f, 1.3f, 0.0f), 3), 12) << "an orb";
            }
    EXPECT_EQ(orbs, 8);
    SDL_FreeSurface(image);
}
