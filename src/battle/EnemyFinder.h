// The enemies that entered a trigger of the hero, for the hero's skills to read.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class EnemyFinder : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> preTargetList;  // every one so far, never emptied
    engine::Ref<engine::GameObject> preTarget;                   // the last one

    void OnTriggerEnter(engine::Collider* other) override;
};
