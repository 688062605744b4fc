// Off-screen pictures of Gigantic Paust from the battle camera (MAYORHERO_BATTLE_SHOTS names a folder
// to keep the PNGs in): the boss with the warning circle on the hero's spot and his dark orb on its
// way, then the chained trap closed on that spot.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "combat/enemies/GiganticPaustAI.h"
#include "support/BossScreens.h"

class GiganticPaustScreenshot : public BossScreenshot {
protected:
    engine::GameObject* Shown(const std::string& key) const { return FirstInUse(key); }
};

TEST_F(GiganticPaustScreenshot, BossWarningOrbAndTrapAreDrawn) {
    const glm::vec3 heroAt{-3.0f, 0.0f, -1.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{3.0f, 0.0f, 2.0f};
    // Held still with the hero as its target, for the picture.
    BossAction* boss = BoundBoss("giganticPaust", bossAt, 10.0f, 1.0e6f);

    Rig(boss)->AttackAnimation("attack2Bind", false);
    world->RunSeconds(0.5f);
    Rig(boss)->CallMethod("attack0");
    world->RunSeconds(0.25f);
    engine::GameObject* orb = Shown("shootBlack");
    ASSERT_NE(orb, nullptr);

    SDL_Surface* image = Shoot("boss_giganticPaust");
    ASSERT_NE(image, nullptr);
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 2.6f, 0.0f), 4), 40);  // the armour
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 4.5f, 0.0f), 2), 10);  // the helmet
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(0.9f, 0.0f, 0.0f), 2), 10);  // the warning's ring
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(-0.9f, 0.0f, 0.0f), 2), 10);
    EXPECT_GT(DrawnAt(image, orb->transform.Position() + glm::vec3(0.0f, 1.4f, 0.0f), 2), 5);
    SDL_FreeSurface(image);

    // The trap, closed on the warned spot.
    world->RunSeconds(0.6f);
    ASSERT_NE(Shown("bindAttack"), nullptr);
    image = Shoot("boss_giganticPaust_trap");
    ASSERT_NE(image, nullptr);
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(1.0f, 0.0f, 0.0f), 2), 10);
    EXPECT_GT(DrawnAt(image, heroAt + glm::vec3(-1.0f, 0.0f, 0.0f), 2), 10);
    SDL_FreeSurface(image);
}
