// The ending scene's component: the game's time runs at its normal pace there.
#pragma once

#include "engine/scene/Component.h"

class EndingScript : public engine::Component {
public:
    void Start() override;
};
