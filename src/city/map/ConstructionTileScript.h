// A construction site on a building tile: it shows the stage of the construction by the time its
// queue row has run, and turns into the finished building.
#pragma once

#include <string>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"

// Construction stage model key ("0", "1", "2") for the seconds a construction has run.
std::string ConstructionStageFor(int elapsedSeconds);

class ConstructionTileScript : public engine::Component {
public:
    bool nowConst = false;  // the tile is under construction
    std::string oldState;   // stage now shown ("" for none)
    std::string newState;   // stage last chosen

    // The tile becomes a running site: stage models from its queue row, the building's influence.
    void StartConstruction();
    // The site ends: the building's model, saved tile, free ground around it offered.
    void FinishConstruction();
    // Shows the stage for the row's elapsed time; the model placed, or null when the stage stayed.
    engine::GameObject* ChangeConstObjStatic(const engine::Json& row);

    // The last queue row at this tile's position (an empty row when there is none).
    engine::Json QueueRow() const;

private:
    engine::Routine RefreshStage();
    engine::RoutineHandle refresh;
};
