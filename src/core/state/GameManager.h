// The game state: the save document's trees, the money counters, the loot and flags of play, and
// its creation, loading, start-up and quit.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// The owners that live and die with it sit on its object (the news queue, the item catalogue, the
// hero's stats, the city economy); the work of the floors above core at start-up runs through the
// installed GameStartSteps.
class GameManager : public engine::Component, public engine::Singleton<GameManager> {
public:
    // --- Save document trees ---
    engine::Json dataJSON = engine::Json::Object();         // "CharacterData", player record under "ID"
    engine::Json inventoryJSON = engine::Json::Object();    // "InventoryData"
    engine::Json mapDataJSON = engine::Json::Object();      // "MapData"
    engine::Json buildQueue = engine::Json::Object();       // "BuildQueue"
    engine::Json invadedBuilding = engine::Json::Object();  // "InvadedBuilding"
    engine::Json challengeJSON = engine::Json::Object();    // "Challenge"

    // --- Money counters ---
    int nowGold = 0;
    int nowMaterial = 0;
    int nowCrystal = 0;
    int nowResearchPoint = 0;

    // --- Loot and flags of play ---
    int getCash = 0;  // rewards of the last battle waiting to be invested or banked
    int getMaterial = 0;
    int getCrystal = 0;
    int collectCash = 0;  // money picked up during a battle
    int collectMaterial = 0;
    int collectCrystal = 0;
    int villainPower = 0;
    engine::Json useConsumableJSON = engine::Json::Array();  // the boosters chosen for the next battle
    bool blockCityScroll = false;
    bool bossMissionExist = false;
    bool battleStartTrigger = false;
    bool nowLoading = false;
    bool pauseBattle = false;
    bool isIlsangStory = false;
    std::string tutorialAction;
    std::vector<std::vector<std::string>> researchData;  // rows of "dataCSV/researchList"
    bool isDuplicate = false;                            // a later copy that only loads itself and goes

    // --- Creation, loading, start-up and quit ---
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // The start-up save text (MainManager.loadedData) into the six trees, or a new game.
    void LoadData();
    // A pending battle penalty ("Penalty" preference) applied to the player record, then cleared.
    void SetPenalty();
    // Tables, user data, stats and items (the steps of the floors above through GameStartSteps).
    void InitSetting();
    // 0.01 s after the start: hero stats, city totals, satisfaction, welcome news, map limits.
    engine::Routine LateStart(float time);
    // "EXIT_TIME" = epoch seconds now.
    void SaveExitTime();
    // A loaded record saved after its "EXIT_TIME" ("SAVE_TIME" later: the run was killed before its quit
    // save) takes the save's time as its exit time.
    void TakeSaveTimeAsExitTime();
    // Queued special buildings of size 3 become size 2 and complete at the next tick.
    void FixBuildingKeyInQueue();
    // The money counters from the player record.
    void LoadUserData();
    void JSONDataToUserInfo();
    void LoadBuildQueue();
    void LoadInvadedBuilding();
    // A new game in place of the one running: the six trees become their templates (the map becomes
    // `firstMap`), the money counters follow the new player record, and the loot and boosters of the
    // last battle are gone, so nothing of the old game is saved or shown again.
    void ReplaceWithNewGame(const engine::Json& firstMap);
    // nowGold += or -= the amount, floored at 0, mirrored into "CASH".
    void CalcGold(int changedGold, bool isPlus);
    static float CalcDistance(const glm::vec2& origin, const glm::vec2& target);
    // The template of a save part, by its key in the save document.
    static engine::Json EmptyPart(const std::string& part);
};
