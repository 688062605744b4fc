// The game's collision layers: the city's ground tiles and the buildings and roads that taps pick.
#pragma once

inline constexpr int kGroundLayer = 10;    // "Ground": the city's ground tiles
inline constexpr int kBuildingLayer = 11;  // "Building": buildings and roads that taps pick
