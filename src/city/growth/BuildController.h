// The construction singleton of the city: the building catalogue, its lookups and the per-key building counters.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "city/growth/BuildingListRecord.h"
#include "engine/json/Json.h"

// Per-key building counter.
struct WaitBuildScript {
    std::string buildingType;     // not used
    int buildingCount = 0;        // finished buildings of this key on the map
    int buildingCountConst = 0;   // constructions started and not yet placed on a tile
    int buildingCountUpgrade = 0; // started constructions that upgrade an existing building
    std::string buildingStat1;    // not used
    std::string buildingStat2;    // not used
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

    // Moves every building's peace and experience by its satisfaction for `days` days (the hourly
    // step with isSatis true); the building tiles register the step they run.
    void ChangeAllBuildingPeace(bool isSatis, int days);
    std::function<void(bool isSatis, int days)> buildingPeaceStep;
    // The parsed effects of a building key (empty when it has none or is not in the catalogue).
    const std::vector<BuildingEffect>& EffectsOf(std::string_view key) const;

    // Reads one effect text; nullopt for a text without "_" or with a number that does not parse.
    static std::optional<BuildingEffect> ParseEffect(std::string_view text);
    // The catalogue class of a building key ("resi" for "r2_0", "special", "infra"), empty if none fits.
    static std::string ClassKeyOf(std::string_view key);
    // The catalogue category of a building key ("medium" for "r2_0"), empty if none fits.
    static std::string CategoryKeyOf(std::string_view key);

private:
    std::vector<BuildingListRecord> buildings;
    std::unordered_map<std::string, size_t> buildingIndex;
    std::vector<std::vector<BuildingEffect>> buildingEffects;
};
