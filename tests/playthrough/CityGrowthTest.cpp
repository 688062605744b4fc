// The playthrough's city: from the tutorials' end the planner grows it round after round through the
// construction page and the map alone; and (left off the normal run) how many rounds and how much
// game time the city takes to meet each level's needs but the boss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "support/HarnessTest.h"
#include "support/Playthrough.h"

namespace {

constexpr uint64_t kSeed = 24;
constexpr float kFrameSeconds = 1.0f / 30.0f;

class CityGrowth : public HarnessTest {
protected:
    playthrough::Player& Start(uint64_t seed, std::ostream* log) {
        engine::HarnessOptions options;
        options.seed = seed;
        options.frameSeconds = kFrameSeconds;
        engine::Harness& h = StartHarness(options);
        RegisterGameScenes();
        player = std::make_unique<playthrough::Player>(h, log);
        return *player;
    }

    // The buildings standing or being built, by class letter.
    static playthrough::CityPlan Survey() {
        playthrough::CityPlan plan;
        LocalMapLoader::Instance()->ForEachTile([&](engine::GameObject* tile) {
            const auto* gts = tile->GetComponent<GeneralTileScript>();
            if (!gts || gts->tileType.empty()) return;
            const char cls = gts->tileType[0];
            if (cls == 'e') return;
            ++plan.byClass[cls == 'W' ? 'w' : cls];
            if (cls != 'w' && cls != 'W') ++plan.buildings;
        });
        return plan;
    }

    std::unique_ptr<playthrough::Player> player;
};

// A few rounds after the tutorials: the planner spends the build power on the city's lacks, so the
// city has more buildings than the tutorials left, its electricity and water cover what stands,
// and the safety and peace buildings the level needs are among them.
TEST_F(CityGrowth, ThePlannerGrowsTheCityFromTheTutorialsEndThroughThePagesAlone) {
    std::ostringstream log;
    playthrough::Player& p = Start(kSeed, &log);
    ASSERT_TRUE(p.PlayTutorials()) << p.where;
    const playthrough::CityPlan before = Survey();
    ASSERT_TRUE(p.PlayUntil([&] { return p.tally.days >= 3; }, 3)) << p.where << "\n" << log.str();
    const playthrough::CityPlan after = Survey();
    EXPECT_GE(p.tally.built, 5) << log.str();
    EXPECT_GT(after.buildings, before.buildings) << log.str();
    // Power and water are built only when what stands falls short; that they cover it is checked below.
    for (const char cls : {'f', 'g', 'q'})
        EXPECT_GT(after.Of(cls), before.Of(cls)) << "no " << cls << " was built\n" << log.str();
    const CityEconomy* economy = CityEconomy::Instance();
    EXPECT_GE(economy->electricSupply, economy->electricDemand) << log.str();
    EXPECT_GE(economy->waterSupply, economy->waterDemand) << log.str();
    // Every construction went through the queue, paid from the material the city had.
    EXPECT_GE(GameManager::Instance()->nowMaterial, 0);
}

// Measures the city's growth: for each level, the round and the game hours at which every need but
// the boss is met. The boss gate is the battles' part; the city's figures are what this reports.
TEST_F(CityGrowth, DISABLED_TheCityMeetsEveryLevelsNeeds) {
    const int rounds = std::getenv("MAYORHERO_CITY_ROUNDS") ? std::atoi(std::getenv("MAYORHERO_CITY_ROUNDS")) : 300;
    playthrough::Player& p = Start(kSeed, &std::cout);
    ASSERT_TRUE(p.PlayTutorials()) << p.where;
    const int64_t started = engine::Clock::Current().EpochSeconds();
    std::map<int, int> metAtRound;
    while (p.tally.days < rounds && !p.tally.ending) {
        if (!p.PlayDay()) break;
        const CityEconomy* economy = CityEconomy::Instance();
        const int level = playthrough::Player::CityLevel();
        const size_t next = static_cast<size_t>(std::clamp(level + 1, 1, 10));
        const bool met = economy->currentCityPopulation >= kNeedPopul[next] &&
                         BuildQueue::Instance()->totalBuilingCount >= kNeedBuildingCount[next] &&
                         NeedRatio(economy->peaceSupply, economy->peaceDemand) >= kLevelRatioNeed &&
                         NeedRatio(economy->safetySupply, economy->safetyDemand) >= kLevelRatioNeed &&
                         NeedRatio(economy->satisfactionFinal, economy->satisfactionAll) >= kLevelRatioNeed;
        if (met && !metAtRound.count(level + 1)) {
            metAtRound[level + 1] = p.tally.days;
            std::cout << fmt::format("level {} needs but the boss met at round {}, {:.1f} game days\n", level + 1,
                                     p.tally.days,
                                     static_cast<double>(engine::Clock::Current().EpochSeconds() - started) / 3600.0);
        }
    }
    std::cout << fmt::format("rounds {}, city level {}, bosses {}, buildings begun {}, where: {}\n", p.tally.days,
                             playthrough::Player::CityLevel(), playthrough::Player::BossesBeaten(), p.tally.built,
                             p.where);
    EXPECT_TRUE(metAtRound.count(1)) << "level 1's needs were never met";
}

}  // namespace
