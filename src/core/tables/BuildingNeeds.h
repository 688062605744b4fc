// The fixed needs of a finished building by class and size: read by the city economy and the data check.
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
