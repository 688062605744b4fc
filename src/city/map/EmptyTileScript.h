// Empty ground and ruins: membership in the constructable lists, laying a queued road on the tile
// and starting a queued building on it, with the direction the building will face.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "city/map/MapTypes.h"
#include "engine/scene/Component.h"

class EmptyTileScript : public engine::Component {
public:
    std::array<bool, 4> openDirectionBool{};    // the new road's open flags: up, right, down, left
    std::string roadType;                       // those flags as "1"/"0"
    glm::vec2 m_originRoadDirection{0.0f};      // toward the road or building that last offered this tile
    std::vector<glm::vec2> roadVectorList;      // facing candidates toward neighbouring roads
    std::vector<glm::vec2> buildingVectorList;  // facing directions of neighbouring buildings

    // Joins list "e" (a building may be placed) if not in it.
    void AddConstructableTile(glm::vec2 direction);
    // Joins "ewSt" when the road opens toward this tile, else "ew" (a road may be laid).
    void AddConstructRoadTile(glm::vec2 direction, bool open);
    // Leaves "e", "ew" and "ewSt".
    void RemoveConstructableTile();
    // The last queue row gets this tile's position.
    void SaveLocationToJSON();
    // A queued road starts here: road site "W0000", open away from where it grows from.
    void StartConstructRoad();
    void ChangeTileObjectToRoadConst();
    // A queued building starts here, facing a neighbouring road (or lining up with a building).
    void ConstructBuilding(const std::string& key);
    // Finds facing candidates and re-offers the tile to "e" when a road or a road-touching building
    // is beside it. `callTile` (kNoTile for nobody) is left out of the check.
    void CheckNearTile(bool isBuilding, OptionalCell callTile);
    void ChoiceOneDirection();
    // The queued road on this tile is finished.
    void ConstructRoad();
};
