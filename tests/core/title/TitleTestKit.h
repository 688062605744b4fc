// A headless run of the app's first scenes for the title tests: a temporary save directory, the
// harness with a fake clock, the game's scenes, and stand-ins for the city and the story scene that
// only record that they were reached.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/AppShell.h"
#include "core/MainManager.h"
#include "core/PopUpController.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

class TitleRun : public ::testing::Test {
protected:
    static constexpr int64_t kEpoch = 1798966800;

    void SetUp() override {
        for (const char* name : {"MAYORHERO_SAVE_KEY", "MAYORHERO_ONLINE", "MAYORHERO_USER_NAME", "MAYORHERO_CLOUD_FAIL",
                                 "MAYORHERO_SIGN_IN_FAIL", "MAYORHERO_CLOUD_DIR"})
            unsetenv(name);
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
        char pattern[] = "/tmp/mayorhero-title-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        saveDir = pattern;
    }

    void TearDown() override {
        harness.reset();
        engine::Log::SetQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    // A fresh run of the app over the save directory (emptied first when `wipe`), with the game's
    // scenes and the two stand-ins.
    engine::Harness& NewRun(bool wipe = true) {
        harness.reset();
        if (wipe) {
            std::error_code ec;
            for (const auto& entry : std::filesystem::directory_iterator(saveDir, ec))
                std::filesystem::remove_all(entry.path(), ec);
        }
        engine::HarnessOptions options;
        options.saveDir = saveDir;
        options.clock = kEpoch;
        harness = std::make_unique<engine::Harness>(options);
        RegisterGameScenes();
        for (const char* scene : {"LocalMap", "DialogueScene"})
            engine::SceneRegistry::Register(scene, [scene] { engine::GameObject::Create(std::string("Reached") + scene); });
        return *harness;
    }

    // The title as it stands once the splash has started the store and signed the player in.
    engine::Harness& SignedInTitle(bool policyAccepted = true, bool wipe = true) {
        engine::Harness& h = NewRun(wipe);
        auto& platform = engine::Platform::Get();
        platform.cloud.Initialize();
        platform.gameService.SignIn();
        if (policyAccepted) platform.cloud.SetBool("policy", true);
        h.world().LoadSceneNow("Title");
        h.RunFrames(3);
        return h;
    }

    // The scene the title led to, once the loading page brought it in ("" when none came).
    std::string ReachedScene(float seconds = 8.0f) {
        std::string reached;
        harness->RunUntil(
            [&] {
                for (const char* scene : {"LocalMap", "DialogueScene"})
                    if (harness->world().Find(std::string("Reached") + scene)) reached = scene;
                return !reached.empty();
            },
            seconds);
        return reached;
    }

    std::string AnalyticsLines() {
        engine::Platform::Get().Flush();
        std::ifstream in(saveDir / "analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string TopPopupText() {
        const PopUpController::Popup* top = PopUpController::instance ? PopUpController::instance->Top() : nullptr;
        return top ? top->message : std::string();
    }

    std::filesystem::path saveDir;
    std::unique_ptr<engine::Harness> harness;
};
