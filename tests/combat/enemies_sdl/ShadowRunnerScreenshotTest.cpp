// Off-screen pictures of the shadow runner from the battle camera (MAYORHERO_BATTLE_SHOTS names a
// folder to keep the PNGs in): the boss with its field warning on the ground and a shadow bullet on
// its way to the hero, then the grown shadow field.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "combat/enemies/ShadowRunnerAI.h"
#include "support/BossScreens.h"

class ShadowRunnerScreenshot : public BossScreenshot {};

TEST_F(ShadowRunnerScreenshot, BossWarningShotAndFieldAreDrawn) {
    TestTarget* hero = SetUpScene({-3.0f, 0.0f, -1.0f});
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{3.0f, 0.0f, 2.0f};
    // Held still with the hero as its target, for the picture.
    BossAction* boss = BoundBoss("shadowRunner", bossAt, 10.0f, 1.0e6f);
    auto* ai = boss->gameObject->GetComponent<ShadowRunnerAI>();

    ai->attack4CautionInRig();
    world->RunSeconds(0.5f);
    Rig(boss)->CallMethod("attack3");
    world->RunSeconds(0.2f);
    const std::vector<engine::GameObject*> bullets = InUse("shootBlack2");
    engine::GameObject* bullet = bullets.empty() ? nullptr : bullets.back();
    ASSERT_NE(bullet, nullptr);
    ASSERT_TRUE(ai->nowCautionCircle);

    SDL_Surface* image = Shoot("boss_shadowRunner");
    ASSERT_NE(image, nullptr);
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 1.6f, 0.0f), 4), 40);  // the body
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 2.6f, 0.0f), 2), 10);  // the head
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(3.0f, 0.0f, 0.0f), 3), 20);  // the warning's ring
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(-3.0f, 0.0f, 1.0f), 3), 20);
    EXPECT_GT(DrawnAt(image, bullet->transform.Position() + glm::vec3(0.0f, 0.9f, 0.0f), 2), 5);
    SDL_FreeSurface(image);

    // The field, grown to its full size: a dark disc on the ground around the boss.
    world->RunSeconds(0.5f);
    Rig(boss)->CallMethod("attack4");
    world->RunSeconds(1.5f);
    image = Shoot("boss_shadowRunner_field");
    ASSERT_NE(image, nullptr);
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(4.5f, 0.0f, 0.0f), 3), 20);
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(-4.0f, 0.0f, -2.0f), 3), 20);
    SDL_FreeSurface(image);
}
