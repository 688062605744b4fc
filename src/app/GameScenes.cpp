// The game's scenes and the managers they stand on, put together in one place.
#include "app/GameScenes.h"

#include "battle/BattleScenes.h"
#include "battle/GameEventManager.h"
#include "battle/MainBattleManager.h"
#include "city/growth/BuildController.h"
#include "city/ui/CityScenes.h"
#include "combat/units/StatCalculator.h"
#include "core/clock/TimeController.h"
#include "core/save/CloudDataSynchronizer.h"
#include "core/save/SaveDataController.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/CheckNetwork.h"
#include "core/services/LogCollector.h"
#include "core/services/NoticeController.h"
#include "core/shell/AppServices.h"
#include "core/shell/PopUpController.h"
#include "core/shell/SplashScript.h"
#include "core/shell/TitleScript.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/tables/GameVocabulary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace {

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
template <typename T>
void EnsureManager(T* instance, const char* name) {
    if (!instance) engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void EnsureGameManagers() {
    RegisterGameVocabulary();
    EnsureManager(MainManager::instance, "MainManager");
    EnsureManager(SaveDataController::instance, "SaveDataController");
    EnsureManager(PopUpController::instance, "PopUpController");
    EnsureManager(CheckNetwork::instance, "CheckNetwork");
    EnsureManager(CloudDataSynchronizer::instance, "CloudDataSynchronizer");
    EnsureManager(MainBattleManager::instance, "MainBattleManager");
    EnsureManager(GameManager::instance, "GameManager");
    if (!BuildController::instance) engine::GameObject::Create("BuildController")->AddComponent<BuildControllerHost>();
    EnsureManager(StatCalculator::instance, "StatCalculator");
    EnsureManager(TimeController::instance, "TimeController");
    EnsureManager(GameEventManager::instance, "GameEventManager");
    LogCollector::Create();
    AnalyticsManager::Create();  // one per scene
    EnsureManager(NoticeController::instance, "NoticeController");
}

void RegisterCityScenes() {
    engine::SceneRegistry::Register("LocalMap", [] {
        EnsureGameManagers();
        BuildLocalMapScene();
    });
    // The battle the city sends its hero to.
    RegisterBattleScenes();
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
