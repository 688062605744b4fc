// The construction singleton of the city: the building catalogue, its lookups and the per-key building counters.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "city/growth/BuildingListRecord.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"

// Per-key building counter.
struct WaitBuildScript {
    std::string buildingType;      // not used
    int buildingCount = 0;         // finished buildings of this key on the map
    int buildingCountConst = 0;    // constructions started and not yet placed on a tile
    int buildingCountUpgrade = 0;  // started constructions that upgrade an existing building
    std::string buildingStat1;     // not used
    std::string buildingStat2;     // not used
};

// String-keyed counters that keep the order in which the keys were added.
class WaitBuildScriptDic {
public:
    // The counter of `key`, or null when it has none.
    WaitBuildScript* Find(std::string_view key);
    const WaitBuildScript* Find(std::string_view key) const;
    // Adds a zeroed counter for `key` (the existing one when the key is there already).
    WaitBuildScript& Add(const std::string& key);
    void Clear();
    size_t Count() const { return entries.size(); }
    // The counters in the order their keys were added.
    std::vector<std::pair<std::string, WaitBuildScript>>& Entries() { return entries; }
    const std::vector<std::pair<std::string, WaitBuildScript>>& Entries() const { return entries; }

private:
    std::vector<std::pair<std::string, WaitBuildScript>> entries;
    std::unordered_map<std::string, size_t> indexByKey;
};

// One effect of a building, parsed from its catalogue text ("population_12").
struct BuildingEffect {
    std::string statKey;
    float value = 0.0f;
};

class BuildController {
public:
    // The controller that holds the role; the first one made claims it, and gives it up when destroyed.
    static BuildController* instance;

    BuildController();
    ~BuildController();
    BuildController(const BuildController&) = delete;
    BuildController& operator=(const BuildController&) = delete;

    // Rows of "dataCSV/buildingList", row 0 the header.
    std::vector<std::vector<std::string>> buildingListCSV;
    // The catalogue tree: "BUILDING" -> class -> category -> array of buildings.
    engine::Json buildingListJSON = engine::Json::Object();
    // KEY -> NAME, BUILDPOWER, MATERIAL, EFFECT1, EFFECT2, EFFECT3.
    std::unordered_map<std::string, std::vector<std::string>> buildingScaleDic;
    // KEY -> EFFECT1, EFFECT2, EFFECT3.
    std::unordered_map<std::string, std::vector<std::string>> buildingStatDic;
    // KEY -> the two enemy unit keys.
    std::unordered_map<std::string, std::vector<std::string>> buildingEnemyDic;
    // Counters of the four-character keys (every building) and of the road.
    WaitBuildScriptDic districtInfoDic;
    WaitBuildScriptDic infraInfoDic;

    // Loads the table and the template, builds the catalogue and zeroes the counters.
    // False (with a logged reason) when the table could not be read; the catalogue is then empty.
    bool LoadCatalogue();
    // Loads "dataCSV/buildingList" into buildingListCSV and "JSON/buildingListJSONFormat" into buildingListJSON.
    bool LoadBuildingData();
    // Fills the catalogue tree and the three lookups from the table rows. Broken rows are logged
    // with their line and left out; the rest of the catalogue is built.
    void BuildingDataCSVToJSON();
    // A zeroed counter for every catalogue key.
    void WaitBuildInitialize();

    // The districtInfoDic counter of a four-character key, or null.
    WaitBuildScript* WaitBuildScriptByKey(std::string_view key);
    // True for the special building classes "p", "s", "q", "b", "h", "g", "f", "t", "d".
    static bool IsSpecialBuilding(std::string_view buildingClass);
    // True when a data row has this KEY.
    bool CheckKeyExistInBuilidngList(std::string_view key) const;
    // The NAME of the building, or empty text when the catalogue lacks it.
    std::string ConvertBuildingKeyToName(std::string_view key) const;
    // 0 for an empty cell, else the cell as a decimal integer (0 with a logged error when it is none).
    static int CSVDataToInt(std::string_view cell);

    // The catalogue's buildings in table order, and one by key (null when absent).
    const std::vector<BuildingListRecord>& Buildings() const { return buildings; }
    const BuildingListRecord* FindBuilding(std::string_view key) const;

    // The step over every listed building: its hourly peace and experience change (isSatis true) or
    // its peace loss under low safety for `days` days. Nothing while the city's tiles do not exist.
    void ChangeAllBuildingPeace(bool isSatis, int days);
    // Replaces the step over the city's buildings (tests); empty runs the real one.
    std::function<void(bool isSatis, int days)> buildingPeaceStep;

    // --- City map side ---
    // Empty tiles where something may be built: "e" a building, "ew" a road, "ewSt" a road straight
    // on from an open road end. Made anew at each city load.
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> constructableTile;
    // Building positions (column, row) without duplicates, in the order the buildings registered.
    std::vector<glm::vec2> buildingTileVectorList;
    // Build power held by queued constructions.
    int usedBuildPower = 0;

    // Empty constructable lists "e", "ew", "ewSt".
    void ResetConstructableTile();
    void AddBuildingTileObjList(int x, int y);
    void RemoveBuildingTileObjList(int x, int y);
    // A queued building was placed on its tile: its not-yet-placed count goes down.
    void BeforeBuildChangeCount(const std::string& key);
    // A site finished (the old tree page's gauge would refresh here).
    void AfterBuildCalc() {}
    // At city start: finished buildings counted from the map, queued sites marked as running.
    void CountAllBuilidngType();
    // usedBuildPower = the build power of every queued row (not clamped).
    void CalcUsedBuildPowerBuildQueue();
    // used + v, clamped to 0..the city's build power (and used - v).
    void AddUsedBuildPower(int value);
    void RemoveUsedBuildPower(int value);
    // Demolishes a building or site (to ground), or with isDestroy turns it into a ruin.
    void RemoveBuilding(engine::GameObject* tile, bool isDestroy);
    // Demolishes a road: its neighbours close toward it and the tile becomes ground offered for building.
    void RemoveRoad(engine::GameObject* tile);
    // Finished buildings in the city (the sum of districtInfoDic's buildingCount), read by the level checker.
    int totalBuilingCount = 0;
    // Sets and returns totalBuilingCount.
    int CountAllBuildings();

    // --- Build queue (BuildQueue.cpp) ---
    // Seconds gathered toward the next tick of the queue.
    float elaspedTime = 0.0f;
    // Positions of rows whose completion was requested in this run and waits for a time without battle.
    std::vector<glm::vec2> pendingCompletions;
    // One frame of `deltaTime` scaled seconds: a tick each TimeDelay() seconds (none while the tutorial
    // runs, the time keeps gathering), then the completions that may run now.
    void UpdateBuildQueue(float deltaTime);
    // 1.5 seconds while a battle runs, else 1.
    static float TimeDelay();
    // One tick: every row one second nearer, a row past 0 requested once.
    void CountBuildTime();
    // Completes the last row at this position: the building or road on its tile, counts, build power,
    // news, "checkEvent". Logged and nothing changed when no row stands there.
    void ConstructionComplete(float x, float y);
    // The first row whose position is the tile's (posX, posY), or -1.
    int ReturnBuildQueueOrder(engine::GameObject* tile) const;
    // The catalogue key a completing row builds: "UPGRADE_KEY" when set, retired size-3 specials as size 2.
    static std::string CompletionKeyOf(const engine::Json& row);

    // --- Unlock offers ---
    std::vector<std::string> unlockableBuildingList;  // district buildings that can be unlocked next
    std::vector<std::string> unlockableResiBuildingList;
    std::vector<std::string> unlockableCommBuildingList;
    std::vector<std::string> unlockableInduBuildingList;
    std::vector<std::string> unlockableSpecialBuildingList;  // special buildings that can be unlocked next
    // Rebuilds the offers from the player record's "CONSTRUCTABLE".
    void SetUnlockableBuilding();
    // The same from a "CONSTRUCTABLE" text (keys joined by ":").
    void SetUnlockableBuilding(const std::string& constructable);
    void SetDefaultUnlockableSpecialBuilding();
    // The parsed effects of a building key (empty when it has none or is not in the catalogue).
    const std::vector<BuildingEffect>& EffectsOf(std::string_view key) const;

    // Reads one effect text; nullopt for a text without "_" or with a number that does not parse.
    static std::optional<BuildingEffect> ParseEffect(std::string_view text);
    // The catalogue class of a building key ("resi" for "r2_0", "special", "infra"), empty if none fits.
    static std::string ClassKeyOf(std::string_view key);
    // The catalogue category of a building key ("medium" for "r2_0"), empty if none fits.
    static std::string CategoryKeyOf(std::string_view key);

private:
    void ChangeAllBuildingPeaceOnMap(bool isSatis, int days);
    std::vector<BuildingListRecord> buildings;
    std::unordered_map<std::string, size_t> buildingIndex;
    std::vector<std::vector<BuildingEffect>> buildingEffects;
};

// Keeps the construction singleton alive on a persistent object of the scenes: it makes one (with
// its catalogue and offers) when none exists, and gives it up with the object.
class BuildControllerHost : public engine::Component {
public:
    void Awake() override;
    // Runs the build queue's frame (BuildQueue.cpp).
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<BuildController> owned;
};
