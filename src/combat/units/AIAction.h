// A unit's AI driver; for now only what the city half reads of it (whether the unit is bound).
#pragma once

#include "engine/scene/Component.h"

class AIAction : public engine::Component {
public:
    bool isBind = false;    // true while the unit is bound and may not act
    float originPower = 0;  // base attack power, to which power returns after temporary changes
};
