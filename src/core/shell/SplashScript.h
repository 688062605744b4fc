// The splash, the app's first scene: the logo fades in and out while the cloud store starts, then the
// title loads behind a progress bar. A store that fails to start asks to retry or to play locally.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class SplashScript : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> splash;  // the logo, faded as one
    engine::Ref<engine::Text> textMessage;
    engine::Ref<engine::Text> textPercentage;
    engine::Ref<engine::GameObject> loadingBar;  // its horizontal scale (0 to 1) is the progress
    bool isLoadSuccess = false;                  // the cloud store reported a successful start
    bool nowLoading = false;                     // the title is loading
    bool playLocal = false;                      // the player chose to go on with the local data after a failed start

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // One frame of the title's load at `progress` (0 to 0.9): the percentage and the bar's target.
    void ShowLoadProgress(float progress);

private:
    engine::Routine Run();
    engine::Routine FadeSplash(float to, float seconds);
    void AskAfterFailedStart();
    void RetryCloudStart();
    int initListener = 0;
    bool startFailed = false;  // a start failed and the player was not asked about it yet
    std::shared_ptr<engine::AsyncSceneLoad> titleLoad;
};

// Builds the splash scene (and the persistent services the app needs from its first frame).
void BuildSplashScene();
