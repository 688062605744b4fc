// On a child of an enemy: a second after the battle is unpaused, the enemy starts hunting the hero.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class EnemyDetectUserScript : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine DetectRoutine();
};
