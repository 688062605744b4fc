// Pictures of a whole battle played by the bot from the city, drawn off screen: the HUD mid-battle,
// a combo, a parry, a skill in slow motion, the victory, its result page and the city it comes back
// to. Each picture is checked for what it must show; with MAYORHERO_BATTLE_SHOTS naming a folder
// they are kept there to be looked at.
#include <cstdlib>
#include <filesystem>

#include "combat/state/MainBattleManager.h"
#include "combat/units/RangeColliderScript.h"
#include "combat/units/SkillProjectile.h"
#include "items/HeroStats.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "support/BattleBot.h"
#include "support/BattleFlowWorld.h"
#include "support/BattleHudScenes.h"
#include "support/OffscreenRender.h"

using namespace battleflow;

class WholeBattleScreenshot : public BattleFlow {
protected:
    engine::Renderer* renderer = nullptr;

    void SetUp() override {
        BattleFlow::SetUp();
        renderer = AttachOffscreenRenderer(*world);
    }

    void Shot(const char* name) {
        renderer->RenderFrame();
        const std::filesystem::path shot = saveDir / name;
        ASSERT_TRUE(renderer->Screenshot(shot.string())) << name;
        if (const char* keep = std::getenv("MAYORHERO_BATTLE_SHOTS"))
            std::filesystem::copy_file(shot, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }

    static bool Shown(const char* path) {
        const engine::GameObject* object = engine::World::Get().Find(path, true);
        return object && object->ActiveInHierarchy();
    }
};

TEST_F(WholeBattleScreenshot, ABattleFromTheCityAndBack) {
    ASSERT_NE(renderer, nullptr);
    LoadingPageScript::Create();
    EnterCity();
    ASSERT_TRUE(StartBattleFromCity(*world));
    ASSERT_TRUE(world->RunUntil(BattleTitleShown, 30.0f)) << "no start title";
    Shot("battle_start.png");
    EnterBattle();
    BattleBot bot;
    world->RunUntil([&] { bot.Step(); return false; }, 1.5f);
    Shot("battle_hud.png");

    // A combo: three hits in a row, counted on the HUD.
    ASSERT_TRUE(world->RunUntil([&] { bot.Step(); return MainBattleManager::Instance()->comboNum >= 3; }, 30.0f));
    ASSERT_TRUE(Shown("UICamera/UI/UICanvas/BattleUI/combo"));
    Shot("battle_combo.png");

    // A parry: the guard raised just as an enemy strikes, the moment slowed down.
    bot.Release();
    EnemyAction* enemy = LivingEnemies().front();
    enemy->transform().SetPosition(hero->transform().Position() + glm::vec3(1.0f, 0.0f, 0.0f));
    int frames = 0;
    const bool parried = world->RunUntil(
        [&] {
            // W pressed again and again, each time held a quarter of a second.
            const int phase = frames++ % 20;
            if (phase == 0) engine::Input::Get().InjectKey(engine::Key::W, true);
            if (phase == 15) engine::Input::Get().InjectKey(engine::Key::W, false);
            return engine::Time::timeScale == kParrySlowTimeScale;
        },
        30.0f);
    engine::Input::Get().InjectKey(engine::Key::W, false);
    ASSERT_TRUE(parried) << "no parry";
    Shot("battle_parry.png");

    ASSERT_TRUE(world->RunUntil([&] { bot.Step(); return flow->BattleOver(); }, 240.0f)) << "the bot is still fighting";
    bot.Release();
    ASSERT_GT(hero->unitData.health, 0.0f) << "the bot lost";
    // The victory title comes once the closing slow motion is over.
    ASSERT_TRUE(world->RunUntil(BattleTitleShown, 15.0f)) << "no victory title";
    EXPECT_FALSE(Shown("UICamera/UI/UICanvas")) << "the title hides the HUD";
    Shot("battle_victory.png");
    // The result page once it has played to its end, with the OK button shown.
    ASSERT_TRUE(world->RunUntil(ResultPageFinished, 40.0f)) << "no result page";
    world->RunSeconds(1.5f);
    EXPECT_TRUE(Shown(battleflow::kResultOkPath));
    Shot("battle_result.png");
    ASSERT_TRUE(PassResultPage());
    ASSERT_TRUE(BackInCity(30.0f));
    world->RunSeconds(1.0f);
    Shot("city_after_battle.png");
}

// A skill in the battle: the explosion ball cast by the bot, the world slowed while the hero winds
// up, then the ball flying and bursting among the enemies.
TEST_F(WholeBattleScreenshot, ASkillInSlowMotion) {
    ASSERT_NE(renderer, nullptr);
    EnterBattle([] {
        HeroStats* stats = HeroStats::Instance();
        stats->equipSkillNormal = "explosionBall";
        stats->equipSkillNormalLevel = 3;
    });
    hero->totalchargingTime = 1.0f;
    hero->SetChargingTimeToChargingLevel();
    BattleBot bot;
    bot.useSkill = true;
    ASSERT_TRUE(world->RunUntil([&] { bot.Step(); return hero->nowSkillCameraAction; }, 60.0f)) << "no skill cast";
    bot.Release();
    world->RunSeconds(0.3f);
    ASSERT_TRUE(hero->nowSkillCameraAction);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, kSkillTimeScale);
    Shot("battle_skill_slow.png");
    engine::GameObject* ball = nullptr;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            engine::GameObject* group = engine::World::Get().Find("EffectManager/usingAttackEffect", true);
            if (group)
                for (const auto& child : group->Children())
                    if (child->name == "explosionBall" && child->ActiveSelf()) ball = child.get();
            return ball != nullptr;
        },
        3.0f))
        << "no ball";
    world->RunSeconds(0.15f);
    Shot("battle_skill_ball.png");
    auto* flight = ball->GetComponent<SkillProjectile>();
    ASSERT_TRUE(world->RunUntil([&] { return flight->HasBurst(); }, 2.0f));
    world->RunSeconds(0.05f);
    Shot("battle_skill_blast.png");
    EXPECT_FALSE(hero->nowSkillCameraAction);

    // Energy steal shows its range on the ground ahead of the hero before it strikes.
    ASSERT_TRUE(world->RunUntil([&] { return !CharacterState::characterSkill.Casting(hero); }, 3.0f));
    HeroStats::Instance()->equipSkillNormal = "energySteal";
    hero->totalchargingTime = 1.0f;
    hero->SetChargingTimeToChargingLevel();
    engine::GameObject* circle = hero->attackRangeCircle.Get();
    ASSERT_TRUE(world->RunUntil([&] { bot.Step(); return circle->ActiveSelf(); }, 30.0f)) << "no energy steal";
    bot.Release();
    world->RunSeconds(0.5f);
    Shot("battle_skill_range.png");
}
