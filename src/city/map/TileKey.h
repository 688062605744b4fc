// The tile key ("r1_0", "w0101", "edestroy", "r2_0:90") split into its parts, and the small rules on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

// The parsed parts of a tile key.
struct ParsedTileKey {
    std::string tileClass;      // first character: "e", "w", "W", "r", "c", "i" or a special class
    std::string detail;         // size digit, road flags, "0", "destroy", "const"
    std::string variation;      // "0" for a key without "_"
    bool hasVariation = false;  // the key had "_" (a key without one resets the rotation to 180)
};

// Splits a key as the tiles read it: a key without "_" gives the first character, the rest trimmed
// and "0"; with "_" the part after it runs up to the first ":".
ParsedTileKey ParseTileKey(std::string_view key);

// The catalogue key of a building tile key: the part before ":" ("r2_0" for "r2_0:90").
std::string CatalogueKeyOf(std::string_view tileKey);

// Model yaw facing a road in direction (dx, dy): (0,-1) 0, (1,0) 90, (0,1) 180, (-1,0) 270.
int AngleFromDirection(glm::ivec2 direction);
// The direction a yaw faces; nullopt for an angle that is not 0, 90, 180 or 270.
std::optional<glm::vec2> DirectionFromAngle(int angle);

// Material given back for clearing a ruin: material x 0.01 x roll (roll 40..49), rounded half to even.
int RuinRefund(int material, int roll);

// The part of the map that a city level has opened, bounds inclusive.
struct OpenArea {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool Contains(int x, int y) const { return minY <= y && y <= maxY && minX <= x && x <= maxX; }
};
// The open area for "CITY_LEVEL" on a map of mapX columns and mapY rows; levels outside 0..10 are
// held to that range.
OpenArea OpenAreaForLevel(int cityLevel, int mapX, int mapY);

// The scene name of the tile of row y, column x: "(x, -y, 0)".
std::string TileObjectName(int x, int y);

// True for a key the map can stand on a tile: ground, ruin, a finished road with four 0/1 flags, or a
// building of the catalogue (optionally with ":" and a rotation). `isBuildingKey` decides buildings.
template <typename IsBuildingKey>
bool IsLoadableTileKey(std::string_view key, IsBuildingKey&& isBuildingKey);

bool IsGroundKey(std::string_view key);
bool IsRoadKey(std::string_view key);

template <typename IsBuildingKey>
bool IsLoadableTileKey(std::string_view key, IsBuildingKey&& isBuildingKey) {
    if (key.empty()) return false;
    if (key[0] == 'e') return IsGroundKey(key);
    if (key[0] == 'w') return IsRoadKey(key);
    if (key.size() < 4) return false;
    if (key.size() > 4 && key[4] != ':') return false;
    return isBuildingKey(key.substr(0, 4));
}
