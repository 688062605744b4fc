// Lights of the scene: directional (like the sun, shining along the object's forward axis) or point
// (fading to nothing at its range); faces are shaded by Lambert's rule plus the ambient colour.
#pragma once

#include <vector>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Colors::white;
    float intensity = 1.0f;
    float range = 10.0f;                 // point lights only
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers this light shines on
    // Rendering layers this light shines on: visuals whose renderingLayerMask shares a bit.
    uint32_t renderingLayerMask = 0xFFFFFFFFu;

    // Every live light, in creation order.
    static const std::vector<Light*>& All();
};

// Scene-wide lighting settings.
struct RenderSettings {
    static inline Color ambientLight{0.42f, 0.42f, 0.46f, 1.0f};
    // Used when no light is on, so unlit test scenes still show their shapes.
    static inline bool defaultLightWhenUnlit = true;
};

}  // namespace engine
