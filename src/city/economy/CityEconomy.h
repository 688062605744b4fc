// The city economy: the city's figures (population, incomes, supply and demand, satisfaction, map
// limits) and the rules that compute them from the buildings and the tiles.
#pragma once

#include <string_view>

#include "core/state/CityEconomyHook.h"
#include "core/state/CityTileView.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class BuildingCatalogue;
class WaitBuildScriptDic;
class GameManager;
class HeroStats;

// The factor by which unmet needs cut incomes and build power, from the four supply ratios
// (supply / demand, unclamped): 0.2 with no electricity or no water, 1.0 with every need met.
float SupplyFactor(float electricRatio, float waterRatio, float safetyRatio, float peaceRatio);

// Weight of a building of this size digit in the city's satisfaction: 1, 10 or 50; 0 otherwise.
int SatisfactionWeight(char sizeDigit);

// Research line whose level raises the population room of every building by 10 % a level.
inline constexpr const char* kPopulationResearchKey = "6";
// Research points the city hall gives every income period, and its own build power.
inline constexpr int kCityHallResearchPoints = 100;
inline constexpr int kCityHallBuildPower = 100;
// Share of the population room that a fully satisfied city grows by each game hour.
inline constexpr float kFullGrowthRate = 0.015f;

// Lives on the game state's object and goes with it; while it stands it is the CityEconomyHook the
// floors below the city reach. It reads the player record and the saved map of the game state and
// writes the building bonuses of the hero it is given, by default the live ones.
class CityEconomy : public engine::Component, public CityEconomyHook, public engine::Singleton<CityEconomy> {
public:
    CityEconomy() = default;
    // The economy of `game` and `hero` (a game state outside the scene, as the tests make).
    CityEconomy(GameManager& game, HeroStats& hero) : game(&game), hero(&hero) {}

    int cityPopulation = 0;         // population room given by the buildings
    int currentCityPopulation = 0;  // people living in the city ("TOTAL_POPULATION")
    float populGrowthRate = 0.0f;   // share of cityPopulation added per game hour
    int totalDailyIncome = 0;       // gold, material and crystal the buildings would give
    int totalDailyMatIncome = 0;
    int totalDailyCryIncome = 0;
    int dailyIncome = 0;  // the incomes actually paid, after the supply factor
    int dailyMatIncome = 0;
    int dailyCrystalIncome = 0;
    int totalBuildPower = 0;  // build power before and after the supply factor
    int buildPower = 0;
    int dailyRPIncome = 0;  // research points per income period
    int electricSupply = 0;
    int electricDemand = 0;
    int waterSupply = 0;
    int waterDemand = 0;
    int jobSupply = 0;
    int jobDemand = 0;    // half the current population
    int peaceSupply = 0;  // peace given by the buildings' tiles
    int peaceDemand = 0;
    int safetySupply = 0;  // the city's safety ("SAFETY"), decaying hourly
    int safetyDemand = 0;
    int safetyFromBuilding = 0;  // safety the buildings give each hour
    float safetyRatio = 0.0f;    // safetySupply / safetyDemand, kept by the hourly step
    int satisfactionSum = 0;     // weighted satisfaction of the buildings
    int satisfactionAll = 0;     // its maximum
    int satisfactionFinal = 0;   // the value shown
    float mapXLimitAffi = 0.0f;  // map and camera limits that follow from the city level
    float mapZLimitAffi = 0.0f;
    float maxCameraX = 0.0f;
    float maxCameraZ = 0.0f;
    float minCameraX = 0.0f;
    float minCameraZ = 0.0f;
    // The city scene's tile grid while it stands; without it the totals read the saved map.
    const CityTileView* cityTiles = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The safety and the population from the player record ("SAFETY", "TOTAL_POPULATION").
    void LoadUserData();
    // Recomputes every building-driven figure and the hero's building bonuses, then the paid incomes.
    void BuildingStatApply() override;
    // The same over a given catalogue and building counts (BuildingStatApply uses the catalogue and the
    // city's counts that stand).
    void BuildingStatApply(const BuildingCatalogue& catalogue, const WaitBuildScriptDic& districtCounts);
    void ResetCityVariable();
    // Adds (or with isRemove takes away) the fixed needs of buildingCount buildings of key.
    void CalculateSupplyDemand(std::string_view key, int buildingCount, bool isRemove);
    // Applies one effect ("population", 12) of buildingCount buildings of size buildingSize.
    void BuildingStatKeyToStatData(std::string_view statKey, float value, int buildingSize, int buildingCount);
    // The paid incomes and build power after the supply factor.
    void ReCalculateNetValue();
    // Satisfaction and peace from the map's tiles, then ReCalcSatis.
    void CalcAllTileSatisAndPeace();
    // Final satisfaction and growth rate.
    void ReCalcSatis();
    // peaceSupply = clamp(peaceSupply + value, 0, peaceDemand).
    void AddPeaceSupply(int value);
    // Map and camera limits from "CITY_LEVEL".
    void CalcMapLimitAffi();
    // The hourly step: ChangePeaceSafety, ChangePopul, then the paid incomes and satisfaction.
    void HourStep() override;
    // Safety decays by 5 % of its demand a day less what the buildings give (at least 1 an hour).
    void ChangePeaceSafety();
    // The population grows by the growth rate (x 0.9 to 1.1) of its room, held within the room.
    void ChangePopul();

    int CurrentPopulation() const override { return currentCityPopulation; }
    void SaveReducedPopulation(int n) override;
    void AddBattlePopulation(int n) override;
    void AddBattleSafety(int n) override;
    bool HasCountError() const override { return peaceDemand == 0 || safetyDemand == 0 || cityPopulation == 0; }

private:
    // The game state and the hero it works on (null when none stands).
    GameManager* Game() const;
    HeroStats* Hero() const;

    GameManager* game = nullptr;  // null: the live game state
    HeroStats* hero = nullptr;    // null: the live hero's stats
};
