// The game's scenes and the managers they stand on, put together in one place.
#include "app/GameScenes.h"

#include "battle/BattleCityLink.h"
#include "battle/BattleScenes.h"
#include "city/economy/CityEconomy.h"
#include "city/growth/BuildQueue.h"
#include "city/growth/CityBuildOwners.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/TileModels.h"
#include "city/ui/CityScenes.h"
#include "combat/enemies/EnemyFigureCheck.h"
#include "combat/enemies/EnemyTemplates.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/StatCalculator.h"
#include "core/clock/TimeController.h"
#include "core/clock/TimeController2.h"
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
#include "core/state/GameModes.h"
#include "core/state/GameStartSteps.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "core/tables/DataCheck.h"
#include "core/tables/GameVocabulary.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemStatScript.h"
#include "story/DataCheckScenario.h"
#include "story/DataCheckTutorial.h"
#include "story/DialogueScene.h"
#include "story/TutorialSetup.h"

namespace {

// The city's side of the battle map: its tile models and the lists a fallen building leaves.
class CityBattleLink final : public BattleCityLink {
public:
    engine::GameObject* CreateTileModel(const std::string& tileClass, const std::string& detail,
                                        const std::string& variation, engine::GameObject* parent) override {
        return TileModels::Create(tileClass, detail, variation, parent);
    }
    engine::GameObject* CreateConstructionSite(const engine::Json& queueRow, engine::GameObject* parent) override {
        const int elapsed = queueRow["ORIGINTIME"].AsInt() - queueRow["TIME"].AsInt();
        return TileModels::Create("e", "const", elapsed == 0 ? "0" : ConstructionStageFor(elapsed), parent);
    }
    void RemoveBuildingTileObjList(int x, int y) override {
        if (CityTileLists* lists = CityTileLists::Instance()) lists->RemoveBuildingTileObjList(x, y);
    }
    void BuildQueueChanged() override {
        if (BuildQueue* queue = BuildQueue::Instance()) queue->CalcUsedBuildPowerBuildQueue();
    }
};

// The start-up steps of the floors above core, in the order the game state has always run them.
class FloorStartSteps final : public GameStartSteps {
public:
    void LoadItemStatCodes() override {
        if (ItemCatalogue::Instance()) ItemCatalogue::Instance()->LoadItemStatCodes();
    }
    void LoadUserFigures() override {
        if (CityEconomy::Instance()) CityEconomy::Instance()->LoadUserData();
        HeroStats* hero = HeroStats::Instance();
        ItemCatalogue* catalogue = ItemCatalogue::Instance();
        if (hero) {
            hero->CheckEquipSet();
            hero->GetEquipSkill();
            hero->CopyStatKey(GameModes::debugBattle);
        }
        if (catalogue) {
            if (!GameModes::debugBattle) catalogue->CopyItemDataToGameManager();
            catalogue->CopySkillDataToJSON();
        }
        if (hero) hero->JSONDataToStat();
    }
    void GrantFirstItems() override { Inventory::DefaultItemSetting(); }
    void LateCityFigures() override {
        if (StatCalculator::Instance()) StatCalculator::Instance()->CalcStatTotal();
        else if (CityEconomy::Instance()) CityEconomy::Instance()->BuildingStatApply();
        if (CityEconomy::Instance()) CityEconomy::Instance()->ReCalcSatis();
    }
    void LateMapLimits() override {
        if (CityEconomy::Instance()) CityEconomy::Instance()->CalcMapLimitAffi();
    }
};

template <typename T>
void EnsureManager(const char* name) {
    if (!T::Instance()) engine::GameObject::Create(name)->AddComponent<T>();
}

}  // namespace

void EnsureGameManagers() {
    RegisterGameVocabulary();
    EnsureManager<MainManager>("MainManager");
    EnsureManager<SaveDataController>("SaveDataController");
    EnsureManager<PopUpController>("PopUpController");
    EnsureManager<CheckNetwork>("CheckNetwork");
    EnsureManager<CloudDataSynchronizer>("CloudDataSynchronizer");
    EnsureManager<MainBattleManager>("MainBattleManager");
    if (!GameManager::Instance()) MakeGameState();
    if (!BuildQueue::Instance()) engine::GameObject::Create("CityBuildOwners")->AddComponent<CityBuildOwnersHost>();
    EnsureManager<StatCalculator>("StatCalculator");
    EnsureManager<TimeController>("TimeController");
    // The developers' time-scale keys ride on the clock, and only on a developer's run: in battle they
    // are the hero's keys.
    if (engine::Platform::Exists() && engine::Platform::Get().settings.GetBool("debugPanel", false))
        if (TimeController* clock = TimeController::Instance();
            clock && !clock->gameObject->GetComponent<TimeController2>())
            clock->gameObject->AddComponent<TimeController2>();
    EnsureManager<GameEventManager>("GameEventManager");
    LogCollector::Create();
    AnalyticsManager::Create();  // one per scene
    EnsureManager<NoticeController>("NoticeController");
    // The asset dictionary with the city's models: their window lights follow the clock.
    SpriteDictionary::SetModelSource(TileModels::FillModelTable);
    EnsureManager<SpriteDictionary>("SpriteDictionary");
}

engine::GameObject* MakeGameState() {
    static FloorStartSteps steps;
    GameStartSteps::Install(&steps);
    engine::GameObject* holder = engine::GameObject::Create("GameManager");
    holder->AddComponent<GameManager>();
    holder->AddComponent<NewsQueue>();
    holder->AddComponent<ItemCatalogue>();
    holder->AddComponent<HeroStats>();
    holder->AddComponent<ItemStatScript>();
    holder->AddComponent<CityEconomy>();
    return holder;
}

void RegisterCityScenes() {
    engine::SceneRegistry::Register("LocalMap", [] {
        EnsureGameManagers();
        BuildLocalMapScene();
        AttachCityTutorial();
    });
    // The battle the city sends its hero to, built of the city's tile models, and the enemies its
    // spawner makes.
    static CityBattleLink cityLink;
    BattleCityLink::current = &cityLink;
    RegisterEnemyTemplates();
    RegisterBattleScenes();
    // The battle with its tutorial object, shown while a tutorial battle runs.
    engine::SceneRegistry::Register("MainBattle", [] {
        // The managers hold the battle's set-up and send its events (a story boss beaten, a tutorial
        // cleared); they are there already after the city.
        EnsureGameManagers();
        BuildMainBattleScene();
        AttachBattleTutorial();
    });
}

void InstallGameDataChecks() {
    InstallDataCheckStep(CheckEnemyFigures);
    // The enemy stat table's types against the attack AIs the enemy templates carry.
    InstallDataCheckStep(CheckShippedEnemyStatTypes);
    // The scenario scripts against the dialogue scene's grammar, commands, pictures and sounds.
    InstallDataCheckStep(CheckScenarioScripts);
    // The tutorials' step tables: every row reads and each reaches the steps the game binds.
    InstallDataCheckStep(CheckTutorialTables);
}

void RegisterGameScenes() {
    InstallGameDataChecks();
    engine::SceneRegistry::Register("Splash", BuildSplashScene);
    engine::SceneRegistry::Register("Title", BuildTitleScene);
    RegisterStoryScenes();
    // A game started again between the last tutorial and its boss battle goes from the title to the
    // story and the battle without the city: they find the managers the city would have made.
    engine::SceneRegistry::Register("DialogueScene", [] {
        EnsureGameManagers();
        BuildDialogueScene();
    });
    RegisterCityScenes();
}

std::string FirstSceneName() { return "Splash"; }
