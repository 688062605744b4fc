// The hero's healing between battles on the city map: a share of its health every full minute, or a
// full recovery counted down after a battle lost on 0 HP; time away from the game counts in both.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class HPRecover : public engine::Component, public engine::Singleton<HPRecover> {
public:
    void Awake() override;
    void OnDestroy() override;

    // A healing item has set the HP ratio: the full recovery (if any) ends here.
    void RecoverByItem();
    // The recovery hint with the heal per minute of the research level.
    void SetRecoveryText();
};
