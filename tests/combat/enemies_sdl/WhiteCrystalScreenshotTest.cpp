// An off-screen picture of the white crystal boss from the battle camera's distance: its warning line
// toward the hero, a big icicle in flight and its ring of ice clouds, each drawn where it is.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/WhiteCrystalAI.h"
#include "support/BossScreens.h"

class WhiteCrystalScreenshot : public BossScreenshot {};

TEST_F(WhiteCrystalScreenshot, BossWarningAndIceAreDrawn) {
    const glm::vec3 heroAt{5.0f, 0.0f, 4.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{-3.0f, 0.0f, -1.0f};
    // Engaged already: only the attacks called here run.
    BossAction* boss = EngagedBoss("whiteCrystal", bossAt, hero->gameObject, 10.0f, 1.0e6f);
    EnemyRigController* rig = Rig(boss);
    ASSERT_TRUE(rig->CallMethod("attack4"));
    world->RunSeconds(2.4f);  // the clouds have drifted clear of the boss
    ASSERT_TRUE(rig->CallMethod("attack2"));
    ASSERT_TRUE(rig->CallMethod("attack3CautionInRig"));
    world->RunSeconds(0.6f);

    SDL_Surface* image = Shoot("boss_whiteCrystal");
    ASSERT_NE(image, nullptr);
    const glm::vec3 toHero = BossAI::DirectionOf(BossAI::AngleOf(heroAt - bossAt));
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 1.8f, 0.0f), 6), 60) << "the boss";
    EXPECT_GT(DrawnAt(image, bossAt + toHero * 4.0f, 4), 30) << "the warning line";
    EXPECT_GT(DrawnAt(image, bossAt + toHero * 3.5f + glm::vec3(0.0f, 1.4f, 0.0f), 5), 20) << "the big icicle";
    const glm::vec3 cloudAt = bossAt + BossAI::DirectionOf(0.0f) * (0.5f + 3.0f * 0.8f) + glm::vec3(0.0f, 0.9f, 0.0f);
    EXPECT_GT(DrawnAt(image, cloudAt, 8), 20) << "a cloud ahead of the boss";
    SDL_FreeSurface(image);
}
