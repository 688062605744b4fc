// A breakable box of the battle: the hero's touch breaks it and leaves a heal pickup where it stood.
#pragma once

#include <string>

#include "engine/scene/Component.h"

class BoxScript : public engine::Component {
public:
    std::string itemHeal;  // object template of the heal pickup left behind

    // The box keeps its z at its y, as the battle's 2D objects stand.
    void Update() override;
    // A 2D trigger whose parent is the hero ("userUnit") breaks the box.
    void OnTriggerEnter(engine::Collider* other) override;
};
