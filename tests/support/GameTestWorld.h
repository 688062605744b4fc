// A headless game world for tests: a temporary save directory, a fake clock that follows the
// frames, seeded generators, and the game's long-lived managers made the way the scenes make them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "battle/MainBattleManager.h"
#include "city/growth/BuildController.h"
#include "combat/units/StatCalculator.h"
#include "core/services/CheckNetwork.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/shell/PopUpController.h"
#include "core/save/SaveDataController.h"
#include "core/clock/TimeController.h"
#include "core/tables/GameVocabulary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"

// 2027-01-04 09:00:00 local time: minute 0 of the hour, so the clock shows 6:00.
constexpr int64_t kTestEpoch = 1798966800;

class GameTestWorld : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/mayorhero-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        saveDir = pattern;
        for (const char* name : {"MAYORHERO_SAVE_KEY", "MAYORHERO_ONLINE", "MAYORHERO_USER_NAME",
                                 "MAYORHERO_CLOUD_FAIL", "MAYORHERO_SIGN_IN_FAIL", "MAYORHERO_CLOUD_DIR"})
            unsetenv(name);
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
        clock = std::make_shared<engine::FakeClock>(kTestEpoch, 0);
        engine::Clock::Set(clock);
        engine::Random::SeedAll(7);
        RegisterGameVocabulary();
        NewRun();
    }

    void TearDown() override {
        world.reset();
        buildController.reset();
        engine::Clock::Set(nullptr);
        engine::Log::SetQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    // A fresh run of the app over the same save directory (or over an empty one when `wipe`):
    // new world, new platform, new managers.
    void NewRun(bool wipe = false) {
        // What the app writes when it quits.
        if (world && engine::Platform::Exists()) engine::Platform::Get().Flush();
        world.reset();
        if (wipe) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(saveDir, ec))
                std::filesystem::remove_all(entry.path(), ec);
        }
        buildController.reset();
        world = std::make_unique<engine::World>();
        engine::Platform::Reset(saveDir);
        SaveDataController::SetDataFolder(saveDir / "files");
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<MainManager>();
        services->AddComponent<SaveDataController>();
        services->AddComponent<PopUpController>();
        services->AddComponent<CheckNetwork>();
        buildController = std::make_unique<BuildController>();
        buildController->LoadCatalogue();
        engine::GameObject::Create("MainBattleManager")->AddComponent<MainBattleManager>();
        engine::GameObject::Create("StatCalculator")->AddComponent<StatCalculator>();
    }

    // The synchronizer, signed in as `user` (empty: not signed in); its start is not run.
    CloudDataSynchronizer* MakeSynchronizer(const std::string& user = "player") {
        auto& platform = engine::Platform::Get();
        if (!user.empty()) {
            platform.settings.Set("userName", user);
            platform.gameService.SignIn();
        }
        platform.cloud.Initialize();
        auto* sync = engine::GameObject::Create("CloudDataSynchronizer")->AddComponent<CloudDataSynchronizer>();
        sync->SetEnabled(false);  // no start step: tests call the choice themselves
        sync->SetEnabled(true);
        return sync;
    }

    // The game state from `saveText` (as the title hands it over), through its start and late start.
    GameManager* StartGame(const std::string& saveText) {
        if (!CloudDataSynchronizer::instance) MakeSynchronizer();
        MainManager::instance->loadedData = saveText;
        auto* gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        world->RunFrames(3);
        return gm;
    }

    TimeController* StartClock() {
        auto* clockObject = engine::GameObject::Create("TimeController");
        return clockObject->AddComponent<TimeController>();
    }

    std::string LocalCopy() { return CloudDataSynchronizer::instance->LoadLocalData(); }

    std::filesystem::path saveDir;
    std::shared_ptr<engine::FakeClock> clock;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<BuildController> buildController;
};
