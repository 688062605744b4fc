// The component every city tile carries: its key and its parts, its cell, the figures that buildings
// spread to it, the choice and turn of its model, collapse into a ruin and clearing of a ruin.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class GeneralTileScript : public engine::Component {
public:
    bool isContructable = true;  // false outside the part of the map the city level opened
    glm::vec2 myPosition{0.0f};  // x the column, y the row
    int posX = 0;                // myPosition rounded
    int posY = 0;
    std::string tileType;                 // the tile key as live on the map
    glm::vec2 originRoadDirection{0.0f};  // unit step to what the model faces; (0,0) unset
    std::string m_tileClass;
    std::string m_tileClassDetail;
    std::string m_tileClassVariation;
    int m_rotateAngle = 180;  // yaw of the model, saved as "rotation"
    int rSatis = 0;           // satisfactions the neighbours give (live only)
    int cSatis = 0;
    int iSatis = 0;
    int buildingPeace = 0;       // live peace, including what peace-giving neighbours add
    int minBuildingPeace = -50;  // the peace floor that peace-giving neighbours raise
    int exp = 0;
    // The part of buildingPeace that the neighbours' peace influence added (after the clamps). It is
    // spread again at every city load, so the saved "peace" leaves it out.
    int peaceFromInfluence = 0;

    void Start() override;

    // Enters the tile into the grid, rounds the position and parses the key into its parts.
    void UpdateThisObject();
    // Writes key, parts, rotation and peace into the tile's record of the saved map.
    void SaveTileChange(bool flag = false);
    void ChangeTileType(const std::string& tileClass, const std::string& detail, const std::string& variation);
    // Rebuilds the tile's models from its parsed key (ground draws a fresh variation).
    void ChangeBuildingObject();
    // Takes every child object (models, marks, lamps) off the tile.
    void RemoveBuildingObject();
    // Turns the model to face the tile's road, or to the saved rotation.
    void RotateBuilding(engine::GameObject* model);
    // Peace and experience from the record (a null reads as 0).
    void LoadCurrentPeaceAndExp();
    void ResetExp();
    // The building collapses into a ruin.
    void DestroyThisBuilding();
    // A ruin is cleared to ground; returns the material given back (40 % to 49 % of the building's).
    int ChangeThisTileToEmptyTile();

    // The peace that the record keeps: the live peace without the neighbours' influence.
    int SavedPeace() const;
    // The tile's model (its first child), or null.
    engine::GameObject* Model() const;
};
