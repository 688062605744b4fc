// A unit's AI driver: whether the unit is bound, and the attack power it returns to.
#pragma once

#include "engine/scene/Component.h"

class AIAction : public engine::Component {
public:
    bool isBind = false;    // true while the unit is bound and may not act
    float originPower = 0;  // base attack power, to which power returns after temporary changes
};
