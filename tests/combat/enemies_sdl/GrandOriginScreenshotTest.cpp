// An off-screen picture of the grand origin boss from the battle camera's distance: the warning circle
// of its dark explosion around it and its dark balls and fan shots in flight, each drawn where it is.
#include <gtest/gtest.h>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/GrandOriginAI.h"
#include "support/BossScreens.h"

class GrandOriginScreenshot : public BossScreenshot {};

TEST_F(GrandOriginScreenshot, BossWarningAndDarkEnergyAreDrawn) {
    const glm::vec3 heroAt{6.0f, 0.0f, 5.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{-2.0f, 0.0f, 0.0f};
    // Engaged already: only the attacks called here run.
    BossAction* boss = EngagedBoss("grandOrigin", bossAt, hero->gameObject, 10.0f, 1.0e6f);
    EnemyRigController* rig = Rig(boss);
    ASSERT_TRUE(rig->CallMethod("attack5"));
    world->RunSeconds(0.4f);
    ASSERT_TRUE(rig->CallMethod("attack3"));
    ASSERT_TRUE(rig->CallMethod("attack4CautionInRig"));
    world->RunSeconds(0.6f);

    SDL_Surface* image = Shoot("boss_grandOrigin");
    ASSERT_NE(image, nullptr);
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 2.2f, 0.0f), 6), 60) << "the boss";
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(-4.2f, 0.0f, -1.5f), 4), 30) << "the warning circle";
    // The ball fired toward -z has flown about 2 units in 1 s and turned a little toward the hero.
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 1.4f, -2.3f), 14), 20) << "a dark ball";
    SDL_FreeSurface(image);
}
