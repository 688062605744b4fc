// A city left to run for ten minutes (constructions, hourly growth and peace, villain invasions and
// collapses, the news) ends the same way each time it is run from the same save, clock and seed.
#include "support/CityMapFixture.h"

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "core/state/NewsQueue.h"

namespace {

class CityRunTwice : public CityMapTest {
protected:
    struct Outcome {
        std::string save;
        std::vector<std::string> news;
        int population = 0;
    };

    // A fresh run from the same start: the save directory emptied, the clock at its epoch, the seed.
    Outcome RunTheCity() {
        NewRun(true);
        RegisterCityScenes();
        UseFakeClock(kTestEpoch);
        engine::Random::SeedAll(kTestSeed);
        StartGame("");
        engine::GameObject::Create("CityBuildOwnersHost")->AddComponent<CityBuildOwnersHost>();
        // Two streets of houses, shops and workshops, some at low peace so that villains come.
        std::vector<PlacedTile> placed;
        for (int x = 18; x <= 32; ++x) {
            placed.push_back({x, 13, "w0101"});
            placed.push_back({x, 17, "w0101"});
        }
        const char* keys[] = {"r1_0", "c1_0", "i1_0", "r1_1"};
        for (int x = 18; x <= 32; x += 2) {
            placed.push_back({x, 12, keys[x % 4]});
            placed.push_back({x, 16, keys[(x + 1) % 4]});
        }
        engine::Json map = MakeMap(30, 50, placed);
        for (int x = 18; x <= 32; x += 4) map["16"][std::to_string(x)]["peace"] = -45;
        EnterCity(&map, 1);
        CityEconomy::Instance()->buildPower = 200;
        for (int x = 19; x <= 31; x += 4) BuildQueue::StartConstruction("r1_0", 120, 0, 10, Tile(x, 12), false);
        world->RunSeconds(600.0f, 0.25f);
        SaveDataController::Instance()->ServerSave(true);
        Outcome outcome;
        outcome.save = LocalCopy();
        outcome.news = NewsQueue::Instance()->totalMessageList;
        for (const std::string& line : NewsQueue::Instance()->messageList) outcome.news.push_back(line);
        outcome.population = CityEconomy::Instance()->currentCityPopulation;
        return outcome;
    }
};

}  // namespace

TEST_F(CityRunTwice, TheSameStartEndsTheSameWay) {
    const Outcome first = RunTheCity();
    const Outcome second = RunTheCity();
    ASSERT_FALSE(first.save.empty());
    EXPECT_EQ(first.save, second.save);
    EXPECT_EQ(first.news, second.news);
    EXPECT_EQ(first.population, second.population);
    // The run had something to show: the houses finished and the villains came.
    bool finished = false, invaded = false;
    for (const std::string& line : first.news) {
        finished = finished || line.find("건설이 완료되었습니다.") != std::string::npos;
        invaded = invaded || line.find("빌런이 도시를 습격했습니다.") != std::string::npos;
    }
    EXPECT_TRUE(finished);
    EXPECT_TRUE(invaded);
}
