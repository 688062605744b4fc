// The start of a battle chosen in the city: the city tiles around the battle location copied into the
// battle state's grids, then the battle scene (or a story battle's dialogue first) through the loading page.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class EventLoader : public engine::Component {
public:
    glm::ivec3 eventPosition{0};  // the battle location as the battle starts

    // Copies the tiles and loads the next scene.
    void CallEvent();
    // Fills MainBattleManager's four grids from the city tiles around eventPosition.
    void CopyBattleTiles();
};
