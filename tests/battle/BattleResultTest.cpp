// A won battle's grade and pay: the rank from the share lost, the rewards by rank with the pickups
// and a challenge's bonus, the population and safety given to the city, and the result page that
// shows it all and leads back to the city.
#include <string>
#include <utility>
#include <vector>

#include "battle/MainBattleController.h"
#include "battle/ShowBattleResult.h"
#include "city/economy/CityEconomy.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/MainManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"
#include "support/BattleFlowWorld.h"

using namespace battleflow;
using RewardList = std::vector<std::pair<std::string, int>>;

TEST(BattleResultFigures, TheRankOfTheShareLost) {
    struct Case { float ratio; const char* rank; };
    for (auto c : std::vector<Case>{{0.0f, "s"},    {0.01f, "s"},    {0.0101f, "a"}, {0.1f, "a"},  {0.1001f, "b"},
                                    {0.25f, "b"},   {0.2501f, "c"},  {0.5f, "c"},    {0.7f, "d"},  {0.7001f, "f"},
                                    {1.0f, "f"},    {1.6f, "f"}})
        EXPECT_EQ(MainBattleController::RankOf(c.ratio), c.rank) << c.ratio;
}

// The share as a whole percentage, halves to even, and the gauge from green to red.
TEST(BattleResultFigures, TheRateTextAndTheGaugeColour) {
    for (auto [ratio, text] : std::vector<std::pair<float, std::string>>{
             {0.0f, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.5f, "50%"}, {1.25f, "125%"}})
        EXPECT_EQ(ShowBattleResult::RateText(ratio), text) << ratio;
    const engine::Color green = ShowBattleResult::GaugeColor(0.0f);
    EXPECT_FLOAT_EQ(green.g, 1.0f);
    EXPECT_LT(green.r, 0.4f);
    EXPECT_FLOAT_EQ(green.b, 0.0f);
    for (float red : {0.7f, 1.0f, 2.0f}) {
        const engine::Color c = ShowBattleResult::GaugeColor(red);
        EXPECT_FLOAT_EQ(c.r, 1.0f) << red;
        EXPECT_NEAR(c.g, 0.0f, 1e-5f) << red;
    }
}

// Four boxes to a row; the fifth starts the next row one step lower.
TEST(BattleResultFigures, RewardBoxesFillRowsOfFour) {
    const float step = ShowBattleResult::kRewardBoxStep * ShowBattleResult::kRewardUnit;
    const glm::vec3 first = ShowBattleResult::RewardBoxPosition(0);
    EXPECT_FLOAT_EQ(first.x, -2.1f * ShowBattleResult::kRewardUnit);
    EXPECT_FLOAT_EQ(first.y, -1.15f * ShowBattleResult::kRewardUnit);
    for (int i = 1; i < 4; ++i) {
        EXPECT_NEAR(ShowBattleResult::RewardBoxPosition(i).x - first.x, step * static_cast<float>(i), 1e-3f);
        EXPECT_FLOAT_EQ(ShowBattleResult::RewardBoxPosition(i).y, first.y);
    }
    EXPECT_FLOAT_EQ(ShowBattleResult::RewardBoxPosition(4).x, first.x);
    EXPECT_NEAR(ShowBattleResult::RewardBoxPosition(4).y, first.y - step, 1e-3f);
}

class BattleResult : public BattleFlow {
protected:
    MainBattleManager* battle = nullptr;
    GameManager* gm = nullptr;
    CityEconomy* city = nullptr;

    void EnterTheBattle() {
        EnterBattle();
        battle = MainBattleManager::Instance();
        gm = GameManager::Instance();
        city = CityEconomy::Instance();
        ASSERT_NE(city, nullptr);
    }

    void Pickups(int cash, int material, int crystal) {
        gm->collectCash = cash;
        gm->collectMaterial = material;
        gm->collectCrystal = crystal;
    }
};

// A share of nothing at stake is 0: the rank, the gauge and the rate text always get a number.
TEST_F(BattleResult, ASideWithNothingAtStakeLosesNoShare) {
    EnterTheBattle();
    struct Case { int people, lostPeople, money, lostMoney; float ratio; };
    for (auto c : std::vector<Case>{{0, 0, 0, 0, 0.0f},
                                    {0, 5, 0, 700, 0.0f},
                                    {0, 3, 1000, 500, 0.25f},
                                    {80, 20, 0, 0, 0.125f},
                                    {10, 30, 100, 100, 2.0f}}) {
        flow->totalPeople = c.people;
        flow->totalMoney = c.money;
        battle->damagedPeople = c.lostPeople;
        battle->damagedMoney = c.lostMoney;
        flow->CalculateResultRatio();
        EXPECT_FLOAT_EQ(flow->ratioResult, c.ratio) << c.people << " " << c.money;
        EXPECT_FLOAT_EQ(battle->ratioRank, c.ratio);
    }
}

// The buildings' cash and material paid by rank (rounded halves to even), the pickups whatever the
// rank, all parked for the city in place of what was there; a box for each reward that is not 0.
TEST_F(BattleResult, TheRewardsOfEachRank) {
    EnterTheBattle();
    struct Case { const char* rank; int cashByBuilding, matByBuilding, cash, material; };
    for (auto c : std::vector<Case>{{"s", 7, 10, 10 + 3, 15 + 2},
                                    {"a", 7, 10, 8 + 3, 10 + 2},
                                    {"a", 8, 10, 10 + 3, 10 + 2},
                                    {"b", 7, 10, 7 + 3, 0 + 2},
                                    {"c", 7, 10, 6 + 3, 0 + 2},
                                    {"d", 5, 10, 4 + 3, 0 + 2},
                                    {"f", 5, 10, 2 + 3, 0 + 2},
                                    {"f", 7, 10, 4 + 3, 0 + 2},
                                    {"f", 3, 10, 2 + 3, 0 + 2}}) {
        SCOPED_TRACE(std::string(c.rank) + " " + std::to_string(c.cashByBuilding));
        flow->rewardCashByBuilding = c.cashByBuilding;
        flow->rewardMatByBuilding = c.matByBuilding;
        flow->rewardPopulByBuilding = 0;
        Pickups(3, 2, 1);
        gm->getCash = gm->getMaterial = gm->getCrystal = 999;
        flow->CalcReward(c.rank);
        EXPECT_EQ(flow->rewardCash, c.cash);
        EXPECT_EQ(flow->rewardMaterial, c.material);
        EXPECT_EQ(flow->rewardCrystal, 1);
        EXPECT_EQ(gm->getCash, c.cash);
        EXPECT_EQ(gm->getMaterial, c.material);
        EXPECT_EQ(gm->getCrystal, 1);
        EXPECT_EQ(flow->rewardDic, (RewardList{{"cash", c.cash}, {"material", c.material}, {"crystal", 1}}));
    }
    // The boxes keep their order, and a reward of 0 has none.
    flow->rewardPopulByBuilding = 12;
    flow->rewardCashByBuilding = 0;
    Pickups(0, 0, 4);
    flow->CalcReward("s");
    EXPECT_EQ(flow->rewardDic, (RewardList{{"population", 12}, {"material", 15}, {"crystal", 4}}));
    flow->rewardPopulByBuilding = 0;
    flow->rewardMatByBuilding = 0;
    Pickups(0, 0, 0);
    flow->CalcReward("s");
    EXPECT_TRUE(flow->rewardDic.empty());
}

// A won challenge adds its bonus of cash or crystals; any other kind, or a count below 0, adds nothing.
TEST_F(BattleResult, AChallengeAddsItsBonus) {
    EnterTheBattle();
    flow->rewardCashByBuilding = 10;
    flow->rewardMatByBuilding = 0;
    battle->isChallengeBattle = true;
    struct Case { const char* type; int count, cash, crystal; };
    for (auto c : std::vector<Case>{{"cash", 300, 310, 2}, {"crystal", 5, 10, 7}, {"ticket", 5, 10, 2}, {"cash", -40, 10, 2}}) {
        battle->challengeRewardType = c.type;
        battle->challengeRewardCount = c.count;
        Pickups(0, 0, 2);
        flow->CalcReward("b");
        EXPECT_EQ(flow->rewardCash, c.cash) << c.type << " " << c.count;
        EXPECT_EQ(flow->rewardCrystal, c.crystal) << c.type << " " << c.count;
    }
    battle->isChallengeBattle = false;
    battle->challengeRewardType = "cash";
    battle->challengeRewardCount = 300;
    Pickups(0, 0, 0);
    flow->CalcReward("b");
    EXPECT_EQ(flow->rewardCash, 10) << "no bonus outside a challenge";
}

// The battle's safety raises the city's at once, never above its demand; the population reward
// keeps the city between 1 and its room. Both reach the player record.
TEST_F(BattleResult, SafetyAndPopulationStayWithinTheCitysBounds) {
    EnterTheBattle();
    struct SafetyCase { int supply, demand, reward, after; };
    for (auto c : std::vector<SafetyCase>{{50, 60, 5, 55}, {50, 60, 20, 60}, {60, 60, 0, 60}, {10, 0, 4, 0}}) {
        city->safetySupply = c.supply;
        city->safetyDemand = c.demand;
        battle->rewardSafety = c.reward;
        flow->rewardPopulByBuilding = 0;
        flow->CalcReward("b");
        EXPECT_EQ(city->safetySupply, c.after) << c.supply << " + " << c.reward << " of " << c.demand;
        EXPECT_EQ(gm->dataJSON["ID"]["SAFETY"].AsInt(), c.after);
    }
    battle->rewardSafety = 0;
    struct PeopleCase { int current, room, reward, after; };
    for (auto c : std::vector<PeopleCase>{{100, 120, 10, 110}, {100, 120, 50, 120}, {0, 120, 0, 1}, {5, 0, 30, 1}}) {
        city->currentCityPopulation = c.current;
        city->cityPopulation = c.room;
        flow->rewardPopulByBuilding = c.reward;
        flow->CalcReward("b");
        EXPECT_EQ(city->currentCityPopulation, c.after) << c.current << " + " << c.reward << " of " << c.room;
        EXPECT_EQ(gm->dataJSON["ID"]["TOTAL_POPULATION"].AsInt(), c.after);
    }
}

// The page of a won battle: the numbers at stake and lost, "12%" and rank "b" for a share of 0.125,
// one box per reward in order; the rewards paid once, its OK leads to the city, where they are offered.
TEST_F(BattleResult, TheResultPageShowsTheBattleAndLeadsBackToTheCity) {
    EnterTheBattle();
    hero->hitboxCollider->SetActive(false);
    flow->rewardCashByBuilding = 40;
    flow->rewardMatByBuilding = 30;
    flow->rewardPopulByBuilding = 6;
    city->currentCityPopulation = 100;
    city->cityPopulation = 200;
    KillAll();
    // The stakes as the map build left them; the losses set as the fight would have.
    flow->totalPeople = 1600;
    flow->totalMoney = 250000;
    battle->damagedPeople = 400;
    battle->damagedMoney = 0;
    ASSERT_TRUE(world->RunUntil([&] { return flow->BattleOver(); }, 5.0f));
    EXPECT_FLOAT_EQ(flow->ratioResult, 0.125f);
    ASSERT_TRUE(world->RunUntil([] { return ResultPage() != nullptr; }, 20.0f)) << "no result page after the title";
    world->RunFrames(2);  // the page starts on its first frame
    ShowBattleResult* page = ResultPage();
    EXPECT_EQ(page->textTotalPeople->GetText(), "1,600");
    EXPECT_EQ(page->textDmgPeople->GetText(), "400");
    EXPECT_EQ(page->textTotalMoney->GetText(), "250,000");
    EXPECT_EQ(page->textDmgMoney->GetText(), "0");
    EXPECT_EQ(page->textDmgRate->GetText(), "12%");
    // The OK button takes no tap before it shows.
    std::string error;
    world->RunSeconds(2.0f);
    engine::TapUI(kResultOkPath, &error);
    world->RunFrames(3);
    EXPECT_EQ(engine::World::Get().ActiveSceneName(), "MainBattle");

    ASSERT_TRUE(world->RunUntil([&] { return page->Finished(); }, 30.0f));
    const int collected = GameManager::Instance()->collectCash;
    EXPECT_EQ(flow->rewardCash, 40 + collected);
    EXPECT_EQ(flow->rewardMaterial, GameManager::Instance()->collectMaterial);
    EXPECT_EQ(city->currentCityPopulation, 106);
    std::vector<std::string> boxes;
    for (const auto& child : page->rewardGroup->Children()) {
        boxes.push_back(child->Child(1)->GetComponent<engine::Text>()->GetText());
        EXPECT_FALSE(child->Child(0)->GetComponent<engine::Image>()->sprite.empty());
    }
    std::vector<std::string> expected;
    for (const auto& [key, count] : flow->rewardDic) expected.push_back(MainManager::NumberFormat(count));
    EXPECT_EQ(boxes, expected);
    ASSERT_GE(flow->rewardDic.size(), 2u);
    EXPECT_EQ(flow->rewardDic[0], (std::pair<std::string, int>{"population", 6}));
    EXPECT_EQ(flow->rewardDic[1].first, "cash");
    EXPECT_EQ(page->rankObj->Child(0)->GetComponent<engine::Text>()->GetText(), "B");

    // Paid once: the page's start gave the population, nothing gives it again.
    flow->GetReward();
    EXPECT_EQ(city->currentCityPopulation, 106);
    const int loot = flow->rewardCash;
    ASSERT_TRUE(PassResultPage());
    world->RunFrames(2);
    ASSERT_EQ(engine::World::Get().ActiveSceneName(), "MainBattle") << "the loading page covers the way";
    EXPECT_FALSE(flow->btnReturnLocal->interactable) << "a second tap goes nowhere";
    ASSERT_TRUE(BackInCity(30.0f));
    EXPECT_EQ(GameManager::Instance()->getCash, loot);
    EXPECT_EQ(EventManager::Instance().ListenerCount("mission_f"), 0u);
}
