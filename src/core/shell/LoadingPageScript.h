// The loading page that carries every scene change: covers the screen, shows a tip and a progress
// bar while the next scene loads in the background, and is closed by the scene it brought in.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

class LoadingPageScript : public engine::Component, public engine::Singleton<LoadingPageScript> {
public:
    // Sorting order of the page's canvas: over every scene, under the popups.
    static constexpr int kPageOrder = 900;
    // The caption that selects the black-only form.
    static constexpr const char* kBlackOnly = "BLACK";

    // Makes the persistent "LoadingPage" object with its canvas, pictures and texts.
    static LoadingPageScript* Create();

    engine::Ref<engine::Image> black;              // full-screen black cover
    engine::Ref<engine::Image> background;         // the page's picture
    engine::Ref<engine::CanvasGroup> canvasGroup;  // alpha of the page's texts and bar
    engine::Ref<engine::Text> textloading;         // the page's title (the Korean caption)
    engine::Ref<engine::Image> loadingBar;         // its horizontal scale (0 to 1) is the progress
    engine::Ref<engine::Text> tipText;
    engine::Ref<engine::Text> textPercentage;
    // From the start of the background load until the closing fade begins (the city camera waits
    // for it to turn false before its opening zoom).
    bool nowLoading = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Leaves the current scene for `_sceneName` through the page. "BLACK" as the Korean caption
    // shows only the black cover. An unknown scene, or a load already under way, is logged and
    // nothing starts.
    void StartLoading(const std::string& _sceneName, const std::string& loadingTextKor,
                      const std::string& loadingTextEng);
    // Called by the scene that was loaded once it is set up: stops the music at once, keeps the
    // page 3 s more, then fades it out over 1 s.
    void EndLoading();
    // Moves the page's object to the position and rotation of "MainCamera".
    void SetCameraPosition();

    // One frame of the background load: brings the bar to progress / 0.9 (from 0.2 up) over 0.1 s.
    // Returns true once the load is ready to activate (progress 0.9), with the bar sent to 1.
    bool ShowLoadProgress(float progress);
    // The bar's horizontal scale now.
    float BarScale() const;
    // The tips of "dataCSV/loadingTips" (column "TIP"), read once.
    static const std::vector<std::string>& Tips();
    // True while a load or a close is running.
    bool IsBusy() const { return loading.Running() || closing.Running(); }

private:
    engine::Routine LoadingRoutine(std::string sceneName, bool blackOnly);
    engine::Routine ClosingRoutine();
    void ScaleBar(float to);
    void SetPageShown(bool shown);
    void BlockTouches(bool on);

    engine::RoutineHandle loading;
    engine::RoutineHandle closing;
    engine::Tween barTween;
};
