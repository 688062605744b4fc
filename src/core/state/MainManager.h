// App-wide flags and helpers: the loaded save text, sign-in, tutorial and first-start flags, the
// no-save flag, the click sound of every button, the back key with its exit question, the graphics
// presets, the animated number count-up of the pages and the removal of the game-state managers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Text;
}

class MainManager : public engine::Component, public engine::Singleton<MainManager> {
public:
    std::string loadedData;       // the save text chosen at start-up ("" starts a new game)
    std::string userName;         // the signed-in game-service user's name
    bool nowBuildPreset = false;  // scene data: read by the building tiles
    bool noSave = false;          // scene data: saves only go through when the city is sane
    bool isTutorial = false;      // a tutorial is being played
    bool isTryInit = false;       // a full data reset returns to the title, which re-initialises
    bool nowEscapeBtn = false;    // the exit question is open
    bool backBtnToggle = false;   // the next back press answers the open quit question instead of asking
    uint64_t exitQuestionId = 0;  // the popup of the quit question last asked
    bool isLogin = false;         // start-up may go on past the title
    bool isDataExist = false;     // the cloud held a save when the copy was chosen
    bool hasSavedGame = false;    // a readable copy of the save was chosen: the new-player path stays shut
    bool enablePP = false;        // post-processing on (preference "postprocessing" = 1)
    bool isFirstStart = false;    // a new game was built at this start
    // A canvas kept with this object; each scene's start points it at its "UICamera".
    engine::Ref<engine::GameObject> letterCanvas;
    engine::Ref<engine::GameObject> letterCanvasCamera;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Counts the label from the number it shows to `toNumber` over one second.
    void CountUpDownNumber(engine::Text* uiText, int32_t toNumber);
    // "0" for 0 or less, else the number with thousands separators ("12,345").
    static std::string NumberFormat(int32_t number);

    // Graphics presets: quality level 0 at 720 lines, or 4 at 1080 lines, full screen.
    void SetGraphicLow();
    void SetGraphicHigh();

    // The back key's toggle, for an on-screen back control.
    void BackBtn();
    void ExitGame();
    void CancelExit();
    // Clears isTutorial when the cloud "clearTutorial" is "tutorial_complete".
    void CheckTutorialCleared();
    // Re-initialisation at the title after a full data reset.
    void InitializeGamedata();
    // Destroys the game-state managers, so the next scene makes them anew.
    void RemoveObject();

private:
    engine::Routine CountUp(engine::Ref<engine::Text> label, int32_t toNumber);
    void ApplyGraphicPreset(int qualityLevel, int lines);
};
