// A headless run of the app's first scenes for the title tests: a temporary save directory, the
// harness with a fake clock, the game's scenes, and stand-ins for the city and the story scene that
// only record that they were reached.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "core/shell/AppServices.h"
#include "core/shell/PopUpController.h"
#include "core/state/MainManager.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/HarnessTest.h"

class TitleRun : public HarnessTest {
protected:
    static constexpr int64_t kEpoch = 1798966800;

    // A fresh run of the app over the save directory (emptied first when `wipe`), with the game's
    // scenes and the two stand-ins.
    engine::Harness& NewRun(bool wipe = true) {
        harness.reset();
        if (wipe) WipeSaveDir();
        engine::HarnessOptions options;
        options.clock = kEpoch;
        StartHarness(options);
        RegisterGameScenes();
        for (const char* scene : {"LocalMap", "DialogueScene"})
            engine::SceneRegistry::Register(scene,
                                            [scene] { engine::GameObject::Create(std::string("Reached") + scene); });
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


    std::string TopPopupText() {
        const PopUpController::Popup* top = PopUpController::Instance() ? PopUpController::Instance()->Top() : nullptr;
        return top ? top->message : std::string();
    }
};
