// Speed of the city totals on a full 30 x 50 map of buildings: fixed needs per tile plus satisfaction and peace.
#include <benchmark/benchmark.h>

#include <string>

#include "city/economy/CityEconomy.h"
#include "core/state/GameManager.h"
#include "items/HeroStats.h"

namespace {

constexpr int kRows = 30;
constexpr int kColumns = 50;

// A full map of buildings of every class and size, with varied peace.
engine::Json FullMapOfBuildings() {
    static const char* const keys[] = {"r1_0", "r2_1", "r3_2", "c1_3", "c2_4", "c3_0",
                                       "i1_1", "i2_2", "i3_3", "p1_0", "q2_0", "g1_0"};
    engine::Json map = engine::Json::Object();
    for (int y = 0; y < kRows; ++y) {
        engine::Json row = map[std::to_string(y)];
        for (int x = 0; x < kColumns; ++x) {
            engine::Json record = row[std::to_string(x)];
            record["tileType"] = keys[(y * kColumns + x) % 12];
            record["peace"] = (x * 7 + y * 3) % 101 - 50;
        }
    }
    return map;
}

void BM_CityTotalsOnAFullMap(benchmark::State& state) {
    GameManager game;
    HeroStats hero{game};
    CityEconomy economy{game, hero};
    game.mapDataJSON = FullMapOfBuildings();
    std::string keys[kRows][kColumns];
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            keys[y][x] = game.mapDataJSON[std::to_string(y)][std::to_string(x)]["tileType"].AsString();
        }
    }
    for (auto _ : state) {
        economy.ResetCityVariable();
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) economy.CalculateSupplyDemand(keys[y][x], 1, false);
        }
        economy.CalcAllTileSatisAndPeace();
        benchmark::DoNotOptimize(economy.peaceSupply);
        benchmark::DoNotOptimize(economy.electricDemand);
    }
}
BENCHMARK(BM_CityTotalsOnAFullMap)->Unit(benchmark::kMicrosecond);

}  // namespace
