// The battle camera's post-processing: the day and night grading of the game clock applies to it, and
// it is on exactly when the graphics setting turns post-processing on.
#pragma once

#include "engine/scene/Component.h"

class MainBattleCameraController : public engine::Component {
public:
    bool postProcessingEnabled = false;  // the camera's post-processing layer is on

    void Start() override;
    void SetPostProcessing();
};
