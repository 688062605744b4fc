// The dialogue scene's start: closes the loading page and picks the script the player is to see (the
// tutorial chain by "clearTutorial", a side story, or the story before or after a boss battle).
#pragma once

#include <string>

#include "engine/scene/Component.h"

class DialogueController : public engine::Component {
public:
    // Development settings of the scene.
    bool isDebug = false;      // start at once, writing "clearTutorial" from clearedNum
    int clearedNum = 0;        // 0 "", 1 city management, 2 equipment, 3 game target, 4 moratorium
    bool isScriptWork = false;  // in tutorial mode, play scriptName
    std::string scriptName;

    static constexpr float kLoadingSeconds = 3.0f;  // the loading page closes over this long

    void Start() override;

    // The script for the game's state now, with what choosing it writes (the tutorial chain's key,
    // ID "STORY_EVENT").
    std::string ChooseScript();

private:
    engine::Routine LoadingRoutine();
};
