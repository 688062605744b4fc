// The battle set-up's window on the city's tile grid: what stands on each cell, read without the city.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

// One cell of the city's tile grid: its live key and the parts of it the battle map copies.
struct CityTileCell {
    std::string tileType;            // the live tile key ("r2_0:90", "w0101", "e0")
    std::string tileClass;           // "r", "w", "e", ...
    std::string tileClassDetail;     // the size digit of a building, the open sides of a road
    std::string tileClassVariation;  // the variation digit
    int rotation = 0;                // the model's turn in degrees
};

// The city scene provides one over its tile objects while it stands (`current`, null otherwise).
class CityTileGrid {
public:
    static inline CityTileGrid* current = nullptr;

    virtual ~CityTileGrid() = default;
    // Rows and columns of the map that stands.
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    // The cell of column x, row y; nullopt where no tile of the city stands.
    virtual std::optional<CityTileCell> CellAt(int x, int y) const = 0;
    // The cell (column, row) of a tile object of the grid; nullopt for any other object.
    virtual std::optional<glm::ivec2> CellOf(const engine::GameObject* tile) const = 0;
};
