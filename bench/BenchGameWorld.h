// The game's managers over a fresh temporary save folder, on a fake clock and seeded generators:
// the world the city and battle benchmarks build their scenes in.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "core/save/SaveDataController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

struct BenchGameWorld {
    std::filesystem::path saveDir;
    std::unique_ptr<engine::World> world;

    // `name` starts the name of the save folder, made new under the system's temporary folder (two
    // benchmark runs at once never share one).
    explicit BenchGameWorld(const std::string& name) {
        engine::Log::SetQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        saveDir = mkdtemp(pattern.data());
        engine::Clock::Set(std::make_shared<engine::FakeClock>(1798966800, 0));
        engine::Random::SeedAll(7);
        world = std::make_unique<engine::World>();
        engine::Platform::Reset(saveDir);
        SaveDataController::SetDataFolder(saveDir / "files");
        RegisterCityScenes();
        engine::SceneRegistry::Register("Empty", [] {});  // a scene with nothing in it, to leave a scene for
        EnsureGameManagers();
        world->RunFrames(3);
    }
    ~BenchGameWorld() {
        world.reset();
        engine::Platform::Get().Flush();  // a save still being written lands before its folder goes
        engine::Clock::Set(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(saveDir, ignored);
    }
    BenchGameWorld(const BenchGameWorld&) = delete;
    BenchGameWorld& operator=(const BenchGameWorld&) = delete;
};
