// What the city map asks of the build queue above it. The build queue installs these hooks while it
// stands; an empty hook does nothing.
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

struct CityMapHooks {
    // The map's tiles were just built: the finished buildings are counted from them and the build
    // power of the queued sites is taken up again.
    static inline std::function<void()> mapBuilt;
    // The building on `tile` collapsed: it is removed and its tile becomes a ruin.
    static inline std::function<void(engine::GameObject* tile)> buildingCollapsed;
    // A building starts its automatic upgrade to `key`, taking `seconds`, on its model `model` of `tile`.
    static inline std::function<void(const std::string& key, int seconds, engine::GameObject* model,
                                     engine::GameObject* tile)>
        automaticUpgrade;
};
