// The flight of material icons when loot is invested: out from the middle, then one by one to the counter.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

class InvestEffect : public engine::Component {
public:
    engine::Ref<engine::GameObject> matGroup;  // its children are the icons
    std::vector<engine::Ref<engine::GameObject>> matObj;

    void Start() override;
    // Plays the flight once.
    void Show();

    // An icon group of `count` material icons under `parent` (the camera, so they fly over the view),
    // hidden, with this effect on it.
    static InvestEffect* Build(engine::GameObject* parent, int count);

private:
    void CollectIcons();
    engine::Routine ShowRoutine();
};
