// Shared ids and constants of the city map: grid capacity, tile cells, neighbour directions.
#pragma once

#include <array>
#include <optional>

#include <glm/glm.hpp>

// Capacity of the city's tile grid: columns and rows.
inline constexpr int kMaxMapX = 50;
inline constexpr int kMaxMapY = 30;
// Every tile object is scaled to one fourteenth; its models are authored at fourteen times the cell.
inline constexpr float kTileScale = 0.071428575f;
// World size of one grid cell, and the shift from a cell's corner to its middle.
inline constexpr float kCellSize = 0.5f;
inline constexpr float kCellHalf = 0.25f;
// Model units of one cell (kCellSize / kTileScale).
inline constexpr float kModelCell = 7.0f;
// The peace range of a building.
inline constexpr int kMinPeace = -50;
inline constexpr int kMaxPeace = 50;

// One cell of the map: x the column, y the row (both from 0).
struct TileCell {
    int x = 0;
    int y = 0;
    bool operator==(const TileCell&) const = default;
};

// A calling position that names no tile at all; never the real tile (0, 0).
using OptionalCell = std::optional<TileCell>;
inline constexpr OptionalCell kNoTile = std::nullopt;

// The four neighbour directions, always in this order: up (row - 1), right, down, left.
inline constexpr std::array<glm::ivec2, 4> kNeighbourSteps{{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
