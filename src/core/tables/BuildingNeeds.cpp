// The fixed needs of a finished building by class and size: read by the city economy and the data check.
#include "core/tables/BuildingNeeds.h"

#include <array>

namespace {

// Fixed needs per finished building: residential, commercial, industrial, then every special class;
// sizes 1, 2 and 3.
constexpr std::array<BuildingNeeds, 3> kResidentialNeeds{
    {{0, 5, 10, 100, 3}, {0, 20, 45, 100, 10}, {0, 100, 300, 100, 50}}};
constexpr std::array<BuildingNeeds, 3> kCommercialNeeds{
    {{4, 10, 5, 100, 3}, {16, 50, 30, 100, 10}, {160, 350, 150, 100, 50}}};
constexpr std::array<BuildingNeeds, 3> kIndustrialNeeds{
    {{5, 12, 12, 100, 3}, {22, 65, 65, 100, 10}, {215, 420, 420, 100, 50}}};
constexpr std::array<BuildingNeeds, 3> kSpecialNeeds{
    {{20, 20, 20, 100, 10}, {100, 100, 100, 100, 50}, {500, 500, 500, 100, 50}}};

}  // namespace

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
