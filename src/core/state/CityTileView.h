// The city's tile grid as the floors below the map read it (the city economy, the battle set-up).
#pragma once

#include <string_view>

// One cell as the economy reads it: the live tile key and the satisfactions its neighbours give it.
struct CityTileInfo {
    std::string_view tileType;
    int rSatis = 0;
    int cSatis = 0;
    int iSatis = 0;
    int peace = 0;  // the building's live peace, with what peace-giving neighbours add
};

// The window on the city's tile grid. The city scene provides one over its tile objects while it
// stands; without one the economy reads the keys of the saved map and no satisfaction.
class CityTileView {
public:
    virtual ~CityTileView() = default;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual CityTileInfo TileAt(int row, int column) const = 0;
};
