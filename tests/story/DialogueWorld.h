// The dialogue scene built in a test world, with its start step switched off so a test hands the
// reader its own script; the stand-in scenes the scene leaves for count their loads.
#pragma once

#include <map>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "story/DialogueController.h"
#include "story/DialogueScene.h"
#include "story/GeneralDialogueReader.h"
#include "story/ImageController.h"
#include "support/DialogueScenes.h"
#include "support/GameTestWorld.h"

inline std::map<std::string, int> reachedScenes;  // scene name -> times built

class DialogueWorld : public GameTestWorld {
protected:
    void SetUp() override {
        GameTestWorld::SetUp();
        reachedScenes.clear();
        for (const char* scene : {"LocalMap", "MainBattle"})
            engine::SceneRegistry::Register(scene, [scene] {
                ++reachedScenes[scene];
                engine::GameObject::Create(std::string("Reached") + scene);
            });
        RegisterStoryScenes();
        engine::Log::Clear();
    }

    // The scene as the loading page leaves it; `withController` keeps its own start step.
    GeneralDialogueReader* BuildScene(bool withController = false) {
        world->LoadSceneNow("DialogueScene");
        if (!withController) world->Find("DialogueController")->GetComponent<DialogueController>()->SetEnabled(false);
        world->RunFrames(1);
        reader = GeneralDialogueReader::Instance();
        commands = reader->imageController.Get();
        return reader;
    }

    // Plays `lines` (line 0, never read, is added) and runs a frame.
    void Play(const std::string& lines, const std::string& name = "test_script") {
        reader->StartDialogueText(name, "// 시험용 스크립트\n" + lines);
        world->RunFrames(1);
    }

    std::string Shown() const { return reader->textBoxText->GetText(); }
    std::string Name() const { return reader->nameBoxText->GetText(); }
    void Tap() { dialogue::TapText(*world); }
    // Runs until the text box shows the spoken line `text` whole (with the blank its closing quote
    // leaves); false when it did not within `seconds`.
    bool RunUntilShown(const std::string& text, float seconds = 10.0f) {
        return world->RunUntil([&] { return Shown() == text + " "; }, seconds);
    }

    GeneralDialogueReader* reader = nullptr;
    ImageController* commands = nullptr;
};
