// An off-screen picture of the electric boss from the battle camera (boss_electricBoss.png, kept in
// MAYORHERO_BATTLE_SHOTS): the boss, the warning circle under the hero, bolts falling on the random
// spots and a fan of balls on its way; each is drawn where it is.
#include <gtest/gtest.h>

#include <vector>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/ElectricBossAI.h"
#include "engine/core/Random.h"
#include "support/BossScreens.h"

class ElectricBossScreenshot : public BossScreenshot {
protected:
    std::vector<engine::GameObject*> InUse(const std::string& key) const {
        std::vector<engine::GameObject*> found;
        const EffectManager::Pool* pool =
            effectManager->AttackPool(key, BossTemplateKey(ElectricBossAI::kUnitKey, key));
        if (!pool) return found;
        for (const auto& copy : pool->copies)
            if (copy && copy->ActiveInHierarchy() && copy->Parent() != pool->group.Get() && !copy->IsDestroying())
                found.push_back(copy.Get());
        return found;
    }
};

TEST_F(ElectricBossScreenshot, BossWithItsLightning) {
    engine::Random::Game().Seed(4);
    TestTarget* hero = SetUpScene({2.5f, 0.0f, 1.0f});
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{-2.5f, 0.0f, 1.5f};
    BossAction* boss = SpawnBoss(ElectricBossAI::kUnitKey, bossAt);
    boss->isBind = true;
    boss->target = engine::Ref<engine::GameObject>(hero->gameObject);
    world->RunFrames(1);
    boss->CheckTargetAndMirrorUnit(false);
    boss->CheckTargetVector();
    EnemyRigController* rig = Rig(boss);
    ASSERT_TRUE(rig->CallMethod("attack1"));
    world->RunSeconds(0.5f);
    ASSERT_TRUE(rig->CallMethod("attack2"));
    world->RunSeconds(1.3f);
    rig->AttackAnimation("attack4", false);
    ASSERT_TRUE(world->RunUntil([&] { return !InUse("electricBall").empty(); }, 1.0f));
    ASSERT_TRUE(world->RunUntil([&] { return !InUse("thunder").empty(); }, 1.0f));
    world->RunSeconds(0.25f);  // the balls clear of the boss, the circle under the hero not yet gone

    const std::vector<engine::GameObject*> circles = InUse("caution"), bolts = InUse("thunder"),
                                           balls = InUse("electricBall");
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_FALSE(bolts.empty());
    ASSERT_EQ(balls.size(), 3u);

    SDL_Surface* image = Shoot("boss_electricBoss");
    ASSERT_NE(image, nullptr);
    // The boss's body and head (the figure stands 3.7 tall at the enemies' scale of 0.6).
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 1.2f, 0.0f), 4), 40);
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 1.95f, 0.0f), 3), 20);
    // The warning circle under the hero, beside the hero's body.
    const glm::vec3 mark = circles[0]->transform.Position();
    EXPECT_GT(DrawnAt(image, mark + glm::vec3(-1.1f, 0.0f, 0.0f), 3), 20);
    EXPECT_GT(DrawnAt(image, mark + glm::vec3(1.1f, 0.0f, 0.0f), 3), 20);
    // Each bolt half way down, and each ball at its glow.
    for (engine::GameObject* bolt : bolts) EXPECT_GT(DrawnAt(image, bolt->transform.Position() + glm::vec3(0.0f, -2.5f, 0.0f), 2), 8);
    for (engine::GameObject* ball : balls) EXPECT_GT(DrawnAt(image, ball->transform.Position() + glm::vec3(0.0f, 1.2f, 0.0f), 3), 20);
    SDL_FreeSurface(image);
}
