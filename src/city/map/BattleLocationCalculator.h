// Battle locations on the city map: the battle area around a tile, the rule's mean peace and the
// evaluation of every road when the player looks for a place to fight.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

class LocalMapUIViewController;

// The battle area of a tile: the 5 x 5 block around it, clipped to the map (bounds inclusive).
struct BattleArea {
    int minX = 0, maxX = -1, minY = 0, maxY = -1;
};
BattleArea BattleAreaAround(int x, int y, int maxMapX, int maxMapY);
// Mean peace of a battle area: total / count in single precision, halves to the even neighbour; 0 for none.
int PeaceAverage(int peaceTotal, int buildingCount);
// A building counts in a battle area when its class is none of "e" (ground, ruins), "w" and "W".
bool IsBattleAreaBuilding(const std::string& tileType);
// The mean peace at or below which a road's area calls for a battle.
inline constexpr int kBattlePeaceLimit = 44;

class BattleLocationCalculator : public engine::Component {
public:
    engine::Ref<engine::GameObject> selectBattleLocationObj;  // the picker

    // True when the villain gauge is full, which also marks the coming battle as the story battle;
    // the HUD's battle button asks it. Unset: never a boss battle.
    static inline std::function<bool()> bossBattleCheck;

    // Every road (row by row) applies the rule; then the picker shows.
    void ShowRoadPeaceAverage();
};

// The battle flow's objects under the HUD's canvas and in the city: the calculator, the picker, the
// pre-battle page, the boss warning, the battle-zone marker and the event loader, handed to the HUD.
void BuildBattleFlow(LocalMapUIViewController& hud);
