// The construction page's one start of every construction (player, investment, automatic upgrade),
// and the default set of unlocked buildings. The page itself (lists, prices, tile choice) builds on it.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class ConstPageController : public engine::Component {
public:
    static ConstPageController* instance;

    void Awake() override;
    void OnDestroy() override;

    // Takes the material, appends the build-queue row holding its build power and places the site.
    // An automatic upgrade of the building on `tile` (whose model is `model`) costs nothing and
    // turns that building into its upgrade site. Returns false when the material does not suffice.
    static bool StartConstruction(const std::string& key, int time, int material, int buildPower,
                                  engine::GameObject* model, bool isAutomatic, engine::GameObject* tile = nullptr);
    // Appends the default unlock set to "CONSTRUCTABLE": each key not among those it held at the start.
    static std::string AddDefaultBuilding(const std::string& constructable);
    // The same on the player record.
    static void AddDefaultBuilding();
};
