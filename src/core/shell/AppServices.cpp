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

template <typename T>
void EnsureService(T* instance, const char* name) {
    if (instance) return;
    engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void EnsureAppServices(bool withSynchronizer) {
    RegisterGameVocabulary();
    EnsureService(MainManager::instance, "MainManager");
    EnsureService(SaveDataController::instance, "SaveDataController");
    if (!PopUpController::instance) PopUpController::Create();
    if (!LoadingPageScript::instance) LoadingPageScript::Create();
    if (!SoundController::instance) SoundController::Create();
    EnsureService(CheckNetwork::instance, "CheckNetwork");
    if (withSynchronizer) EnsureService(CloudDataSynchronizer::instance, "CloudDataSynchronizer");
    LogCollector::Create();
    AnalyticsManager::Create();  // one per scene
    engine::GameObject::Create("TelemetryInitializer")->AddComponent<TelemetryInitializer>();
}

void PlayEffectSound(const std::string& name) {
    if (SoundController::instance) SoundController::instance->PlaySFX(name);
}

void PlayMusic(const std::string& name, bool loop) {
    if (SoundController::instance) SoundController::instance->PlayBGM(name, loop);
}

void SetMusicVolume(float volume) {
    if (SoundController::instance) SoundController::instance->BGMSource().SetVolume(volume);
}

void StartSceneLoading(const std::string& sceneName, const std::string& korean, const std::string& english) {
    if (LoadingPageScript::instance) {
        LoadingPageScript::instance->StartLoading(sceneName, korean, english);
        return;
    }
    // Without the page (tests that build a lone scene) the scene loads directly.
    engine::Log::Warningf("로딩 페이지 없이 {} 장면으로 이동합니다", sceneName);
    if (engine::World* world = engine::World::Current()) world->LoadScene(sceneName);
}

void EndSceneLoading() {
    if (LoadingPageScript::instance) LoadingPageScript::instance->EndLoading();
}

void BringPopupToFront() {
    if (PopUpController::instance) PopUpController::instance->SetPopUpFront();
}
