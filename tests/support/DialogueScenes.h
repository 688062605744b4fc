// Getting through the dialogue scene the way a player does: tapping the text on line by line, or
// tapping the skip button and answering yes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "story/DialogueController.h"
#include "story/GeneralDialogueReader.h"

namespace dialogue {

inline GeneralDialogueReader* Reader() { return GeneralDialogueReader::Instance(); }

// Loads the dialogue scene with its controller stopped before it chooses a script, for a test that
// hands the reader a script of its own; the reader, or null.
inline GeneralDialogueReader* OpenSceneForOwnScript(engine::World& world) {
    world.LoadSceneNow("DialogueScene");
    if (engine::GameObject* controller = world.Find("DialogueController"))
        if (auto* component = controller->GetComponent<DialogueController>()) component->SetEnabled(false);
    world.RunFrames(1);
    return Reader();
}

// The scene has begun to leave (its skip button latched).
inline bool Leaving() {
    GeneralDialogueReader* reader = Reader();
    return reader && reader->btnSkip && !reader->btnSkip->interactable;
}

// One tap on the text box (anywhere but the skip button goes on with the text).
inline void TapText(engine::World& world) {
    GeneralDialogueReader* reader = Reader();
    if (!reader || !reader->textBoxObj) return;
    if (const auto point = engine::UITapPoint(reader->textBoxObj->gameObject)) engine::TapScreen(*point);
    world.RunFrames(2);
}

// Taps the text on, a tap every few frames, until the scene begins to leave; false when it still
// reads after `seconds`.
inline bool TapThrough(engine::World& world, float seconds = 120.0f) {
    int frames = 0;
    return world.RunUntil(
        [&] {
            if (Leaving()) return true;
            if (Reader() && !Reader()->readPause && ++frames % 20 == 0) {
                if (const auto point = engine::UITapPoint(Reader()->textBoxObj->gameObject)) engine::TapScreen(*point);
            }
            return false;
        },
        seconds);
}

// Taps the skip button and answers yes to "시나리오를 스킵하시겠습니까?" (once the loading page
// that brought the scene in has gone).
inline bool Skip(engine::World& world) {
    world.RunUntil([] { return !LoadingPageScript::Instance() || !LoadingPageScript::Instance()->IsBusy(); }, 10.0f);
    std::string error;
    if (!engine::TapUI("DialogueCanvas/DialogueSystem/btnSkip", &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    world.RunFrames(2);
    PopUpController* popups = PopUpController::Instance();
    if (!popups || !popups->Top() || popups->Top()->message != "시나리오를 스킵하시겠습니까?") {
        ADD_FAILURE() << "the skip question did not show" << (popups && popups->Top() ? ": " + popups->Top()->message : std::string());
        return false;
    }
    popups->SelectYes();
    world.RunFrames(2);
    return Leaving();
}

// After a battle: waits for the story scene (or the city, when none comes) and skips the scene.
inline bool SkipStorySceneIfShown(engine::World& world, float seconds = 30.0f) {
    const auto scene = [] { return engine::World::Get().ActiveSceneName(); };
    world.RunUntil(
        [&] {
            return scene() == "LocalMap" || (scene() == "DialogueScene" && Reader() && !Reader()->fileName.empty());
        },
        seconds);
    return scene() != "DialogueScene" || Skip(world);
}

}  // namespace dialogue
