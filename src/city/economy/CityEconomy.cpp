// The city economy: the city's figures (population, incomes, supply and demand, satisfaction, map
// limits) and the rules that compute them from the buildings and the tiles.
#include "city/economy/CityEconomy.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/events/EventManager.h"
#include "core/state/BuildingCounts.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/BuildingNeeds.h"
#include "core/tables/ItemTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "items/HeroStats.h"

namespace {

// An int member of a raw tile record (null, text or anything else reads as 0; fractions truncate).
int RecordInt(const nlohmann::ordered_json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end()) return 0;
    if (found->is_number_integer()) return found->get<int>();
    if (found->is_number_float()) {
        const double value = found->get<double>();
        // The range is checked before the cast because converting a double outside the int range
        // is undefined in C++. Within it the fraction is dropped toward zero: 2.9 gives 2 and -2.9
        // gives -2.
        if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0) return 0;
        return static_cast<int>(value);
    }
    return 0;
}

// The returned view points into the record's own string, so it holds only while that record is
// alive and unchanged. A missing or non-text member gives an empty view.
std::string_view RecordText(const nlohmann::ordered_json& record, const char* key) {
    const auto found = record.find(key);
    if (found == record.end() || !found->is_string()) return {};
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
    // An ordered_json object stores its members as a sequence in insertion order, so rows and
    // columns are found by their place in the saved map, whatever their keys say.
    const auto& members = object->get_ref<const nlohmann::ordered_json::object_t&>();
    if (static_cast<size_t>(position) >= members.size()) return nullptr;
    return &(members.begin() + position)->second;
}

}  // namespace

// Electricity and water multiply, so either one at 0 leaves just the floor of 0.2, while safety
// and peace are averaged and can partly make up for each other. Each of these two gets 0.2 added
// before the clamp, so 80 % coverage already counts as full. Ratios of 1.0, 0.5, 0.3 and 0.8 give
// 1.0 * 0.5 * (0.5 + 1.0) * 0.5 * 0.8 + 0.2 = 0.5. A NaN ratio counts as 0.
float SupplyFactor(float electricRatio, float waterRatio, float safetyRatio, float peaceRatio) {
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

// --- The city economy ---

void CityEconomy::Awake() {
    // The hook is set only after a successful claim, so a second economy never takes over the hook
    // of the one that stands.
    if (!ClaimInstance(this)) return;
    CityEconomyHook::instance = this;
}

void CityEconomy::OnDestroy() {
    if (Instance() != this) return;
    ReleaseInstance(this);
    if (CityEconomyHook::instance == this) CityEconomyHook::instance = nullptr;
}

// A game state given to the constructor wins over the live one. The live one is looked up at each
// call and may be null, so callers check the result.
GameManager* CityEconomy::Game() const { return game ? game : GameManager::Instance(); }

HeroStats* CityEconomy::Hero() const { return hero ? hero : HeroStats::Instance(); }

// Safety and current population are running values that ResetCityVariable leaves alone. They feed
// the supply factor and the job demand, so load them before computing the paid incomes.
void CityEconomy::LoadUserData() {
    GameManager* state = Game();
    if (!state) return;
    engine::Json record = state->dataJSON["ID"];
    safetySupply = record["SAFETY"].AsInt();
    currentCityPopulation = record["TOTAL_POPULATION"].AsInt();
}

void CityEconomy::BuildingStatApply() {
    CityBuildingCounts* counts = CityBuildingCounts::current;
    if (!counts || !BuildingCatalogue::Instance()) {
        engine::Log::Warning("건물 카탈로그나 건물 수가 없어 건물 수치 없이 도시 수치를 계산합니다");
        // With every supply and demand at 0 the supply factor falls to 0.2, so the city keeps only
        // the city hall's figures: 100 research points and a build power of 20 out of 100.
        ResetCityVariable();
        ReCalculateNetValue();
        return;
    }
    BuildingStatApply(*BuildingCatalogue::Instance(), counts->DistrictCounts());
    counts->CountAllBuildings();
}

void CityEconomy::BuildingStatApply(const BuildingCatalogue& catalogue, const WaitBuildScriptDic& districtCounts) {
    // Everything in the loop adds to the totals, so they must be cleared first or a second run
    // would count each building twice. The paid figures come last because they need the finished
    // totals.
    ResetCityVariable();
    for (const auto& [key, counter] : districtCounts.Entries()) {
        const int count = counter.buildingCount;
        CalculateSupplyDemand(key, count, false);
        // The second character of a key is its size digit, 2 for "r2_0"; a key without a digit
        // there gets size 0.
        const int size = key.size() >= 2 && key[1] >= '0' && key[1] <= '9' ? key[1] - '0' : 0;
        for (const BuildingEffect& effect : catalogue.EffectsOf(key)) {
            BuildingStatKeyToStatData(effect.statKey, effect.value, size, count);
        }
    }
    ReCalculateNetValue();
}

void CityEconomy::ResetCityVariable() {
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
    // Research points and build power start from the city hall's share instead of 0, and the
    // buildings add to that. Unlike build power, research points are not cut by the supply factor.
    dailyRPIncome = kCityHallResearchPoints;
    totalBuildPower = kCityHallBuildPower;
    // The hero's building bonuses are cleared together with the city totals, because the same pass
    // over the buildings hands them out again.
    if (HeroStats* stats = Hero()) stats->ResetBuildingHeroStats();
}

// Removal is the same sum with a negative count. A key without fixed needs changes nothing. Only
// supply and demand move here; the paid incomes follow at the next ReCalculateNetValue.
void CityEconomy::CalculateSupplyDemand(std::string_view key, int buildingCount, bool isRemove) {
    const BuildingNeeds* needs = FixedNeedsOf(key);
    if (!needs) return;
    const int count = isRemove ? -buildingCount : buildingCount;
    jobSupply += needs->jobSupply * count;
    electricDemand += needs->electricDemand * count;
    waterDemand += needs->waterDemand * count;
    peaceDemand += needs->peaceDemand * count;
    safetyDemand += needs->safetyDemand * count;
}

void CityEconomy::BuildingStatKeyToStatData(std::string_view statKey, float value, int buildingSize,
                                            int buildingCount) {
    (void)buildingSize;  // the effects of this city do not scale with size beyond their own numbers
    const float total = static_cast<float>(buildingCount) * value;
    // Rounding is done once on the total of all buildings of a key: three buildings of 0.5 give
    // 1.5 and so 2, whereas rounding each one would give 0.
    const int rounded = RoundHalfEven(total);
    if (statKey == "population") {
        GameManager* state = Game();
        const int level = state ? state->dataJSON["ID"]["RESEARCH"][kPopulationResearchKey].AsInt() : 0;
        // Population starts from the unrounded total and rounds up after the research bonus: two
        // buildings of 12 at level 3 give 24 * 1.3 = 31.2, so 32. The level is read at this
        // moment, so a later level counts only after the buildings are applied again.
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
    } else if (std::find(kBaseStatKeys.begin(), kBaseStatKeys.end(), statKey) != kBaseStatKeys.end()) {
        // Hero stats receive the unrounded total, so fractional bonuses are kept.
        if (HeroStats* stats = Hero()) stats->AddBuildingHeroStat(statKey, total);
    }
    // "hospital" and the three satisfactions act elsewhere (battle start, tile influence).
}

// The totals are only read and the results go to separate fields, so this can run every hour
// without the cut building up. Results round up: a factor of 0.5 on a total of 101 pays 51.
void CityEconomy::ReCalculateNetValue() {
    jobDemand = RoundHalfEven(static_cast<float>(currentCityPopulation) * 0.5f);
    const float factor = SupplyFactor(IntRatio(electricSupply, electricDemand), IntRatio(waterSupply, waterDemand),
                                      IntRatio(safetySupply, safetyDemand), IntRatio(peaceSupply, peaceDemand));
    dailyIncome = CeilToInt(factor * static_cast<float>(totalDailyIncome));
    dailyMatIncome = CeilToInt(factor * static_cast<float>(totalDailyMatIncome));
    dailyCrystalIncome = CeilToInt(factor * static_cast<float>(totalDailyCryIncome));
    buildPower = CeilToInt(factor * static_cast<float>(totalBuildPower));
}

void CityEconomy::CalcAllTileSatisAndPeace() {
    peaceSupply = 0;
    satisfactionSum = 0;
    satisfactionAll = 0;

    GameManager* state = Game();
    const nlohmann::ordered_json* rows = state ? MapRows(state->mapDataJSON) : nullptr;
    // When the tile grid is set it decides the size and supplies all tile values. Otherwise the
    // saved map is walked by position, and only the tile type and peace are taken from it; the
    // satisfaction fields keep their CityTileInfo defaults.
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
            // Tiles of these classes add to neither satisfaction nor peace. The check for empty
            // text before it makes reading the first character valid.
            if (tileClass == 'e' || tileClass == 'w' || tileClass == 'W') continue;

            const int weight = SatisfactionWeight(tile.tileType.size() >= 2 ? tile.tileType[1] : '\0');
            // Classes other than r, c and i count as fully satisfied. For those three the tile's
            // value is an offset around 50: 20 gives 70, and -60 is held at 0.
            int satisfaction = 100;
            switch (tileClass) {
                case 'r': satisfaction = std::clamp(tile.rSatis + 50, 0, 100); break;
                case 'c': satisfaction = std::clamp(tile.cSatis + 50, 0, 100); break;
                case 'i': satisfaction = std::clamp(tile.iSatis + 50, 0, 100); break;
                default: break;
            }
            // Both sums use the same weight, so their ratio is a weighted average. A size 2 tile
            // at 30 adds 300 out of 1000. A tile of weight 0 drops out of both sums but still adds
            // its peace below.
            satisfactionAll += 100 * weight;
            satisfactionSum += satisfaction * weight;
            const int peace =
                cityTiles ? tile.peace : (record && record->is_object() ? RecordInt(*record, "peace") : 0);
            peaceSupply += peace + 50;
        }
    }
    ReCalcSatis();
}

void CityEconomy::ReCalcSatis() {
    jobDemand = RoundHalfEven(static_cast<float>(currentCityPopulation) * 0.5f);
    satisfactionFinal = satisfactionSum;
    // The growth rate is the satisfied share of the full rate: 300 out of 1000 gives 0.3 * 0.015 =
    // 0.0045 an hour. A map without counted buildings gives 0 and so no growth.
    populGrowthRate = IntRatio(satisfactionSum, satisfactionAll) * kFullGrowthRate;
}

void CityEconomy::AddPeaceSupply(int value) {
    // The upper bound is kept at 0 or more because std::clamp needs its lower bound not to exceed
    // the upper one.
    peaceSupply = std::clamp(peaceSupply + value, 0, std::max(peaceDemand, 0));
}

void CityEconomy::CalcMapLimitAffi() {
    GameManager* state = Game();
    const int level = state ? state->dataJSON["ID"]["CITY_LEVEL"].AsInt() : 0;
    // Half the level rounded up, so the limits widen at every odd level. Level 5 gives 3: camera z
    // from -13.5 to -2 and camera x from -5.6 to 11.9.
    const float a = static_cast<float>(CeilToInt(0.5f * static_cast<float>(level)));
    mapZLimitAffi = a;
    maxCameraZ = a - 5.0f;
    minCameraZ = -10.5f - a;
    mapXLimitAffi = 2.0f * a;
    maxCameraX = 2.0f * a + 5.9f;
    minCameraX = 0.4f - 2.0f * a;
}

// Safety and population change first so that the incomes and the job demand are computed from this
// hour's values.
void CityEconomy::HourStep() {
    ChangePeaceSafety();
    ChangePopul();
    ReCalculateNetValue();
    ReCalcSatis();
}

void CityEconomy::ChangePeaceSafety() {
    // The hourly share of a 5 % daily decay, less what the buildings give: a demand of 960 decays
    // by 2 an hour before the buildings are counted.
    int d = RoundHalfEven(static_cast<float>(safetyDemand) * 0.05f / 24.0f) - safetyFromBuilding;
    int decrement = d >= 0 ? d : 1;
    safetySupply = std::clamp(safetySupply - decrement, 0, std::max(safetyDemand, 0));
    // 0 / 0 stays 0 so that no NaN reaches a figure.
    safetyRatio = IntRatio(safetySupply, safetyDemand);
    // Sent after both the supply and its ratio are updated, so a listener that reads them gets the
    // new values.
    EventManager::Instance().Broadcast("checkEvent", std::string("safety"));
}

void CityEconomy::SaveReducedPopulation(int n) {
    // At least 1 even when the city's room reads 0 (a broken count): a battle never empties the city.
    currentCityPopulation = std::max(1, std::min(currentCityPopulation - n, cityPopulation));
    if (GameManager* state = Game()) state->dataJSON["ID"]["TOTAL_POPULATION"] = currentCityPopulation;
}

void CityEconomy::AddBattlePopulation(int n) {
    // Held as a loss is: at least 1, at most the room (1 when the room reads 0).
    currentCityPopulation = std::max(1, std::min(currentCityPopulation + n, cityPopulation));
    if (GameManager* state = Game()) state->dataJSON["ID"]["TOTAL_POPULATION"] = currentCityPopulation;
}

void CityEconomy::AddBattleSafety(int n) {
    safetySupply = std::min(safetySupply + n, safetyDemand);
    // The ratio is a stored field, so it has to be refreshed with the supply. Both the record and
    // the field then hold the new safety, which LoadUserData reads back.
    safetyRatio = IntRatio(safetySupply, safetyDemand);
    if (GameManager* state = Game()) state->dataJSON["ID"]["SAFETY"] = safetySupply;
}

void CityEconomy::ChangePopul() {
    float r = engine::Random::Game().Range(0.9f, 1.1f);
    // Growth is a share of the room, not of the people living there, so a nearly empty city
    // refills as fast as a fuller one. It rounds up: a room of 1000 at rate 0.015 and r = 1.1
    // gives 16.5, so 17 people.
    int g = CeilToInt(r * (populGrowthRate * static_cast<float>(cityPopulation)));
    // When the room has shrunk below the current population, the surplus leaves in this one step.
    currentCityPopulation = std::clamp(currentCityPopulation + g, 0, std::max(cityPopulation, 0));
    if (GameManager* state = Game()) state->dataJSON["ID"]["TOTAL_POPULATION"] = currentCityPopulation;
    jobDemand = currentCityPopulation / 2;
    EventManager::Instance().Broadcast("checkEvent", std::string("population"));
}
