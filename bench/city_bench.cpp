// Cost of the city scene: the build of a full 30 x 50 map, leaving it, one headless frame of the
// built city, and one off-screen render of it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BenchGameWorld.h"
#include "app/GameScenes.h"
#include "city/map/LocalMapLoader.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/StatCalculator.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/time/Clock.h"

namespace {

// A full city: streets every fourth row and column, buildings of every class and size between them.
engine::Json FullCityMap() {
    const char* buildings[] = {"r1_0", "r2_1", "r3_2", "c1_0", "c2_3", "c3_4", "i1_1", "i2_0", "i3_2", "g1_0", "q2_0"};
    engine::Json map = engine::Json::Object();
    int next = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 50; ++x) {
            engine::Json record = map[std::to_string(y)][std::to_string(x)];
            const bool street = y % 4 == 0 || x % 4 == 0;
            record["tileType"] = street ? "w0000" : buildings[next++ % 11];
            record["peace"] = 0;
            record["exp"] = 0;
        }
    return map;
}

// The game's managers over a temporary save directory, a new game in them, the full map handed over.
struct CityWorld : BenchGameWorld {
    CityWorld() : BenchGameWorld("mayorhero-city-bench") { GameManager::Instance()->mapDataJSON.Rebind(FullCityMap()); }
};

// Building the full city scene from an empty one: the scene's objects and the loader's start (the
// map build with influence and counts).
void BM_CityMapBuild(benchmark::State& state) {
    CityWorld city;
    for (auto _ : state) {
        city.world->LoadSceneNow("LocalMap");
        city.world->RunFrames(1);
        state.PauseTiming();
        city.world->LoadSceneNow("Empty");
        city.world->RunFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CityMapBuild)->Unit(benchmark::kMillisecond);

// Leaving the full city: every object of the scene torn down with its callbacks, routines and
// registrations.
void BM_CityTeardown(benchmark::State& state) {
    CityWorld city;
    for (auto _ : state) {
        state.PauseTiming();
        city.world->LoadSceneNow("LocalMap");
        city.world->RunFrames(2);
        state.ResumeTiming();
        city.world->LoadSceneNow("Empty");
    }
}
BENCHMARK(BM_CityTeardown)->Unit(benchmark::kMillisecond);

void BM_CityHeadlessFrame(benchmark::State& state) {
    CityWorld city;
    city.world->LoadSceneNow("LocalMap");
    city.world->RunSeconds(0.5f);
    for (auto _ : state) city.world->Step(1.0f / 60.0f);
}
BENCHMARK(BM_CityHeadlessFrame)->Unit(benchmark::kMillisecond);

void BM_CityOffscreenRender(benchmark::State& state) {
    engine::Screen::width = 1600;
    engine::Screen::height = 720;
    CityWorld city;
    std::string error;
    auto backend = engine::SdlOffscreenBackend::Create(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* renderer = city.world->AddSubsystem<engine::Renderer>(std::move(backend));
    city.world->LoadSceneNow("LocalMap");
    city.world->RunSeconds(0.5f);
    for (auto _ : state) benchmark::DoNotOptimize(renderer->RenderFrame().TriangleCount());
    state.counters["faces"] = renderer->LastStats().faces;
    if (const char* shot = std::getenv("MAYORHERO_BENCH_SHOT")) renderer->Screenshot(shot);
}
BENCHMARK(BM_CityOffscreenRender)->Unit(benchmark::kMillisecond);

// The 3D pass and the draw list of the same city alone, without drawing pixels.
void BM_CityDrawList(benchmark::State& state) {
    engine::Screen::width = 1600;
    engine::Screen::height = 720;
    CityWorld city;
    auto* renderer = city.world->AddSubsystem<engine::Renderer>(std::make_unique<engine::NullRenderBackend>());
    city.world->LoadSceneNow("LocalMap");
    city.world->RunSeconds(0.5f);
    for (auto _ : state) benchmark::DoNotOptimize(renderer->RenderFrame().TriangleCount());
    state.counters["faces"] = renderer->LastStats().faces;
}
BENCHMARK(BM_CityDrawList)->Unit(benchmark::kMillisecond);

}  // namespace
