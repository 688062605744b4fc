// An off-screen picture of the black body boss from the battle camera's distance: the warning circle
// on the hero's spot, a draining field under the boss and its energy ball risen beside it, each drawn
// where it is.
#include <gtest/gtest.h>

#include "combat/enemies/BlackBodyAI.h"
#include "combat/enemies/BossKit.h"
#include "support/BossScreens.h"

class BlackBodyScreenshot : public BossScreenshot {};

TEST_F(BlackBodyScreenshot, BossWarningFieldAndBallAreDrawn) {
    const glm::vec3 heroAt{5.0f, 0.0f, 3.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{-3.0f, 0.0f, -1.0f};
    // Engaged already: only the attacks called here run.
    BossAction* boss = EngagedBoss("blackBody", bossAt, hero->gameObject, 10.0f, 1.0e6f);
    EnemyRigController* rig = Rig(boss);
    ASSERT_TRUE(rig->CallMethod("attack0"));
    ASSERT_TRUE(rig->CallMethod("attack1Set"));
    world->RunSeconds(1.0f);
    ASSERT_TRUE(rig->CallMethod("attack1"));
    ASSERT_TRUE(rig->CallMethod("attack3CautionInRig"));
    world->RunSeconds(0.5f);
    const EffectManager::Pool* pool = effectManager->AttackPool("blackEnergy", BossTemplateKey("blackBody", "blackEnergy"));
    ASSERT_NE(pool, nullptr);
    glm::vec3 ballAt{0.0f};
    for (const auto& copy : pool->copies)
        if (copy && copy->ActiveInHierarchy()) ballAt = copy->transform.Position();

    SDL_Surface* image = Shoot("boss_blackBody");
    ASSERT_NE(image, nullptr);
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 2.0f, 0.0f), 6), 60) << "the boss";
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(0.9f, 0.0f, 0.0f), 3), 20) << "the warning circle";
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(-2.2f, 0.0f, 0.0f), 4), 30) << "the draining field";
    EXPECT_GT(DrawnAt(image, ballAt + glm::vec3(0.0f, 0.6f, 0.0f), 3), 20) << "the energy ball in flight";
    SDL_FreeSurface(image);
}
