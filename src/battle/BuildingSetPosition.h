// A building on the battle map: its hit points, the people in it and its money value by size and
// research, its damage smoke, and its fall, which raises a ruin and writes the ruin into the city.
#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "combat/units/BattleBuilding.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class BuildingSetPosition : public engine::Component, public BattleBuilding {
public:
    // Hit points by size and the research level of the buildings' hit points (0 to 5).
    static constexpr std::array<int, 6> size1HP{200, 400, 600, 1000, 1500, 2500};
    static constexpr std::array<int, 6> size2HP{500, 1000, 1500, 2000, 3000, 5000};
    static constexpr std::array<int, 6> size3HP{1000, 2000, 3000, 4000, 6000, 9000};
    // Share of the people left in buildings by the research level of the people in buildings.
    static constexpr std::array<float, 6> reducePeopleDamageRate{1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};

    engine::MaterialPtr matHide;  // see-through look while the hero stands behind the building
    glm::ivec3 relativeVector{0};  // the tile's offset (x, y) from the battle location
    std::string buildingType;      // class letter
    std::string buildingSize;      // size digit
    engine::Ref<engine::GameObject> smokeGroupObj;  // inner buildings only
    int buildingRewardCash = 0;
    int buildingRewardMat = 0;
    engine::Ref<engine::GameObject> itemGroup;
    engine::Ref<engine::GameObject> minimapBuilding;

    // The research level `line` of the player record, held to the tables' last entry.
    static int ResearchLevel(size_t line);

    void Start() override;

    // People, value and safety reward from the size and the material cost of the building.
    void SetBuildingPeopleAndValue(int needMaterial);
    // Cash of commercial and material of industrial buildings.
    void SetRewardValue();
    // The building's square on the minimap.
    void MinimapPosition();
    // Full hit points by size and research (other sizes keep the model's own).
    void SetBuildingHP();
    // Locks out further hits for 0.2 s.
    void NowHittingProcess() override;
    // Shows the damage smokes the remaining hit points call for.
    void CheckDamageSmoke() override;
    // Damage smokes stop, the destruction smoke shows, and hides itself 10 s later.
    void CheckDestroySmoke() override;
    void DisableSmoke();
    // The fall: the building sinks, a ruin rises, the battle is told and the city map keeps the ruin.
    void DestroyBuilding() override;
    // The ruin written into the saved city map at once; a site's row leaves the build queue.
    void SaveDestroyedData();

    bool CallMethod(std::string_view name) override;

private:
    engine::Routine NowHittingRoutine();
    engine::Routine BuildingMoveDown();
    engine::Routine DestroyedBuildingMoveUp();
};
