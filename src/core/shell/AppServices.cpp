// The services the shell makes and the calls by which it reaches them.
#include "core/shell/AppServices.h"

#include "core/save/CloudDataSynchronizer.h"
#include "core/save/SaveDataController.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/CheckNetwork.h"
#include "core/services/LogCollector.h"
#include "core/services/SoundController.h"
#include "core/services/TelemetryInitializer.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/PopUpController.h"
#include "core/shell/SplashScript.h"
#include "core/shell/TitleScript.h"
#include "core/state/MainManager.h"
#include "core/tables/GameVocabulary.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace {

// Makes the game's services in a fixed order and gives the shell short calls to reach them.
// EnsureAppServices may run again: singletons that exist are kept and missing ones are made. The
// short calls look their instance up each time; those for sound and popups do nothing without one,
// while scene loading falls back to the current world.
template <typename T>
void EnsureService(const char* name) {
    if (T::Instance()) return;
    engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void EnsureAppServices(bool withSynchronizer) {
    RegisterGameVocabulary();
    EnsureService<MainManager>("MainManager");
    EnsureService<SaveDataController>("SaveDataController");
    if (!PopUpController::Instance()) PopUpController::Create();
    if (!LoadingPageScript::Instance()) LoadingPageScript::Create();
    // The test matters here, since SoundController::Create makes another object at every call.
    if (!SoundController::Instance()) SoundController::Create();
    EnsureService<CheckNetwork>("CheckNetwork");
    // Without a synchronizer, SaveProgress builds no document and only flushes changed
    // preferences, and MergeJSONAndSave writes neither copy.
    if (withSynchronizer) EnsureService<CloudDataSynchronizer>("CloudDataSynchronizer");
    // This Create and the next test for an existing instance themselves.
    LogCollector::Create();
    AnalyticsManager::Create();  // one per scene
    // Not a singleton, so every call adds one, and each runs its own check.
    engine::GameObject::Create("TelemetryInitializer")->AddComponent<TelemetryInitializer>();
}

void PlayEffectSound(const std::string& name) {
    // The length PlaySFX returns is dropped; a caller that waits for the effect to end must call
    // PlaySFX itself.
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX(name);
}

void PlayMusic(const std::string& name, bool loop) {
    if (SoundController::Instance()) SoundController::Instance()->PlayBGM(name, loop);
}

void SetMusicVolume(float volume) {
    // Changes the source only and does not store the value, so a saved "BGMVolume" replaces it at
    // the next ApplySavedVolumes.
    if (SoundController::Instance()) SoundController::Instance()->BGMSource().SetVolume(volume);
}

void StartSceneLoading(const std::string& sceneName, const std::string& korean, const std::string& english) {
    if (LoadingPageScript::Instance()) {
        LoadingPageScript::Instance()->StartLoading(sceneName, korean, english);
        return;
    }
    // Without the page (tests that build a lone scene) the scene loads directly.
    engine::Log::Warningf("로딩 페이지 없이 {} 장면으로 이동합니다", sceneName);
    // The korean and english texts go unused on this path, and without a current world no scene is
    // loaded.
    if (engine::World* world = engine::World::Current()) world->LoadScene(sceneName);
}

void EndSceneLoading() {
    if (LoadingPageScript::Instance()) LoadingPageScript::Instance()->EndLoading();
}

void BringPopupToFront() {
    if (PopUpController::Instance()) PopUpController::Instance()->SetPopUpFront();
}
