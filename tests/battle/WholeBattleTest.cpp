// Whole battles played from the city with only the player's input: the bot wins one (through the
// result page, whose rewards the city offers), a hero that stands still loses one, and one is given
// up by the pause button; each is read back in the city and in the next save.
#include <optional>

#include "city/economy/CityEconomy.h"
#include "city/ui/AskInvestment.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/EffectManager.h"
#include "combat/units/HPRecover.h"
#include "core/shell/PopUpController.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UITap.h"
#include "items/HeroStats.h"
#include "support/BattleBot.h"
#include "support/BattleFlowWorld.h"

using namespace battleflow;

namespace {

// The saved peace of every building of a saved map, summed.
int PeaceOnMap(const engine::Json& map) {
    int sum = 0;
    for (const auto& [row, cells] : map.Items())
        for (const auto& [column, record] : cells.Items())
            if (record["peace"].IsNumber()) sum += record["peace"].AsInt();
    return sum;
}

// Every error line logged so far, one a line.
std::string ErrorLines() {
    std::string lines;
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.level == engine::LogLevel::Error) lines += line.text + "\n";
    return lines;
}

void TapObject(engine::GameObject* object) {
    std::string error;
    std::optional<glm::vec2> point = engine::UITapPoint(object, &error);
    ASSERT_TRUE(point.has_value()) << error;
    engine::TapScreen(*point);
}

}  // namespace

class WholeBattle : public BattleFlow {
protected:
    int peaceBefore = 0;

    void EnterBattleRecordingThePeace() {
        EnterBattle([this] { peaceBefore = PeaceOnMap(GameManager::Instance()->mapDataJSON); });
    }

    // Back in the city and past the loading page, which still covers it for a while.
    bool SettledInCity(float seconds) {
        if (!BackInCity(seconds)) return false;
        const bool open = world->RunUntil([] { return !LoadingPageScript::Instance()->nowLoading; }, 10.0f);
        world->RunSeconds(1.5f);  // the page fades
        return open;
    }

    engine::GameObject* LootPage() {
        engine::GameObject* page = engine::World::Get().Find("UICanvas/AskInvestment/BoxInvestment", true);
        return page && page->ActiveInHierarchy() ? page : nullptr;
    }
};

TEST_F(WholeBattle, TheBotWinsAnOrdinaryBattleFromTheCity) {
    engine::Log::Clear();
    EnterBattleRecordingThePeace();
    const int cashBefore = GameManager::Instance()->nowGold;
    BattleBot bot;
    float ratio = 0.0f;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            bot.Step();
            if (hero->unitData.health100 > 0.0f) ratio = hero->unitData.health / hero->unitData.health100;
            return flow->BattleOver();
        },
        240.0f))
        << "the bot is still fighting";
    bot.Release();
    ASSERT_GT(hero->unitData.health, 0.0f) << "the bot lost";
    EXPECT_EQ(ErrorLines(), "") << "nothing the battle asked for may be missing";
    // The victory passes through the result page: its rewards are the rank's share of the block's
    // building rewards and the drops that flew to the hero.
    ASSERT_TRUE(PassResultPage());
    const int rewardCash = flow->rewardCash;
    const int rewardMaterial = flow->rewardMaterial;
    ASSERT_TRUE(SettledInCity(30.0f));

    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(Penalty(), "");
    EXPECT_FLOAT_EQ(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), ratio);
    EXPECT_GT(PeaceOnMap(gm->mapDataJSON), peaceBefore) << "the block around the road is calmer";
    // The city offers the rewards, and taking them pays once.
    const int loot = gm->getCash;
    EXPECT_EQ(loot, rewardCash);
    EXPECT_EQ(gm->getMaterial, rewardMaterial);
    EXPECT_GE(loot, gm->collectCash);
    ASSERT_GT(loot + gm->getMaterial + gm->getCrystal, 0);
    ASSERT_NE(LootPage(), nullptr) << "no loot offer";
    ASSERT_TRUE(engine::TapUI("UICanvas/AskInvestment/BoxInvestment/SaveMoney"));
    world->RunFrames(3);
    EXPECT_EQ(LootPage(), nullptr);
    EXPECT_EQ(gm->nowGold, cashBefore + loot);

    const engine::Json saved = NextSave();
    EXPECT_FLOAT_EQ(saved["CharacterData"]["ID"]["HPRATIO"].AsFloat(), ratio);
    EXPECT_EQ(saved["CharacterData"]["ID"]["CASH"].AsInt(), cashBefore + loot);
    EXPECT_LE(saved["CharacterData"]["ID"]["SAFETY"].AsInt(), CityEconomy::Instance()->safetyDemand)
        << "the battle's safety never passes the city's demand";
    EXPECT_GT(PeaceOnMap(saved["MapData"]), peaceBefore);
    EXPECT_EQ(EventManager::Instance().ListenerCount("mission_f"), 0u);
}

// The bot casts its skill whenever the button lights up and still wins: the casts happen through the
// real HUD and scenes, and none of them outlives the battle.
TEST_F(WholeBattle, TheBotWinsWithItsSkill) {
    EnterBattleRecordingThePeace();
    const HeroStats* stats = HeroStats::Instance();
    const float attackSpeed = stats->finalStat.Get("attackSpeed");
    const float dashRange = stats->finalStat.Get("dashRange");
    const float defense = stats->finalStat.Get("defense");
    // Half a level to start with (what an SP item gives): the first battle is short, its hits alone
    // fill less than one level.
    hero->totalchargingTime = 0.5f;
    hero->SetChargingTimeToChargingLevel();
    BattleBot bot;
    bot.useSkill = true;
    int casts = 0;
    bool casting = false;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            bot.Step();
            const bool now = hero->characterState && hero->characterState->Name() == "CharacterSkill";
            if (now && !casting) ++casts;
            casting = now;
            return flow->BattleOver();
        },
        240.0f))
        << "the bot is still fighting";
    bot.Release();
    ASSERT_GT(hero->unitData.health, 0.0f) << "the bot lost";
    EXPECT_GT(bot.skillPresses, 0);
    EXPECT_GT(casts, 0) << "no skill was cast";
    world->RunSeconds(1.0f);
    EXPECT_FALSE(CharacterState::characterSkill.Casting(hero));
    EXPECT_FALSE(hero->nowSkillCameraAction);
    EXPECT_FLOAT_EQ(stats->finalStat.Get("attackSpeed"), attackSpeed);
    EXPECT_FLOAT_EQ(stats->finalStat.Get("dashRange"), dashRange);
    EXPECT_FLOAT_EQ(stats->finalStat.Get("defense"), defense);
    ASSERT_TRUE(PassResultPage());
    ASSERT_TRUE(SettledInCity(30.0f));
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(Penalty(), "");
}

TEST_F(WholeBattle, AHeroThatStandsStillLoses) {
    EnterBattleRecordingThePeace();
    ASSERT_TRUE(world->RunUntil([&] { return flow->BattleOver(); }, 240.0f)) << "the hero never fell";
    EXPECT_LE(hero->unitData.health, 0.0f);
    ASSERT_TRUE(SettledInCity(30.0f));

    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(Penalty(), "normal");
    EXPECT_EQ(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f);
    EXPECT_LT(PeaceOnMap(gm->mapDataJSON), peaceBefore) << "the block around the road is shaken";
    EXPECT_EQ(LootPage(), nullptr) << "a lost battle offers no loot";
    const engine::Json saved = NextSave();
    EXPECT_EQ(saved["CharacterData"]["ID"]["HPRATIO"].AsFloat(), 0.0f);
    EXPECT_LT(PeaceOnMap(saved["MapData"]), peaceBefore);
}

// A road in the middle of a crowded block brings more enemies than one wave holds: the next wave
// comes with its bonus effect on the hero, and nothing the battle asks for is missing.
TEST_F(WholeBattle, TheNextWaveComesWithItsBonusEffect) {
    std::vector<PlacedTile> placed{{5, 5, "w0101"}};
    for (int x = 3; x <= 7; ++x)
        for (int y = 3; y <= 7; ++y)
            if (x != 5 || y != 5) placed.push_back({x, y, "r1_0"});
    engine::Json map = MakeMap(11, 11, placed);
    for (const PlacedTile& tile : placed)
        if (tile.key[0] == 'r') map[std::to_string(tile.y)][std::to_string(tile.x)]["peace"] = 30;
    LoadingPageScript::Create();
    EnterCity(&map);
    ASSERT_TRUE(StartBattleFromCity(*world));
    engine::Log::Clear();
    EnterBattle();
    ASSERT_GT(flow->totalWaveCount, 1);
    BattleBot bot;
    ASSERT_TRUE(world->RunUntil(
        [&] {
            bot.Step();
            return flow->currentWaveCount > 1 || flow->BattleOver();
        },
        90.0f));
    bot.Release();
    ASSERT_EQ(flow->currentWaveCount, 2) << "the battle ended in its first wave";
    world->RunFrames(2);
    const EffectManager::Pool* bonus = EffectManager::Instance()->CharacterPool("waveBonusEffect");
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->IdleCopies(), kCharacterEffectCopies - 1) << "one copy shows on the hero";
    EXPECT_EQ(ErrorLines(), "");
}

// A hero that fell and is healed by an item in the city fights again at once: the battle button
// shows the roads that call for a battle, as it did before the loss.
TEST_F(WholeBattle, AHeroHealedByAnItemAfterALossFindsTheGlowingRoads) {
    EnterBattle();
    ASSERT_TRUE(world->RunUntil([&] { return flow->BattleOver(); }, 240.0f)) << "the hero never fell";
    ASSERT_TRUE(SettledInCity(30.0f));

    ASSERT_TRUE(HealByTheFirstItem());  // a new game's first healing items are the large ones
    EXPECT_FLOAT_EQ(GameManager::Instance()->dataJSON["ID"]["HPRATIO"].AsFloat(), 1.0f);

    std::string error;
    ASSERT_TRUE(engine::TapUI("UICanvas/sideUI/TouchBtnBattleLocation", &error)) << error;
    world->RunFrames(3);
    EXPECT_FALSE(GlowingRoadTiles().empty()) << "no road glows as a battle location";
}

// Yes to the question and then the healing page's close, no item used: the full recovery runs its
// course, and the battle button shows the glowing roads again.
TEST_F(WholeBattle, AHeroWhoClosesTheHealingPageFindsTheGlowingRoadsAfterTheRecovery) {
    EnterBattle();
    ASSERT_TRUE(world->RunUntil([&] { return flow->BattleOver(); }, 240.0f)) << "the hero never fell";
    ASSERT_TRUE(SettledInCity(30.0f));
    PopUpController* popups = PopUpController::Instance();
    ASSERT_TRUE(world->RunUntil([&] { return popups->Top() != nullptr; }, 5.0f));
    TapObject(popups->btnYesObj.Get());
    world->RunFrames(3);
    std::string error;
    ASSERT_TRUE(engine::TapUI("UICanvas/boxRecoveryPage/recoveryPanel/ClosePage", &error)) << error;
    world->RunFrames(3);
    EXPECT_FALSE(GameManager::Instance()->blockCityScroll);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    EXPECT_FALSE(hud->btnBattleStart->ActiveSelf()) << "the injured hero has no battle button";
    ASSERT_TRUE(world->RunUntil([&] { return hud->btnBattleStart->ActiveInHierarchy(); }, kFullRecoverSeconds + 60.0f));
    world->RunSeconds(1.0f);
    ASSERT_TRUE(engine::TapUI("UICanvas/sideUI/TouchBtnBattleLocation", &error)) << error;
    world->RunFrames(3);
    EXPECT_FALSE(GlowingRoadTiles().empty()) << "no road glows as a battle location";
}

TEST_F(WholeBattle, GivingUpByThePauseButtonKeepsTheHpShare) {
    EnterBattleRecordingThePeace();
    BattleBot bot;
    world->RunUntil([&] { bot.Step(); return false; }, 4.0f);
    bot.Release();
    world->RunFrames(2);
    ASSERT_FALSE(flow->BattleOver());
    std::string error;
    ASSERT_TRUE(engine::TapUI("UICamera/UI/UICanvas/BattleUI/btnPause", &error)) << error;
    world->RunFrames(2);
    PopUpController* popup = PopUpController::Instance();
    ASSERT_TRUE(popup->nowPopupShowing);
    const float ratio = hero->unitData.health / hero->unitData.health100;
    TapObject(popup->btnYesObj.Get());
    world->RunFrames(2);
    EXPECT_TRUE(MainBattleManager::Instance()->isEscape);
    ASSERT_TRUE(SettledInCity(10.0f));

    GameManager* gm = GameManager::Instance();
    EXPECT_EQ(Penalty(), "normal");
    EXPECT_FLOAT_EQ(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), ratio);
    EXPECT_LT(PeaceOnMap(gm->mapDataJSON), peaceBefore) << "giving up counts as a loss";
    EXPECT_EQ(LootPage(), nullptr);
    EXPECT_FLOAT_EQ(NextSave()["CharacterData"]["ID"]["HPRATIO"].AsFloat(), ratio);
}
