// A thunder strike that runs by itself: a warning circle for two seconds, then three bolts a moment
// apart, then the strike removes itself with its bolts.
#pragma once

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

class ThunderAttack : public engine::Component {
public:
    std::string thunderProjectile;                  // template of one bolt
    engine::Ref<engine::GameObject> cautionCircle;  // the warning sprite
    engine::Ref<engine::GameObject> m_attacker;     // the unit the bolts' hits are credited to
    float thunderInterval = 0.1f;                   // seconds between bolts
    engine::Ref<engine::GameObject> thunderGroup;

    void Start() override;
    void CreateThunder();

private:
    engine::Routine Strike();
};
