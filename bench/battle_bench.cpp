// Cost of the battle scene: one fixed step of a battle with 100 walking enemies (their colliders,
// gauges, animation and minimap dots), one with 100 enemies of every kind attacking with their shots
// in flight, one with the first five story bosses fighting at once, the build of the battle scene
// over a city block, and one off-screen render of the battle with its enemies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGameWorld.h"
#include "support/BattleBlock.h"
#include "app/GameScenes.h"
#include "battle/MainBattleController.h"
#include "combat/enemies/EnemyTemplates.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/EffectManager.h"
#include "combat/units/UserAction.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

// The enemy kinds of the benchmark's wave, taken in turn.
const char* const kKinds[] = {"experimental", "drone", "tankerNormal", "turret", "advancedExperimental"};
constexpr int kEnemies = 100;

struct BattleWorld : BenchGameWorld {
    BattleWorld() : BenchGameWorld("mayorhero-battle-bench") {
        SetBattleBlock(*MainBattleManager::Instance(), kSampleBattleBlock);
        GameEventManager* events = GameEventManager::Instance();
        events->ClearEnemies();
        std::vector<std::string>& wave = events->waveEnemyDic[1];
        for (int i = 0; i < kEnemies; ++i) wave.push_back(kKinds[i % 5]);
        events->waveCount = 1;
    }

    // The wave: `count` enemies of the given kinds, taken in turn.
    void SetWave(const std::vector<std::string>& kinds, int count = kEnemies) {
        std::vector<std::string>& wave = GameEventManager::Instance()->waveEnemyDic[1];
        wave.clear();
        for (int i = 0; i < count; ++i) wave.push_back(kinds[static_cast<size_t>(i) % kinds.size()]);
    }

    // The battle scene with a wave of all fifteen kinds that has reached the hero and fights.
    void EnterFightingBattle() {
        std::vector<std::string> kinds;
        for (const EnemyTemplateInfo& info : OrdinaryEnemies()) kinds.push_back(info.key);
        SetWave(kinds);
        EnterWalkingBattle();
        world->RunSeconds(8.0f);
    }

    // The battle scene with its first wave hunting the hero.
    void EnterWalkingBattle() {
        world->LoadSceneNow("MainBattle");
        world->RunSeconds(1.0f);
        // No game was started, so the hero has no stats of its own: give it the health of a new hero.
        engine::GameObject* hero = engine::World::Get().Find("MainBattleScript/userGroup/userUnit", true);
        if (auto* user = hero ? hero->GetComponent<UserAction>() : nullptr) {
            user->unitData.health = user->unitData.health100 = 1000.0f;
            // The hero stands and cannot be hit, so the fight goes on for as long as the benchmark runs.
            if (engine::GameObject* box = user->hitboxCollider.Get()) box->SetActive(false);
        }
        world->RunSeconds(13.0f);
    }
};

// One fixed step (0.02 s) of the battle with 100 enemies walking toward the hero.
void BM_BattleFixedStep(benchmark::State& state) {
    BattleWorld battle;
    battle.EnterWalkingBattle();
    for (auto _ : state) battle.world->Step(engine::Time::fixedDeltaTime);
    state.counters["enemies"] = static_cast<double>(MainBattleManager::Instance()->netTotalEnemy);
}
BENCHMARK(BM_BattleFixedStep)->Unit(benchmark::kMillisecond);

// One fixed step of the battle with 100 enemies of all fifteen kinds at the hero, swinging, shooting,
// burning and throwing, their shots in flight and the block's buildings taking the hits.
void BM_BattleAttackStep(benchmark::State& state) {
    BattleWorld battle;
    battle.EnterFightingBattle();
    for (auto _ : state) battle.world->Step(engine::Time::fixedDeltaTime);
    const EffectManager* effects = EffectManager::Instance();
    const engine::GameObject* inFlight = effects ? effects->usingAttackEffect.Get() : nullptr;
    state.counters["enemies"] = static_cast<double>(MainBattleManager::Instance()->netTotalEnemy);
    state.counters["shots"] = inFlight ? static_cast<double>(inFlight->ChildCount()) : 0.0;
}
BENCHMARK(BM_BattleAttackStep)->Unit(benchmark::kMillisecond);

// One fixed step of the battle with five story bosses at the hero at once (argument 0: the first five,
// 1: the last five): their warnings on the ground, their shots in flight, the double's clones and the
// summoner's drones beside them. `shots` is the most shots in flight at once over the steps measured.
void BM_BossFightStep(benchmark::State& state) {
    static const std::vector<std::string> kBosses[] = {
        {"doctorBoss", "electricBoss", "shadowRunner", "whiteCrystal", "hero"},
        {"amberCluster", "soulMaker", "blackBody", "giganticPaust", "grandOrigin"}};
    BattleWorld battle;
    battle.SetWave(kBosses[state.range(0)], 5);
    battle.EnterWalkingBattle();
    battle.world->RunSeconds(8.0f);
    const EffectManager* effects = EffectManager::Instance();
    size_t most = 0;
    for (auto _ : state) {
        battle.world->Step(engine::Time::fixedDeltaTime);
        const engine::GameObject* inFlight = effects ? effects->usingAttackEffect.Get() : nullptr;
        if (inFlight) most = std::max(most, inFlight->ChildCount());
    }
    state.counters["enemies"] = static_cast<double>(MainBattleManager::Instance()->netTotalEnemy);
    state.counters["shots"] = static_cast<double>(most);
}
BENCHMARK(BM_BossFightStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One whole frame (1/60 s) of the battle as the player sees it headless: the hero walking under the
// arrow key, 100 enemies of every kind at it with their shots in flight, the HUD's bars, wave box and
// damage monitor following.
void BM_BattleFullFrame(benchmark::State& state) {
    BattleWorld battle;
    battle.EnterFightingBattle();
    engine::Input::Get().InjectKey(engine::Key::Left, true);
    for (auto _ : state) battle.world->Step(1.0f / 60.0f);
    engine::Input::Get().InjectKey(engine::Key::Left, false);
    state.counters["enemies"] = static_cast<double>(MainBattleManager::Instance()->netTotalEnemy);
}
BENCHMARK(BM_BattleFullFrame)->Unit(benchmark::kMillisecond);

// The battle scene's build: the 7 x 7 map of the block, its buildings and connectivity, and the
// spawn of 100 enemies.
void BM_BattleSceneBuild(benchmark::State& state) {
    BattleWorld battle;
    for (auto _ : state) {
        battle.world->LoadSceneNow("MainBattle");
        battle.world->RunFrames(1);
        state.PauseTiming();
        battle.world->LoadSceneNow("Empty");
        battle.world->RunFrames(1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BattleSceneBuild)->Unit(benchmark::kMillisecond);

// One off-screen render of the battle with its 100 enemies.
void BM_BattleOffscreenRender(benchmark::State& state) {
    engine::Screen::width = 1600;
    engine::Screen::height = 720;
    BattleWorld battle;
    std::string error;
    auto backend = engine::SdlOffscreenBackend::Create(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* renderer = battle.world->AddSubsystem<engine::Renderer>(std::move(backend));
    battle.EnterWalkingBattle();
    for (auto _ : state) benchmark::DoNotOptimize(renderer->RenderFrame().TriangleCount());
    state.counters["faces"] = renderer->LastStats().faces;
    if (const char* shot = std::getenv("MAYORHERO_BENCH_SHOT")) renderer->Screenshot(shot);
}
BENCHMARK(BM_BattleOffscreenRender)->Unit(benchmark::kMillisecond);

}  // namespace
