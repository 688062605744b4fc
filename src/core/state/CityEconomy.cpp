// The city economy: supply and demand of the buildings, the supply factor, incomes, satisfaction and map limits.
#include "core/state/CityEconomy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/state/BuildingCounts.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/tables/BuildingCatalogue.h"
#include "engine/core/Log.h"

namespace {

// Fixed needs per finished building: residential, commercial, industrial, then every special class;
// sizes 1, 2 and 3.
constexpr std::array<BuildingNeeds, 3> kResidentialNeeds{
    {{0, 5, 10, 100, 3}, {0, 20, 45, 100, 10}, {0, 100, 300, 100, 50}}};
constexpr std::array<BuildingNeeds, 3> kCommercialNeeds{
    {{4, 10, 5, 100, 3}, {16, 50, 30, 100, 10}, {160, 350, 150, 100, 50}}};
constexpr std::array<BuildingNeeds, 3> kIndustrialNeeds{
    {{5, 12, 12, 100, 3}, {22, 65, 65, 100, 10}, {215, 420, 420, 100, 50}}};
// The fallback row set: FixedNeedsOf uses it for every first letter other than r, c and i.
constexpr std::array<BuildingNeeds, 3> kSpecialNeeds{
    {{20, 20, 20, 100, 10}, {100, 100, 100, 100, 50}, {500, 500, 500, 100, 50}}};

// The hero's base stats that buildings raise.
constexpr const char* kBuildingHeroStats[] = {"POW", "DEX", "CON", "HP", "DEF"};

// An int member of a raw tile record (null, text or anything else reads as 0; fractions truncate).
int RecordInt(const nlohmann::ordered_json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end()) return 0;
    if (found->is_number_integer()) return found->get<int>();
    if (found->is_number_float()) {
        const double value = found->get<double>();
        // Converting a double outside the int range is undefined, so such values, NaN and
        // infinities read as 0 before the cast is reached.
        if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0) return 0;
        return static_cast<int>(value);
    }
    return 0;
}

std::string_view RecordText(const nlohmann::ordered_json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) return {};
    // The view borrows the string held in the record, so it must not outlive the record or a
    // change to it.
    return found->get_ref<const std::string&>();
}

// The rows of the saved map: the map tree itself, or its "map" member when given the whole part.
const nlohmann::ordered_json* MapRows(const engine::Json& mapTree) {
    const nlohmann::ordered_json& raw = mapTree.Raw();
    if (!raw.is_object()) return nullptr;
    const auto inner = raw.find("map");
    if (inner != raw.end() && inner->is_object()) return &*inner;
    return &raw;
}

// The n-th member of a raw object, by position (null when there is none).
const nlohmann::ordered_json* MemberAt(const nlohmann::ordered_json* object, int position) {
    if (!object || !object->is_object() || position < 0) return nullptr;
    // An ordered_json object is stored as a vector of key and value pairs, so a position means
    // insertion order and iterator arithmetic works. The keys of rows and columns are never looked
    // at.
    const auto& members = object->get_ref<const nlohmann::ordered_json::object_t&>();
    if (static_cast<size_t>(position) >= members.size()) return nullptr;
    return &(members.begin() + position)->second;
}

}  // namespace

// Reads just the first two characters: the class letter picks the table and the digit picks the
// row, so a key starting with "c2" gets the second commercial row. Returns null for a key that is
// too short or whose digit is not 1 to 3, and callers must check for that.
const BuildingNeeds* FixedNeedsOf(std::string_view key) {
    if (key.size() < 2 || key[1] < '1' || key[1] > '3') return nullptr;
    const size_t size = static_cast<size_t>(key[1] - '1');
    switch (key[0]) {
        case 'r': return &kResidentialNeeds[size];
        case 'c': return &kCommercialNeeds[size];
        case 'i': return &kIndustrialNeeds[size];
        default: return &kSpecialNeeds[size];
    }
}

// Yields 0.2 to 1.0. Electricity and water multiply, so either at zero drops the factor to 0.2,
// while safety and peace are averaged and count in full from a ratio of 0.8. With electricity 0.5,
// water 1, safety 0.6 and peace 1, it is 0.5 * 1 * (0.8 + 1) * 0.5 * 0.8 + 0.2 = 0.56.
float SupplyFactor(float electricRatio, float waterRatio, float safetyRatio, float peaceRatio) {
    // NaN is caught first because std::clamp would pass it through and spoil every income.
    const auto clamp01 = [](float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); };
    const float e = clamp01(electricRatio);
    const float w = clamp01(waterRatio);
    const float s = clamp01(safetyRatio + 0.2f);
    const float p = clamp01(peaceRatio + 0.2f);
    return e * w * (s + p) * 0.5f * 0.8f + 0.2f;
}

int SatisfactionWeight(char sizeDigit) {
    switch (sizeDigit) {
        case '1': return 1;
        case '2': return 10;
        case '3': return 50;
        default: return 0;
    }
}

// --- GameManager: economy section ---

void GameManager::BuildingStatApply() {
    CityBuildingCounts* counts = CityBuildingCounts::current;
    if (!counts || !BuildingCatalogue::instance) {
        engine::Log::Warning("건물 카탈로그나 건물 수가 없어 건물 수치 없이 도시 수치를 계산합니다");
        // With no counts to add, the totals keep only the city hall's research points and build
        // power, and the net values are still refreshed from them.
        ResetCityVariable();
        ReCalculateNetValue();
        return;
    }
    BuildingStatApply(*BuildingCatalogue::instance, counts->DistrictCounts());
    counts->CountAllBuildings();
}

void GameManager::BuildingStatApply(const BuildingCatalogue& catalogue, const WaitBuildScriptDic& districtCounts) {
    // Everything in the loop adds to running totals, so without this reset a second call would
    // count each building twice.
    ResetCityVariable();
    for (const auto& [key, counter] : districtCounts.Entries()) {
        const int count = counter.buildingCount;
        // A key without fixed needs adds no demand here, but its catalogue effects below still
        // apply.
        CalculateSupplyDemand(key, count, false);
        const int size = key.size() >= 2 && key[1] >= '0' && key[1] <= '9' ? key[1] - '0' : 0;
        for (const BuildingEffect& effect : catalogue.EffectsOf(key)) {
            BuildingStatKeyToStatData(effect.statKey, effect.value, size, count);
        }
    }
    // Has to follow the loop: the supply factor depends on the complete supplies and demands, not
    // on those of the buildings seen so far.
    ReCalculateNetValue();
}

// Clears what the building pass accumulates. peaceSupply is left alone because it comes from the
// tile walk in CalcAllTileSatisAndPeace.
void GameManager::ResetCityVariable() {
    cityPopulation = 0;
    totalDailyIncome = 0;
    totalDailyMatIncome = 0;
    totalDailyCryIncome = 0;
    safetyDemand = 0;
    peaceDemand = 0;
    jobDemand = 0;
    jobSupply = 0;
    waterDemand = 0;
    waterSupply = 0;
    electricDemand = 0;
    electricSupply = 0;
    safetyFromBuilding = 0;
    dailyRPIncome = kCityHallResearchPoints;
    totalBuildPower = kCityHallBuildPower;
    ResetBuildingHeroStats();
}

void GameManager::CalculateSupplyDemand(std::string_view key, int buildingCount, bool isRemove) {
    const BuildingNeeds* needs = FixedNeedsOf(key);
    if (!needs) return;
    // Removal uses the same table with a negated count, so it takes back exactly what adding the
    // same key and count put in.
    const int count = isRemove ? -buildingCount : buildingCount;
    jobSupply += needs->jobSupply * count;
    electricDemand += needs->electricDemand * count;
    waterDemand += needs->waterDemand * count;
    peaceDemand += needs->peaceDemand * count;
    safetyDemand += needs->safetyDemand * count;
}

void GameManager::BuildingStatKeyToStatData(std::string_view statKey, float value, int buildingSize,
                                            int buildingCount) {
    (void)buildingSize;  // the effects of this city do not scale with size beyond their own numbers
    const float total = static_cast<float>(buildingCount) * value;
    // Rounding happens once, after multiplying by the count: three buildings worth 0.4 each give
    // 1.2 and add 1, where rounding each one would add nothing.
    const int rounded = RoundHalfEven(total);
    if (statKey == "population") {
        const int level = dataJSON["ID"]["RESEARCH"][kPopulationResearchKey].AsInt();
        // Each research level adds 10 percent, and the result is rounded up. Three buildings of 7
        // at level 5 give 21 * 1.5 = 31.5, so 32 is added.
        cityPopulation += CeilToInt(total * (1.0f + 0.1f * static_cast<float>(level)));
    } else if (statKey == "cashIncome") {
        totalDailyIncome += rounded;
    } else if (statKey == "matIncome") {
        totalDailyMatIncome += rounded;
    } else if (statKey == "crystalIncome") {
        totalDailyCryIncome += rounded;
    } else if (statKey == "buildPower") {
        totalBuildPower += rounded;
    } else if (statKey == "research") {
        dailyRPIncome += rounded;
    } else if (statKey == "electric") {
        electricSupply += rounded;
    } else if (statKey == "water") {
        waterSupply += rounded;
    } else if (statKey == "safety") {
        safetyFromBuilding += rounded;
    } else if (std::find(std::begin(kBuildingHeroStats), std::end(kBuildingHeroStats), statKey) !=
               std::end(kBuildingHeroStats)) {
        // Hero stats take the unrounded total, since they are floats built up from a base of 1.
        AddBuildingHeroStat(statKey, total);
    }
    // "hospital" and the three satisfactions act elsewhere (battle start, tile influence).
}

// Turns the gross totals into the net values. It reads the totals without changing them, so it can
// be run again whenever a supply, a demand or the population changes.
void GameManager::ReCalculateNetValue() {
    jobDemand = RoundHalfEven(static_cast<float>(currentCityPopulation) * 0.5f);
    const float factor = SupplyFactor(IntRatio(electricSupply, electricDemand), IntRatio(waterSupply, waterDemand),
                                      IntRatio(safetySupply, safetyDemand), IntRatio(peaceSupply, peaceDemand));
    // Rounded up, and the factor does not fall below 0.2, so a positive total leaves an income of
    // at least 1. Research points are not scaled by the factor.
    dailyIncome = CeilToInt(factor * static_cast<float>(totalDailyIncome));
    dailyMatIncome = CeilToInt(factor * static_cast<float>(totalDailyMatIncome));
    dailyCrystalIncome = CeilToInt(factor * static_cast<float>(totalDailyCryIncome));
    buildPower = CeilToInt(factor * static_cast<float>(totalBuildPower));
}

void GameManager::CalcAllTileSatisAndPeace() {
    peaceSupply = 0;
    satisfactionSum = 0;
    satisfactionAll = 0;

    const nlohmann::ordered_json* rows = MapRows(mapDataJSON);
    // Live tiles take precedence when present; otherwise the saved map supplies the row count, the
    // column counts and the tile types.
    const int rowCount = cityTiles ? cityTiles->Rows() : static_cast<int>(rows ? rows->size() : 0);
    for (int y = 0; y < rowCount; ++y) {
        const nlohmann::ordered_json* row = MemberAt(rows, y);
        const int columnCount = cityTiles ? cityTiles->Columns() : static_cast<int>(row ? row->size() : 0);
        for (int x = 0; x < columnCount; ++x) {
            const nlohmann::ordered_json* record = MemberAt(row, x);
            CityTileInfo tile;
            if (cityTiles) {
                tile = cityTiles->TileAt(y, x);
            } else if (record && record->is_object()) {
                tile.tileType = RecordText(*record, "tileType");
            }
            if (tile.tileType.empty()) continue;
            const char tileClass = tile.tileType[0];
            // These classes count towards neither satisfaction nor peace, so they cannot dilute
            // the city's average.
            if (tileClass == 'e' || tileClass == 'w' || tileClass == 'W') continue;

            const int weight = SatisfactionWeight(tile.tileType.size() >= 2 ? tile.tileType[1] : '\0');
            // Classes other than r, c and i count as fully satisfied.
            int satisfaction = 100;
            switch (tileClass) {
                // The tile's value is an offset from a neutral 50. An "r2" tile with rSatis -20
                // scores 30 and, at weight 10, adds 300 to the sum and 1000 to the possible
                // maximum.
                case 'r': satisfaction = std::clamp(tile.rSatis + 50, 0, 100); break;
                case 'c': satisfaction = std::clamp(tile.cSatis + 50, 0, 100); break;
                case 'i': satisfaction = std::clamp(tile.iSatis + 50, 0, 100); break;
                default: break;
            }
            satisfactionAll += 100 * weight;
            satisfactionSum += satisfaction * weight;
            const int peace =
                cityTiles ? tile.peace : (record && record->is_object() ? RecordInt(*record, "peace") : 0);
            // Peace is not weighted by size: every counted tile brings 50 plus its own value, and
            // a value below -50 lowers the supply.
            peaceSupply += peace + 50;
        }
    }
    ReCalcSatis();
}

// Works from the sums of the last tile walk, so it can refresh job demand and growth without
// visiting the tiles again. A sum of 300 out of 1000 gives 0.3 of the full growth rate.
void GameManager::ReCalcSatis() {
    jobDemand = RoundHalfEven(static_cast<float>(currentCityPopulation) * 0.5f);
    satisfactionFinal = satisfactionSum;
    populGrowthRate = IntRatio(satisfactionSum, satisfactionAll) * kFullGrowthRate;
}

void GameManager::AddPeaceSupply(int value) {
    // The inner max keeps the upper bound from dropping below 0, which std::clamp requires. With
    // demand 200 and supply 180, adding 50 stops at 200; a supply already above the demand is
    // pulled down to it, even by a zero change.
    peaceSupply = std::clamp(peaceSupply + value, 0, std::max(peaceDemand, 0));
}

void GameManager::CalcMapLimitAffi() {
    const int level = dataJSON["ID"]["CITY_LEVEL"].AsInt();
    // Half the level rounded up, so the limits widen on every second level. Level 5 gives 3: map
    // limits 3 in Z and 6 in X, camera Z from -13.5 to -2 and camera X from -5.6 to 11.9. Level 6
    // gives the same.
    const float a = static_cast<float>(CeilToInt(0.5f * static_cast<float>(level)));
    mapZLimitAffi = a;
    maxCameraZ = a - 5.0f;
    minCameraZ = -10.5f - a;
    mapXLimitAffi = 2.0f * a;
    maxCameraX = 2.0f * a + 5.9f;
    minCameraX = 0.4f - 2.0f * a;
}

void GameManager::ResetBuildingHeroStats() {
    // The base is 1 rather than 0 because buildings add on top of it.
    for (const char* stat : kBuildingHeroStats) characterStat.Set(stat, 1.0f);
}

void GameManager::AddBuildingHeroStat(std::string_view statKey, float amount) {
    // Contributions add up rather than multiply: two amounts of 0.1 after a reset give 1.2. The
    // reset must come first, or the amounts of an earlier pass remain.
    characterStat.Set(statKey, characterStat.Get(statKey) + amount);
}
