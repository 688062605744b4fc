// The city map's tile lists: the empty tiles offered for construction and the positions of the
// buildings, with the city-wide step over every listed building.
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Singleton.h"

namespace engine {
class GameObject;
}

class CityTileLists : public engine::Object, public engine::Singleton<CityTileLists> {
public:
    // The first one made also becomes the clock's hourly building step (TimeController::hourlyBuildingStep).
    CityTileLists();
    ~CityTileLists();
    CityTileLists(const CityTileLists&) = delete;
    CityTileLists& operator=(const CityTileLists&) = delete;

    // Empty tiles where something may be built: "e" a building, "ew" a road, "ewSt" a road straight
    // on from an open road end. Made anew at each city load.
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> constructableTile;
    // Building positions (column, row) without duplicates, in the order the buildings registered.
    std::vector<glm::vec2> buildingTileVectorList;

    // Empty constructable lists "e", "ew", "ewSt" (and the size lists the tile selection keeps).
    void ResetConstructableTile();
    // Puts `tile` on the list `name` unless it is there already.
    void AddConstructable(const std::string& name, engine::GameObject* tile);
    // Takes `tile` off each list named.
    void RemoveConstructable(engine::GameObject* tile, std::initializer_list<const char*> names);
    void AddBuildingTileObjList(int x, int y);
    void RemoveBuildingTileObjList(int x, int y);

    // The step over every listed building: its hourly peace and experience change (isSatis true) or
    // its peace loss under low safety for `days` days. Nothing while the city's tiles do not exist.
    void ChangeAllBuildingPeace(bool isSatis, int days);
    // Replaces the step over the city's buildings (tests); empty runs the real one.
    std::function<void(bool isSatis, int days)> buildingPeaceStep;

private:
    void ChangeAllBuildingPeaceOnMap(bool isSatis, int days);
};
