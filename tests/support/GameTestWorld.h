// A headless game world for tests: a temporary save directory, a fake clock that follows the
// frames, seeded generators, and the game's long-lived managers made the way the scenes make them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "city/growth/CityBuildOwners.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/StatCalculator.h"
#include "core/clock/TimeController.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/save/SaveDataController.h"
#include "core/services/CheckNetwork.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/tables/GameVocabulary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Platform.h"
#include "engine/scene/World.h"
#include "engine/time/Clock.h"
#include "support/SeededTests.h"
#include "support/TempDirTest.h"

// A bare world of the game: the temporary save directory, the fake clock at kTestEpoch following the
// frames, seeded generators and the game's words registered; no platform, no managers.
class BareGameWorld : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        UseFakeClock(kTestEpoch);
        engine::Random::SeedAll(kTestSeed);
        RegisterGameVocabulary();
        world = std::make_unique<engine::World>();
    }

    void TearDown() override {
        world.reset();
        TempDirTest::TearDown();
    }

    std::unique_ptr<engine::World> world;
};

// The bare world with the platform over the save directory and the long-lived managers.
class GameTestWorld : public BareGameWorld {
protected:
    void SetUp() override {
        BareGameWorld::SetUp();
        NewRun();
    }

    void TearDown() override {
        world.reset();
        buildOwners.reset();
        BareGameWorld::TearDown();
    }

    // A fresh run of the app over the same save directory (or over an empty one when `wipe`):
    // new world, new platform, new managers.
    void NewRun(bool wipe = false) {
        // What the app writes when it quits.
        if (world && engine::Platform::Exists()) engine::Platform::Get().Flush();
        world.reset();
        if (wipe) WipeSaveDir();
        buildOwners.reset();
        world = std::make_unique<engine::World>();
        engine::Platform::Reset(saveDir);
        SaveDataController::SetDataFolder(saveDir / "files");
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<MainManager>();
        // The city tests start after their run's opening zoom of the city camera (its own test plays it).
        services->AddComponent<SaveDataController>()->isStartGame = false;
        services->AddComponent<PopUpController>();
        services->AddComponent<CheckNetwork>();
        buildOwners = std::make_unique<CityBuildOwners>();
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
        if (!CloudDataSynchronizer::Instance()) MakeSynchronizer();
        MainManager::Instance()->loadedData = saveText;
        auto* gm = MakeGameState()->GetComponent<GameManager>();
        world->RunFrames(3);
        return gm;
    }

    TimeController* StartClock() {
        auto* clockObject = engine::GameObject::Create("TimeController");
        return clockObject->AddComponent<TimeController>();
    }

    std::string LocalCopy() { return CloudDataSynchronizer::Instance()->LoadLocalData(); }

    std::unique_ptr<CityBuildOwners> buildOwners;
};
