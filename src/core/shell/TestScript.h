// The light test of a scene under construction: the sun off and the buildings glowing, or the reverse.
#pragma once

#include "engine/scene/Component.h"

class TestScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> sunLight;       // the sun object
    engine::Ref<engine::GameObject> buildingGroup;  // parent of the test buildings
    engine::Ref<engine::GameObject> buildingObj;    // one test building
    float val = 0.0f;                               // the glow to test (a grey brightness, held to 0..1)
    bool toggle = false;                            // the per-building override is on

    // Hides the sun; every building's shared material glows grey `val`.
    void LightOn();
    // Shows the sun; the glow goes black. Also at quit.
    void LightOff();
    // buildingObj's shared material glows grey `val`.
    void ChangeMat();
    // Flips `toggle`: on gives buildingObj's visual a green "_EmissionColor2" override, off removes it.
    void ChangeMaterialColor();

    void OnApplicationQuit() override { LightOff(); }

private:
    void SetGroupEmission(float brightness);
};
