// Two glints running round a frame of the inventory page, always at opposite corners.
#pragma once

#include <glm/glm.hpp>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class InventoryEdgeEffect : public engine::Component {
public:
    engine::Ref<engine::GameObject> effect1, effect2;
    float minValue = -0.67f;
    float maxValue = 0.67f;
    glm::vec2 halfSize{100.0f, 100.0f};  // canvas units of a value of 1 from the frame's centre, per axis

    // Both glints start again from their corners each time the frame is shown.
    void OnEnable() override;

private:
    engine::Routine MoveRoutine();
    engine::Routine MoveRoutine2();
    // One leg: the glint's x (or y) moves linearly to `to` over a second, then a second's rest.
    engine::Routine Leg(engine::Ref<engine::GameObject> glint, bool alongX, float to);
    void Place(engine::GameObject* glint, float x, float y) const;
};
