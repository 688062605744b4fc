// Where and what the city builds by itself for a sector's full store: an unlocked building of the
// sector's class and size on the best-satisfied free tile, or a road beside the roads.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

class InvestLocationFinder : public engine::Component {
public:
    std::vector<std::string> constructableResi_1, constructableResi_2, constructableResi_3;
    std::vector<std::string> constructableComm_1, constructableComm_2, constructableComm_3;
    std::vector<std::string> constructableIndu_1, constructableIndu_2, constructableIndu_3;
    std::vector<engine::Ref<engine::GameObject>> proper75OverList, proper50OverList, proper25OverList, proper0OverList;
    std::vector<engine::Ref<engine::GameObject>> properRoadStTileList, properRoadTileList;

    void Start() override { SetInit(); }

    // The default buildings unlocked, then the unlocked keys split by class and size.
    void SetInit();
    void SplitContructableBuilding();
    // Starts one automatic construction of the class ("infra", "r", "c", "i") and size; false when
    // there is no key, no tile or not enough free build power (each logged).
    bool Build(const std::string& buildingClass, int buildingSize);
    // The key to build, "" when none.
    std::string SelectBuiling(const std::string& buildingClass, int buildingSize);
    // The tile to build on, null when none.
    engine::GameObject* SelectBuildTile(const std::string& buildingClass);

private:
    void FindProferTile(const std::string& buildingClass);
    const std::vector<std::string>* SizeList(char buildingClass, int size) const;
};
