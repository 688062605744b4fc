// The building catalogue: the shipped building table, its construction tree and the lookups every floor reads.
#pragma once

#include "engine/scene/Singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tables/BuildingListRecord.h"
#include "engine/json/Json.h"

// One effect of a building, parsed from its catalogue text ("population_12").
struct BuildingEffect {
    std::string statKey;
    float value = 0.0f;
};

class BuildingCatalogue : public engine::Object, public engine::Singleton<BuildingCatalogue> {
public:
    BuildingCatalogue();
    ~BuildingCatalogue();
    BuildingCatalogue(const BuildingCatalogue&) = delete;
    BuildingCatalogue& operator=(const BuildingCatalogue&) = delete;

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

    // Loads the table and the template and builds the catalogue.
    // False (with a logged reason) when the table could not be read; the catalogue is then empty.
    bool LoadCatalogue();
    // Loads "dataCSV/buildingList" into buildingListCSV and "JSON/buildingListJSONFormat" into buildingListJSON.
    bool LoadBuildingData();
    // Fills the catalogue tree and the three lookups from the table rows. Broken rows are logged
    // with their line and left out; the rest of the catalogue is built.
    void BuildingDataCSVToJSON();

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
