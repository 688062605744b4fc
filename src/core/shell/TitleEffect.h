// The title's ambience: camera drifts, a light sweep and its intensity, fire flicker and the blinking
// touch prompt, each a looping routine.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Light;
class Graphic;
}  // namespace engine

class TitleEffect : public engine::Component {
public:
    engine::Ref<engine::GameObject> cameraObj;
    engine::Ref<engine::GameObject> mainLight;
    engine::Ref<engine::Light> mainLightCompo;
    engine::Ref<engine::Graphic> touchSpr;  // the touch prompt
    engine::Ref<engine::Light> fireLight1;
    engine::Ref<engine::Light> fireLight2;
    engine::Ref<engine::GameObject> poiceLightRed;
    engine::Ref<engine::GameObject> poiceLightBlue;

    void Start() override;

private:
    engine::Routine CameraStart();
    engine::Routine CameraDriftX();
    engine::Routine CameraDriftY();
    engine::Routine LightSweep();
    engine::Routine LightIntensity();
    engine::Routine TouchPrompt();
    engine::Routine FireFlicker();
    engine::Routine PoliceLights();  // kept for the scene, never started
};
