// An off-screen picture of the summoner boss from the battle camera's distance: two of its allies under
// the red aura it lends them, its soul slash on the way to the hero and the ground blast it leaves
// where it stood as it leaps back, each drawn where it is.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/enemies/BossKit.h"
#include "combat/enemies/SoulMakerAI.h"
#include "engine/core/Random.h"
#include "support/BossScreens.h"

namespace {
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

class SoulMakerScreenshot : public BossScreenshot {};

TEST_F(SoulMakerScreenshot, BossAlliesAuraAndSlashAreDrawn) {
    const glm::vec3 heroAt{5.0f, 0.0f, 3.0f};
    TestTarget* hero = SetUpScene(heroAt);
    ASSERT_NE(hero, nullptr);
    const glm::vec3 bossAt{-3.0f, 0.0f, -1.0f};
    BossAction* boss = SpawnBoss("soulMaker", bossAt, 10.0f, 1.0e6f, 0.0f);
    const glm::vec3 allyAt[] = {{-1.0f, 0.0f, 2.5f}, {0.5f, 0.0f, -3.5f}};
    for (const glm::vec3& at : allyAt) {
        engine::GameObject* ally = engine::Prefabs::Instantiate("experimental", enemyGroup);
        ASSERT_NE(ally, nullptr);
        ally->transform.localPosition = at;
        auto* unit = ally->GetComponent<EnemyAction>();
        unit->unitData.name = "experimental";
        unit->unitData.type = "melee";
        unit->unitData.power = 10.0f;
        unit->unitData.health = unit->unitData.health100 = 1.0e6f;
        unit->unitData.speed = 0.0f;
    }
    world->RunFrames(3);
    boss->isEngage = true;  // only the attacks called here
    boss->target = hero->gameObject;
    boss->CheckTargetVector();
    boss->CheckTargetAndMirrorUnit(false);  // facing the hero it fires at
    EnemyRigController* rig = Rig(boss);
    // A draw of 51 or more: the allies are strengthened.
    for (uint64_t seed = 1;; ++seed) {
        engine::Random::Game().Seed(seed);
        if (engine::Random::Game().Range(0, 100) >= 51) {
            engine::Random::Game().Seed(seed);
            break;
        }
    }
    ASSERT_TRUE(rig->CallMethod("attack2"));
    world->RunSeconds(0.5f);
    ASSERT_TRUE(rig->CallMethod("attack3"));
    ASSERT_TRUE(rig->CallMethod("attack4"));  // the blast left behind as the boss leaps back
    world->RunSeconds(0.4f);

    SDL_Surface* image = Shoot("boss_soulMaker");
    ASSERT_NE(image, nullptr);
    const glm::vec3 toHero = BossAI::DirectionOf(BossAI::AngleOf(heroAt - bossAt));
    const glm::vec3 leptTo = boss->transform().Position();
    EXPECT_GT(Flat(leptTo, bossAt), 2.0f);
    EXPECT_GT(DrawnAt(image, leptTo + glm::vec3(0.0f, 1.8f, 0.0f), 6), 60) << "the boss";
    EXPECT_GT(DrawnAt(image, bossAt + glm::vec3(0.0f, 0.3f, 0.0f), 6), 60) << "the blast";
    for (const glm::vec3& at : allyAt)
        EXPECT_GT(DrawnAt(image, at + glm::vec3(0.0f, 0.6f, 0.0f), 5), 30) << "an ally in its aura";
    const glm::vec3 slashAt = bossAt + toHero * (0.5f + 0.4f * 8.0f) + glm::vec3(0.0f, 1.2f, 0.0f);
    EXPECT_GT(DrawnAt(image, slashAt, 5), 20) << "the slash";
    SDL_FreeSurface(image);
}
