// The city economy's fixed rules: what each building needs, the supply factor and the tile view the totals read.
#pragma once

#include <string_view>

// What one finished building adds to the city's needs, by class and size.
struct BuildingNeeds {
    int jobSupply = 0;
    int electricDemand = 0;
    int waterDemand = 0;
    int peaceDemand = 0;
    int safetyDemand = 0;
};

// The fixed needs of one building of `key` (class letter, size digit, ...); null when the size
// character is not 1, 2 or 3.
const BuildingNeeds* FixedNeedsOf(std::string_view key);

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

// One cell as the economy reads it: the live tile key and the satisfactions its neighbours give it.
struct CityTileInfo {
    std::string_view tileType;
    int rSatis = 0;
    int cSatis = 0;
    int iSatis = 0;
    int peace = 0;  // the building's live peace, with what peace-giving neighbours add
};

// The economy's window on the city's tile grid. The city scene provides one over its tile objects
// while it stands; without one the economy reads the keys of the saved map and no satisfaction.
class CityTileView {
public:
    virtual ~CityTileView() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual CityTileInfo TileAt(int row, int column) const = 0;
};
