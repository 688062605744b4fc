// Drives the platform services from the loop: the rewarded video's countdown and the cloud writes.
#pragma once

#include "engine/scene/World.h"

namespace engine {

class PlatformPump : public Subsystem {
public:
    void Update() override;
};

}  // namespace engine
