// An off-screen picture of the fallen hero from the battle camera's distance (kept as boss_hero.png
// when MAYORHERO_BATTLE_SHOTS names a folder): the boss swinging at the hero with its red slash in the
// air, and a freshly summoned clone beside it.
#include <gtest/gtest.h>

#include "combat/enemies/HeroAI.h"
#include "combat/units/CommonAI.h"
#include "support/BossScreens.h"

class HeroBossScreenshot : public BossScreenshot {
protected:
    // Holds a unit in place facing the hero, so the picture shows what the test makes it do.
    void Hold(EnemyAction* unit, TestTarget* hero) {
        unit->nowTargetLock = true;
        unit->target = hero->gameObject;
        unit->CheckTargetVector();
        unit->CheckTargetAndMirrorUnit(false);
    }
};

TEST_F(HeroBossScreenshot, BossSwingsWithItsCloneBeside) {
    TestTarget* hero = SetUpScene(glm::vec3(0.0f));
    ASSERT_NE(hero, nullptr);
    BossAction* boss = SpawnBoss("hero", {-2.6f, 0.0f, 1.2f}, 10.0f, 1.0e6f, 0.0f);
    boss->nowTargetLock = true;
    world->RunFrames(2);
    Hold(boss, hero);
    ASSERT_TRUE(Rig(boss)->CallMethod("attack4"));
    world->RunFrames(1);
    BossAction* clone = nullptr;
    for (size_t i = 0; i < enemyGroup->ChildCount(); ++i)
        if (auto* unit = enemyGroup->Child(i)->GetComponent<BossAction>(); unit && unit != boss) clone = unit;
    ASSERT_NE(clone, nullptr);
    clone->nowTargetLock = true;
    clone->transform().SetPosition({-3.4f, 0.0f, -0.6f});
    world->RunFrames(2);
    Hold(clone, hero);
    world->RunSeconds(1.0f);

    // The swing through its animation: the slash is out once its "attack" event has come.
    Rig(boss)->AttackAnimation("attack5", false);
    const EffectManager::Pool* pool = effectManager->AttackPool("heroSlash", BossTemplateKey("hero", "slash"));
    ASSERT_NE(pool, nullptr);
    engine::GameObject* slash = nullptr;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            for (const auto& copy : pool->copies)
                if (copy && copy->ActiveInHierarchy() && copy->Parent() != pool->group.Get()) slash = copy.Get();
            return slash != nullptr;
        },
        1.0f));
    world->RunSeconds(0.05f);

    SDL_Surface* image = Shoot("boss_hero");
    ASSERT_NE(image, nullptr);
    const glm::vec3 bossAt = boss->transform().Position();
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 0.9f, 0.0f), 4), 40);
    EXPECT_GT(DrawnAt(image, clone->transform().Position() + glm::vec3(0.0f, 0.9f, 0.0f), 4), 40);
    // The slash's middle blade, ahead of the boss toward the hero.
    const glm::vec3 toHero = CommonAI::Normalize(hero->transform().Position() - bossAt);
    const glm::vec3 blade = slash->Child(3)->transform.Position();
    EXPECT_GT(glm::dot(blade - bossAt, toHero), 1.0f);
    EXPECT_GT(DrawnAt(image, blade, 2), 10);
    SDL_FreeSurface(image);
}
