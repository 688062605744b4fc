// Benchmarks of the save: a full local save of a full 30 x 50 city with a long inventory, its load, the frame in
// which a coalesced progress save falls due (aim: under 2 ms) and that save until it is on the disk.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

#include "app/GameScenes.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/save/SaveDataController.h"
#include "core/services/CheckNetwork.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"

namespace {
struct SaveFixture {
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
    GameManager* gm = nullptr;

    SaveFixture() {
        engine::Log::SetQuiet(true);
        // MAYORHERO_BENCH_DIR puts the save on another disk (the writes are synced to it).
        const char* parent = std::getenv("MAYORHERO_BENCH_DIR");
        std::string pattern = std::string(parent ? parent : "/tmp") + "/mayorhero-bench-XXXXXX";
        dir = mkdtemp(pattern.data());
        engine::Platform::Reset(dir);
        SaveDataController::SetDataFolder(dir / "files");
        world = std::make_unique<engine::World>();
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<MainManager>();
        services->AddComponent<SaveDataController>();
        services->AddComponent<CheckNetwork>();
        services->AddComponent<CloudDataSynchronizer>()->SetEnabled(false);
        gm = MakeGameState()->GetComponent<GameManager>();  // with the item catalogue beside it
        ItemCatalogue::Instance()->LoadItemTables();
        // A full city of buildings and a long inventory.
        const char* keys[] = {"r1_0", "c2_1", "i3_2", "w1111", "r3_4"};
        for (int row = 0; row < 30; ++row)
            for (int column = 0; column < 50; ++column) {
                engine::Json cell = gm->mapDataJSON[std::to_string(row)][std::to_string(column)];
                cell["tileType"] = keys[(row + column) % 5];
                cell["peace"] = 12;
                cell["satis"] = 3;
                cell["exp"] = 40;
            }
        for (int i = 0; i < 600; ++i)
            Inventory::AddInventoryItem(i % 2 ? "restoreHPMedium" : "heroCharge", 1 + i % 3, std::nullopt, false);
    }
    // The save folder goes with the program, once the last write has landed.
    ~SaveFixture() {
        world.reset();
        engine::Platform::Get().Flush();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

SaveFixture& Fixture() {
    static SaveFixture fixture;
    return fixture;
}

void BM_FullLocalSave(benchmark::State& state) {
    Fixture();
    for (auto _ : state) benchmark::DoNotOptimize(SaveDataController::Instance()->MergeJSONAndSave(true));
    state.counters["bytes"] = static_cast<double>(SaveDataController::BuildSaveDocument().Dump().size());
}
BENCHMARK(BM_FullLocalSave)->Unit(benchmark::kMillisecond);

void BM_LoadFullCity(benchmark::State& state) {
    SaveFixture& f = Fixture();
    SaveDataController::Instance()->MergeJSONAndSave(true);
    for (auto _ : state) {
        MainManager::Instance()->loadedData = CloudDataSynchronizer::Instance()->LoadLocalData();
        f.gm->LoadData();
        benchmark::DoNotOptimize(f.gm->mapDataJSON.Count());
    }
}
BENCHMARK(BM_LoadFullCity)->Unit(benchmark::kMillisecond);

// What a progress save costs the frames it runs on, on the main thread: a burst of changes, then the frame it
// falls due in (the document of the full city made from the game state) and the controller's next frame
// (the document enciphered into the preferences, which go to the writer thread). The figure is the longer
// of the two frames; the counters give each. The writer's work (the file's text, written and synced) is
// waited for outside the timed part, so no save overlaps the next.
void BM_ProgressSaveFrame(benchmark::State& state) {
    Fixture();
    SaveDataController* controller = SaveDataController::Instance();
    engine::PreferenceStore& prefs = engine::Platform::Get().prefs;
    double dueFrames = 0, cipherFrames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) SaveDataController::SaveSoon();
        const auto start = std::chrono::steady_clock::now();
        controller->SaveProgress();
        const auto due = std::chrono::steady_clock::now();
        controller->Update();
        const auto enciphered = std::chrono::steady_clock::now();
        const double dueFrame = std::chrono::duration<double>(due - start).count();
        const double cipherFrame = std::chrono::duration<double>(enciphered - due).count();
        state.SetIterationTime(std::max(dueFrame, cipherFrame));
        dueFrames += dueFrame;
        cipherFrames += cipherFrame;
        prefs.FinishBackgroundSaves();
    }
    state.counters["dueFrameMs"] = 1e3 * dueFrames / static_cast<double>(state.iterations());
    state.counters["cipherFrameMs"] = 1e3 * cipherFrames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ProgressSaveFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole progress save, from the frame it falls due in until the preference file is on the disk.
void BM_ProgressSaveWhole(benchmark::State& state) {
    Fixture();
    SaveDataController* controller = SaveDataController::Instance();
    engine::PreferenceStore& prefs = engine::Platform::Get().prefs;
    for (auto _ : state) {
        SaveDataController::SaveSoon();
        controller->SaveProgress();
        controller->Update();
        prefs.FinishBackgroundSaves();
    }
}
BENCHMARK(BM_ProgressSaveWhole)->UseRealTime()->Unit(benchmark::kMillisecond);

// A frame with a change waiting for its save: only the check of the due time.
void BM_ProgressSavePendingFrame(benchmark::State& state) {
    Fixture();
    SaveDataController::SaveSoon();
    for (auto _ : state) SaveDataController::Instance()->Update();
}
BENCHMARK(BM_ProgressSavePendingFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
