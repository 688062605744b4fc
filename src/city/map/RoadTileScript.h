// A road tile: its four open flags from the key "w" + flags, joining with neighbouring roads,
// offering the ground around it for construction, whether it may be removed, and its street lamps.
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "city/map/MapTypes.h"
#include "engine/scene/Component.h"

class GeneralTileScript;

class RoadTileScript : public engine::Component {
public:
    bool canBattleLocation = false;  // battle-location figures, set by the battle-location flow
    int peaceTotal = 0;
    int peaceAvg = 0;
    std::array<bool, 4> openDirectionBool{};  // open toward up, right, down, left
    std::array<std::string, 4> nearTileType;  // neighbours' keys as last read
    int passDirectionX = 100;                 // direction whose neighbour lies outside the columns; 100 none
    int passDirectionY = 100;                 // the same for rows
    engine::Ref<GeneralTileScript> generalTileScript;
    int posX = 0;
    int posY = 0;

    void Start() override;

    // Reads the flags from the key, rebuilds the model and joins the neighbours 0.1 s later.
    void SetTileData();
    void GetTileData();
    // A road under construction opens straight ahead, away from the road it grows from.
    void CheckOpenDirectionConst(glm::vec2 originOpenDirection);
    // Refreshes the four neighbours: ground is offered for construction, roads open toward this one,
    // buildings re-offer their ground. `callTile` is whoever asked (no tile: kNoTile).
    void CheckNearConstruct(OptionalCell callTile, bool isRemove);
    // Opens the flag toward a neighbouring road (directionInt > 3 counts from the other side).
    void MergeRoad(int directionInt);
    // True when no building beside the road has it as its only road.
    bool CheckThisRoadDestroyable() const;
    // Starts the lamp routine: lamps show while the clock says they are on.
    void EnableLight();
    // The four flags as "1"/"0" in direction order.
    std::string FlagText() const;

    // --- Battle locations ---
    // The battle-location rule for this road: peace figures of its battle area; a road that qualifies
    // glows by its mean peace and becomes tappable. Returns whether it qualifies.
    bool CalculateSingleRoadPeace();
    // After a battle here: every building of the area gains (won) or loses (lost) 10 peace and 20 experience.
    void ChangePeaceAndExp(bool isWin);
    // The road surface that glows and takes the picker's taps (the model's first child), or null.
    engine::GameObject* BattleGlowPart() const;

private:
    void CheckOpenDirection();
    engine::Routine RoadConstructRoutine();
    engine::Routine LampRoutine();
    engine::RoutineHandle lampRoutine;
};
