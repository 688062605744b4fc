// The story around the first story boss, played as a player plays it: the full villain gauge sends
// the hero to the boss, "boss1_battle" is tapped through, the battle is fought, "boss1_afterBattle"
// is tapped through, and the player is back in the city with the boss beaten; and the side story
// asked for in the city.
#include <gtest/gtest.h>

#include <string>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/enemies/BossAction.h"
#include "combat/state/MainBattleManager.h"
#include "core/services/AnalyticsManager.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "items/HeroStats.h"
#include "story/DialogueScene.h"
#include "support/BattleBot.h"
#include "support/BattleFlowWorld.h"
#include "support/DialogueScenes.h"

using namespace battleflow;

namespace {

BossAction* TheBoss() {
    engine::GameObject* group = Find("MainBattleScript/EnemyGroup");
    for (size_t i = 0; group && i < group->ChildCount(); ++i)
        if (auto* boss = group->Child(i)->GetComponent<BossAction>(); boss && boss->unitData.type == "boss") return boss;
    return nullptr;
}

bool InScene(const char* scene) { return engine::World::Get().ActiveSceneName() == scene; }

class StoryScenes : public BattleFlow {
protected:
    // The dialogue scene once its script has begun: its name.
    std::string ScriptStarted() {
        EXPECT_TRUE(world->RunUntil([] { return InScene("DialogueScene"); }, 20.0f));
        EXPECT_TRUE(world->RunUntil([] { return dialogue::Reader() && !dialogue::Reader()->fileName.empty(); }, 10.0f));
        return dialogue::Reader() ? dialogue::Reader()->fileName : "";
    }
};

TEST_F(StoryScenes, TheFirstBossStoryPlaysBeforeAndAfterItsBattle) {
    RegisterStoryScenes();
    GameManager* gm = StartGame("");
    engine::Json record = gm->dataJSON["ID"];
    record["CLEAR_BOSS"] = 0;
    record["CITY_LEVEL"] = 0;
    record["VILLAIN_GAUGE"] = 100.0f;
    record["STORY_EVENT"] = 0;  // not seen yet: the story plays without asking
    const engine::Json doc = SaveDataController::BuildSaveDocument().Clone();
    NewRun();
    RegisterCityScenes();
    RegisterStoryScenes();
    StartGame(doc.Dump());
    LoadingPageScript::Create();
    EnterCity();
    std::string error;
    ASSERT_TRUE(engine::TapUI("UICanvas/sideUI/TouchBtnBattleLocation", &error)) << error;
    world->RunFrames(3);
    ASSERT_TRUE(MainBattleManager::Instance()->isStoryBattle);
    ASSERT_TRUE(world->RunUntil([] { return LocalMapUIViewController::Instance()->missionBoxObj->ActiveSelf(); }, 5.0f));
    ASSERT_TRUE(engine::TapUI("UICanvas/missionBoxObj/TouchBtnBattleStart", &error)) << error;

    // Before the battle: the villain's scene, read to its end by taps.
    ASSERT_EQ(ScriptStarted(), "boss1_battle");
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["STORY_EVENT"].AsInt(), 1);
    EXPECT_EQ(dialogue::Reader()->enemyScg->sprite, "Image/Character/doctorBoss");
    ASSERT_TRUE(dialogue::TapThrough(*world)) << "the scene never reached its end";
    EXPECT_TRUE(world->RunUntil([] { return InScene("MainBattle"); }, 20.0f)) << engine::World::Get().ActiveSceneName();

    // The battle, won by a strong hero.
    if (!AnalyticsManager::Instance()) AnalyticsManager::Create();
    EnterBattle();
    ASSERT_TRUE(world->RunUntil([] { return TheBoss() != nullptr; }, 10.0f));
    HeroStats::Instance()->finalStat.Set("attack", 400.0f);
    HeroStats::Instance()->finalStat.Set("health", 20000.0f);
    hero->unitData.health = hero->unitData.health100 = 20000.0f;
    BattleBot bot;
    bot.dodgeWarnings = true;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            bot.Step();
            return flow->BattleOver();
        },
        300.0f));
    bot.Release();
    ASSERT_GT(hero->unitData.health, 0.0f);

    // After the battle: the villain's last words, then the city.
    ASSERT_EQ(ScriptStarted(), "boss1_afterBattle");
    ASSERT_TRUE(dialogue::TapThrough(*world));
    ASSERT_TRUE(BackInCity(30.0f)) << engine::World::Get().ActiveSceneName();
    EXPECT_EQ(GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"].AsInt(), 1);
    EXPECT_NE(AnalyticsLines().find("boss_1_clear"), std::string::npos);
}

// The side story from the city: asked for, "boss1_ilsang" read by taps, back in the city with its reward.
TEST_F(StoryScenes, TheSideStoryPlaysFromTheCityAndLeadsBackToIt) {
    RegisterStoryScenes();
    LoadingPageScript::Create();
    EnterCity();
    const int crystals = GameManager::Instance()->nowCrystal;
    LocalMapUIViewController::Instance()->TouchSubStory();
    ASSERT_NE(PopUpController::Instance()->Top(), nullptr);
    PopUpController::Instance()->SelectYes();
    ASSERT_EQ(ScriptStarted(), "boss1_ilsang");
    ASSERT_TRUE(dialogue::TapThrough(*world));
    ASSERT_TRUE(BackInCity(30.0f)) << engine::World::Get().ActiveSceneName();
    // The city's late step hands out the side story's reward.
    EXPECT_TRUE(world->RunUntil([] { return !GameManager::Instance()->isIlsangStory; }, 10.0f));
    EXPECT_EQ(GameManager::Instance()->nowCrystal, crystals + 30);
}

}  // namespace
