// The post-processing volume of a scene's camera: the colour grading and the bloom its look is given.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

struct ColorGradingSettings {
    float temperature = 0.0f;  // cool below 0, warm above
    float contrast = 0.0f;
};

struct BloomSettings {
    float intensity = 0.0f;
};

class PostProcessVolume : public Component {
public:
    ColorGradingSettings colorGrading;
    BloomSettings bloom;
};

}  // namespace engine
