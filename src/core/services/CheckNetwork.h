// The network reachability check, with its notice when the device is offline.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class CheckNetwork : public engine::Component, public engine::Singleton<CheckNetwork> {
public:
    void Awake() override;
    void OnDestroy() override;
    // True in the tutorial or when online; otherwise shows the network notice and returns false.
    bool CheckNetworkConnection();
};
