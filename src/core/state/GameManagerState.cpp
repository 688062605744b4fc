// The game state's creation, loading (a saved game or a new one), battle penalty, start-up steps and quit.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/save/PlayerMarks.h"
#include "core/save/SaveDataController.h"
#include "core/state/GameManager.h"
#include "core/state/GameModes.h"
#include "core/state/GameStartSteps.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "core/tables/RetiredBuildingKeys.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"

namespace {
bool IsTutorial() { return MainManager::Instance() && MainManager::Instance()->isTutorial; }
bool IsDebugBattle() { return GameModes::debugBattle; }

// The three booster slots of the next battle, none chosen.
engine::Json EmptyBoosterSlots() {
    engine::Json slots = engine::Json::Array();
    for (int i = 0; i < 3; ++i) slots.Add(engine::Json::Object());
    return slots;
}

// The six trees of a new game, the map being `firstMap`.
void SetNewGameTrees(GameManager& game, const engine::Json& firstMap) {
    game.mapDataJSON = firstMap;
    game.dataJSON = GameManager::EmptyPart("CharacterData");
    game.inventoryJSON = GameManager::EmptyPart("InventoryData");
    game.buildQueue = GameManager::EmptyPart("BuildQueue");
    game.invadedBuilding = GameManager::EmptyPart("InvadedBuilding");
    game.challengeJSON = GameManager::EmptyPart("Challenge");
}

// Set by a new game's loading; the first local save waits until its first items are granted.
bool newGameSavePending = false;
}  // namespace

engine::Json GameManager::EmptyPart(const std::string& part) {
    if (part == "MapData") {
        CsvTable rows = SaveDataController::LoadCsvData("LocalMapCSV/initMap");
        return SaveDataController::MapCSVTOJSON(rows)["map"].Clone();
    }
    if (part == "Challenge") return engine::Json::Object();
    return SaveDataController::LoadJSONFromResources(part);
}

void GameManager::Awake() {
    if (Instance() && Instance() != this) {
        // A scene's own copy: it loads itself (so a pending penalty is used up on it) and goes.
        isDuplicate = true;
        engine::Destroy(gameObject);
        LoadData();
        SetPenalty();
        return;
    }
    SetInstance(this);
    engine::DontDestroyOnLoad(gameObject);
    LoadData();
    SetPenalty();
}

void GameManager::OnDestroy() { ReleaseInstance(this); }

void GameManager::Start() {
    if (isDuplicate) return;
    InitSetting();
    if (!IsDebugBattle()) StartRoutine(LateStart(0.01f));
}

void GameManager::OnApplicationQuit() {
    if (!isDuplicate) SaveExitTime();
}

void GameManager::LoadData() {
    std::string text = MainManager::Instance() ? MainManager::Instance()->loadedData : std::string();
    std::optional<engine::Json> saved;
    if (!text.empty() && text != "{}") {
        saved = engine::Json::Parse(text);
        if (!saved || !saved->IsObject()) {
            // Keep the unreadable text rather than lose it, and start afresh.
            engine::Platform::Get().prefs.SetString("loadedDataCorrupt", text);
            engine::Log::Error("저장 데이터를 해석할 수 없어 새 게임을 시작합니다 (loadedDataCorrupt에 보관)");
            saved.reset();
        }
    }
    if (saved) {
        engine::Log::Info("저장 데이터 로드");
        nlohmann::ordered_json& document = saved->Raw();
        auto part = [&](const std::string& key) {
            auto found = document.find(key);
            // Each part becomes a tree of its own; moving it out copies nothing.
            if (found != document.end() && found->is_object()) return engine::Json::FromRaw(std::move(*found));
            // A document without this part gets its empty form, never a null tree.
            engine::Log::Warningf("저장 데이터에 '{}' 항목이 없어 빈 형태로 채웁니다", key);
            return EmptyPart(key);
        };
        mapDataJSON = part("MapData");
        dataJSON = part("CharacterData");
        inventoryJSON = part("InventoryData");
        buildQueue = part("BuildQueue");
        challengeJSON = part("Challenge");
        FixBuildingKeyInQueue();
        invadedBuilding = part("InvadedBuilding");
        TakeSaveTimeAsExitTime();
        if (PlayerMarks::GetString("clearTutorial") == "tutorial_cityManagement") {
            // The equipment tutorial starts over from the figures and items of a new game: the
            // first items come again with the empty bag, or its upgrade steps would have nothing
            // to merge.
            dataJSON = SaveDataController::LoadJSONFromResources("CharacterData");
            inventoryJSON = SaveDataController::LoadJSONFromResources("InventoryData");
            if (MainManager::Instance()) MainManager::Instance()->isFirstStart = true;
        }
        return;
    }
    engine::Log::Info("초기 데이터 로드");
    SetNewGameTrees(*this, EmptyPart("MapData"));
    if (MainManager::Instance()) MainManager::Instance()->isFirstStart = true;
    if (isDuplicate) return;
    // The first local save follows the first items (InitSetting), so a quit right away keeps them.
    newGameSavePending = true;
}

void GameManager::TakeSaveTimeAsExitTime() {
    engine::Json record = dataJSON["ID"];
    const int64_t saved = record["SAVE_TIME"].AsLong();
    if (saved <= record["EXIT_TIME"].AsLong()) return;
    // The last run ended without its quit save (a crash or a kill): what was saved is live up to its own
    // time, so the time away counts from there, once.
    engine::Log::Warning("지난 실행이 종료 기록 없이 끝나 마지막 저장 시각부터 자리를 비운 시간을 셉니다");
    record["EXIT_TIME"] = saved;
}

void GameManager::FixBuildingKeyInQueue() {
    engine::Json rows = buildQueue["BUILDQUEUE"];
    for (size_t i = 0; i < rows.Count(); ++i) {
        engine::Json row = rows[i];
        const std::string key = row["KEY"].AsString();
        if (!IsRetiredSpecialKey(key)) continue;
        row["KEY"] = CurrentBuildingKey(key);
        row["TIME"] = 0;
    }
}

void GameManager::SetPenalty() {
    engine::PreferenceStore& prefs = engine::Platform::Get().prefs;
    std::string penalty = prefs.GetString("Penalty");
    if (penalty == "boss") {
        dataJSON["ID"]["HPRATIO"] = 0;
        dataJSON["ID"]["VILLAIN_GAUGE"] = 0;
    } else if (penalty == "normal") {
        dataJSON["ID"]["HPRATIO"] = 0;
    }
    prefs.SetString("Penalty", "");
}

void GameManager::InitSetting() {
    GameStartSteps* steps = GameStartSteps::Installed();
    researchData = SaveDataController::LoadCsvData("dataCSV/researchList");
    if (steps) steps->LoadItemStatCodes();
    if (IsTutorial()) dataJSON = SaveDataController::LoadJSONFromResources("CharacterData");
    LoadUserData();
    if (steps) steps->LoadUserFigures();
    JSONDataToUserInfo();
    LoadBuildQueue();
    LoadInvadedBuilding();
    useConsumableJSON = EmptyBoosterSlots();
    if (steps) steps->GrantFirstItems();
    if (newGameSavePending) {
        newGameSavePending = false;
        if (SaveDataController::Instance()) SaveDataController::Instance()->ServerSave(true);
    }
}

engine::Routine GameManager::LateStart(float time) {
    co_await engine::Wait(time);
    if (GameStartSteps* steps = GameStartSteps::Installed()) steps->LateCityFigures();
    if (!IsTutorial()) NewsQueue::ConvertColoredText("", "어서오세요 시장님.{1}기다리고 있었습니다.", true);
    if (GameStartSteps* steps = GameStartSteps::Installed()) steps->LateMapLimits();
}

void GameManager::SaveExitTime() { dataJSON["ID"]["EXIT_TIME"] = engine::Clock::Current().EpochSeconds(); }

void GameManager::LoadUserData() {
    engine::Json record = dataJSON["ID"];
    nowGold = record["CASH"].AsInt();
    nowMaterial = record["MATERIAL"].AsInt();
    nowCrystal = record["CRYSTAL"].AsInt();
    nowResearchPoint = record["RESEARCH_POINT"].AsInt();
}

void GameManager::JSONDataToUserInfo() { nowGold = dataJSON["ID"]["CASH"].AsInt(); }

void GameManager::LoadBuildQueue() {
    if (IsTutorial()) {
        buildQueue = SaveDataController::LoadJSONFromResources("BuildQueue");
        return;
    }
    if (buildQueue.Dump() == "{}") {
        buildQueue["BUILDQUEUE"] = engine::Json::Array();
        SaveDataController::CreateNewJSONFile("BuildQueue", buildQueue);
    }
}

void GameManager::LoadInvadedBuilding() {
    if (IsTutorial()) {
        invadedBuilding = SaveDataController::LoadJSONFromResources("InvadedBuilding");
        return;
    }
    if (invadedBuilding.Dump() == "{}") {
        invadedBuilding["INVADED"] = engine::Json::Array();
        SaveDataController::CreateNewJSONFile("invadedBuilding", invadedBuilding);
    }
}

void GameManager::ReplaceWithNewGame(const engine::Json& firstMap) {
    SetNewGameTrees(*this, firstMap);
    LoadUserData();
    getCash = getMaterial = getCrystal = 0;
    collectCash = collectMaterial = collectCrystal = 0;
    villainPower = 0;
    useConsumableJSON = EmptyBoosterSlots();
}

void GameManager::CalcGold(int changedGold, bool isPlus) {
    long long gold = static_cast<long long>(nowGold) + (isPlus ? changedGold : -static_cast<long long>(changedGold));
    nowGold = static_cast<int>(std::clamp<long long>(gold, 0, std::numeric_limits<int>::max()));
    dataJSON["ID"]["CASH"] = nowGold;
}

float GameManager::CalcDistance(const glm::vec2& origin, const glm::vec2& target) {
    return glm::distance(origin, target);
}
