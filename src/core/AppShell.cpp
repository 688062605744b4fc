// The game's scenes and the first one the app starts; the services the shell makes and reaches.
#include "core/AppShell.h"

#include "city/growth/BuildController.h"
#include "city/map/CityScenes.h"
#include "core/AnalyticsManager.h"
#include "core/CheckNetwork.h"
#include "core/CloudDataSynchronizer.h"
#include "core/LoadingPageScript.h"
#include "core/LogCollector.h"
#include "core/MainManager.h"
#include "core/PopUpController.h"
#include "core/SaveDataController.h"
#include "core/SoundController.h"
#include "core/SplashScript.h"
#include "core/SpriteDictionary.h"
#include "core/TelemetryInitializer.h"
#include "core/TitleScript.h"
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

// Stands in for the story scene until it exists: it closes the loading page and, as the story
// would after its script, carries the player on to the city.
class DialogueScenePlaceholder : public engine::Component {
public:
    void Start() override {
        EndSceneLoading();
        StartRoutine(LeadOn());
    }

private:
    engine::Routine LeadOn() {
        co_await engine::Wait(kStorySeconds);
        StartSceneLoading("LocalMap", "도 시 운 영", "CITY MANAGEMENT");
    }
    static constexpr float kStorySeconds = 3.0f;  // the loading page stays up this long after it closes
};

}  // namespace

void EnsureAppServices(bool withSynchronizer) {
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

void RegisterGameScenes() {
    engine::SceneRegistry::Register("Splash", BuildSplashScene);
    engine::SceneRegistry::Register("Title", BuildTitleScene);
    engine::SceneRegistry::Register("DialogueScene", [] {
        EnsureAppServices(false);
        engine::GameObject::Create("DialogueScene")->AddComponent<DialogueScenePlaceholder>();
    });
    RegisterCityScenes();
}

std::string FirstSceneName() { return "Splash"; }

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

void RemoveGameStateHolders() {
    // The construction singleton is a plain object kept by a holder object of its own name.
    if (BuildController::instance)
        if (engine::World* world = engine::World::Current())
            if (engine::GameObject* holder = world->Find("BuildController", true)) engine::Destroy(holder);
    // No battle set-up manager exists yet; the sprite tables come last.
    if (SpriteDictionary::instance) engine::Destroy(SpriteDictionary::instance->gameObject);
}
