// The save document: built from the game state's six trees and written as the cloud and local copies.
#include "core/save/CloudDataSynchronizer.h"
#include "core/save/SaveDataController.h"
#include "core/services/CheckNetwork.h"
#include "core/state/CityEconomyHook.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"

const std::vector<std::string>& SaveDataController::SaveParts() {
    static const std::vector<std::string> parts{"MapData",       "BuildQueue",      "CharacterData",
                                                "InventoryData", "InvadedBuilding", "Challenge"};
    return parts;
}

bool SaveDataController::CheckCityError() { return GameManager::Instance() && CityEconomyHook::CountErrorNow(); }

engine::Json SaveDataController::BuildSaveDocument() {
    GameManager& gm = *GameManager::Instance();
    engine::Json doc = engine::Json::Object();
    doc["MapData"] = gm.mapDataJSON;
    doc["BuildQueue"] = gm.buildQueue;
    doc["CharacterData"] = gm.dataJSON;
    doc["InventoryData"] = gm.inventoryJSON;
    doc["InvadedBuilding"] = gm.invadedBuilding;
    doc["Challenge"] = gm.challengeJSON;
    return doc;
}

std::string SaveDataController::SaveDocumentText() {
    // Written part by part, so no tree is copied for a save.
    GameManager& gm = *GameManager::Instance();
    const engine::Json* trees[] = {&gm.mapDataJSON,   &gm.buildQueue,      &gm.dataJSON,
                                   &gm.inventoryJSON, &gm.invadedBuilding, &gm.challengeJSON};
    std::string text = "{";
    for (size_t i = 0; i < SaveParts().size(); ++i) {
        if (i) text += ',';
        text += '"';
        text += SaveParts()[i];
        text += "\":";
        text += trees[i]->Dump();
    }
    text += '}';
    return text;
}

namespace {
// The guard of every save: with `noSave` set only a sane city is written; each failed condition is logged.
bool SaveGuardPasses(GameManager& gm) {
    bool noSave = MainManager::Instance() && MainManager::Instance()->noSave;
    if (!noSave) return true;
    bool populationOk = CityEconomyHook::PopulationNow() >= 1;
    bool mapOk = gm.mapDataJSON.Exists() && !gm.mapDataJSON.IsNull();
    bool cityOk = !SaveDataController::CheckCityError();
    if (!populationOk) engine::Log::Error("인구가 0으로 설정되어 버그 발생!");
    if (!mapOk) engine::Log::Error("맵이 초기화되는 버그 발생!");
    if (!cityOk) engine::Log::Error("도시 건물 수 count 과정에서 오류 발생!");
    return populationOk && mapOk && cityOk;
}

// Raises "SAVE_COUNT" and stamps "USER_ID" and "SAVE_TIME"; the new count.
int64_t StampSave(GameManager& gm) {
    engine::Json record = gm.dataJSON["ID"];
    int64_t count = record["SAVE_COUNT"].AsLong() + 1;
    record["SAVE_COUNT"] = count;
    if (MainManager::Instance() && !MainManager::Instance()->userName.empty())
        record["USER_ID"] = MainManager::Instance()->userName;
    record["SAVE_TIME"] = engine::Clock::Current().EpochSeconds();
    return count;
}
}  // namespace

void SaveDataController::ServerSave(bool isLocal) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !SaveGuardPasses(*gm)) return;
    MergeJSONAndSave(isLocal);
}

void SaveDataController::SaveProgress() {
    progress.Clear();
    GameManager* gm = GameManager::Instance();
    if (!gm || !CloudDataSynchronizer::Instance()) {
        engine::Platform& platform = engine::Platform::Get();
        if (platform.prefs.IsDirty()) platform.prefs.SaveInBackground();
        return;
    }
    if (!SaveGuardPasses(*gm)) return;
    if (documentToEncipher) EncipherProgressSave();  // a document of the last frame goes first
    const int64_t count = StampSave(*gm);
    documentToEncipher = DocumentToEncipher{SaveDocumentText(), count};
}

void SaveDataController::EncipherProgressSave() {
    DocumentToEncipher document = std::move(*documentToEncipher);
    documentToEncipher.reset();
    if (!CloudDataSynchronizer::Instance() || !CloudDataSynchronizer::Instance()->SaveLocalData(document.text)) {
        engine::Log::Error("로컬 저장에 실패했습니다");
        return;
    }
    // Written behind any save before it and ahead of any after it.
    engine::Platform::Get().prefs.SaveInBackground([count = document.count](bool written) {
        if (written) engine::Log::Infof("----------------------- 로컬 저장------------------------- {}", count);
        else engine::Log::Error("로컬 저장에 실패했습니다");
    });
}

bool SaveDataController::WriteLocalCopy(const std::string& text, int64_t count) {
    if (CloudDataSynchronizer::Instance()->SaveLocalData(text) && engine::Platform::Get().prefs.Save()) {
        engine::Log::Infof("----------------------- 로컬 저장------------------------- {}", count);
        return true;
    }
    engine::Log::Error("로컬 저장에 실패했습니다");
    return false;
}

bool SaveDataController::MergeJSONAndSave(bool isLocal) {
    GameManager& gm = *GameManager::Instance();
    const int64_t count = StampSave(gm);
    std::string text = SaveDocumentText();
    engine::Platform& platform = engine::Platform::Get();
    bool wrote = false;

    // The reachability check runs for local-only saves too, so an offline player hears of it.
    bool online = CheckNetwork::Instance() && CheckNetwork::Instance()->CheckNetworkConnection();
    if (online && !isLocal && CloudDataSynchronizer::Instance()) {
        CloudDataSynchronizer::Instance()->SaveText(text);
        platform.cloud.SetLong("SAVE_COUNT", count);
        // Written only when the store took it and holds this text afterwards (not another device's).
        if (platform.cloud.Synchronize() && !platform.cloud.IsDirty() &&
            platform.cloud.GetString(CloudDataSynchronizer::Instance()->keyForDB) == text) {
            engine::Log::Infof("----------------------- 클라우드 저장------------------------- {}", count);
            wrote = true;
        } else {
            engine::Log::Warning("클라우드 저장에 실패했습니다. 로컬 저장은 계속합니다");
        }
    }
    if (CloudDataSynchronizer::Instance()) {
        progress.Clear();  // the waiting changes go with this copy
        documentToEncipher.reset();  // and so does an older document still waiting for its cipher
        wrote = WriteLocalCopy(text, count) || wrote;
    }
    return wrote;
}
