// A new city at noon drawn by the off-screen renderer, for the city's screenshot tests.
#pragma once

#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "support/GameTestWorld.h"
#include "support/OffscreenRender.h"

class OffscreenCityWorld : public GameTestWorld {
protected:
    // Attaches a 1600 x 720 off-screen renderer, sets the game clock to noon (a game hour is 150
    // real seconds after the test's 6:00), starts a new game and enters the city: the new game's own
    // map, or `map` at `cityLevel` when given. Null, with a failed assertion, when no off-screen
    // backend can be made.
    engine::Renderer* StartNoonCity(const engine::Json* map = nullptr, int cityLevel = -1) {
        engine::Renderer* renderer = AttachOffscreenRenderer(*world);
        if (!renderer) return nullptr;
        clock->SetEpochSeconds(kTestEpoch + 6 * 150);
        RegisterCityScenes();
        StartGame("");  // no save: the title hands a new game to the city
        if (map) GameManager::Instance()->mapDataJSON.Rebind(map->Clone());
        if (cityLevel >= 0) GameManager::Instance()->dataJSON["ID"]["CITY_LEVEL"] = cityLevel;
        world->LoadSceneNow("LocalMap");
        return renderer;
    }
};
