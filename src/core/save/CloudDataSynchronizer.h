// The sign-in check and the choice between the cloud copy and the local copy of the save at start-up,
// and the writes of both copies.
#pragma once

#include <optional>
#include <string>
#include <vector>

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
    // The chosen text between the local and the cloud copy; sets MainManager's userName. A readable copy
    // wins over an unreadable one; of two copies of one player the one with the higher "SAVE_COUNT" (the
    // cloud's on a tie). With a signed-in name, a local copy of another or of no name yields to the cloud;
    // without one, two copies of different names leave the device's own copy in play.
    std::string CompareLocalServerUserID();
    void RestoreFromData(const std::string& savedData);
    // Runs the choice once.
    void Load();
    // Signed in: wait for the store and Load. Otherwise the notice and the retry question.
    void CheckGPGSConneted();
    void SelectData();
    void RetryLogin();
    // What could not be read at the last choice of copy, one Korean line each (shown to the player).
    const std::vector<std::string>& UnreadableCopies() const { return unreadableCopies; }

private:
    void NoteUnreadable(const std::string& line);
    // The notice that a copy could not be read, and with what the game goes on.
    void TellUnreadableCopies(bool playingASave);
    std::vector<std::string> unreadableCopies;
    engine::Routine RestoreRoutine();
    engine::Routine RetryRoutine();
    std::optional<engine::Json> CloudDocument();
    int initListener = 0;
    int changeListener = 0;
};
