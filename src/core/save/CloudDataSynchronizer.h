// The sign-in check and the choice between the cloud copy and the local copy of the save at start-up,
// and the writes of both copies.
#pragma once

#include <optional>
#include <string>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class CloudDataSynchronizer : public engine::Component, public engine::Singleton<CloudDataSynchronizer> {
public:
    const std::string keyForDB = "SAVE_DB";
    const std::string keyForDBExist = "HAS_SAVE_DB";
    bool initFinish = false;
    bool alreadyLoaded = false;
    float waitTime = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // Writes the cloud copy: "SAVE_DB" = the document's text, then "HAS_SAVE_DB" = true.
    void Save(const engine::Json& saveJSON);
    // The same with the document's text.
    void SaveText(const std::string& documentText);
    // Preference "localData" = the enciphered text. False (and the old copy kept) when it cannot be enciphered.
    bool SaveLocalData(const std::string& text);
    // The deciphered local copy; "" when there is none, or when it cannot be deciphered or parsed
    // (its text is then kept aside in the preference "localDataCorrupt").
    std::string LoadLocalData();
    // "HAS_SAVE_DB" is set and "SAVE_DB" holds a JSON object.
    bool CloudHasSavedDB();
    // The chosen text between the local and the cloud copy; sets MainManager's userName.
    std::string CompareLocalServerUserID();
    void RestoreFromData(const std::string& savedData);
    // Runs the choice once.
    void Load();
    // Signed in: wait for the store and Load. Otherwise the notice and the retry question.
    void CheckGPGSConneted();
    void SelectData();
    void RetryLogin();

private:
    engine::Routine RestoreRoutine();
    engine::Routine RetryRoutine();
    std::optional<engine::Json> CloudDocument();
    int initListener = 0;
    int changeListener = 0;
};
