// Data a bullet may carry: its damage and who fired it. It does nothing by itself.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class BulletScript : public engine::Component {
public:
    float dmg = 0.0f;
    engine::Ref<engine::GameObject> attacker;
};
