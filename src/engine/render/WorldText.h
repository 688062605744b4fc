// Text shown at a world point (names over units, damage figures), a fixed size in pixels.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Visual.h"

namespace engine {

class WorldText : public Visual {
public:
    std::string text;
    float fontSize = 24.0f;  // pixels
    Color color = Colors::white;
    std::optional<Color> outline = Color{0.0f, 0.0f, 0.0f, 1.0f};
    bool bold = false;
    glm::vec3 offset{0.0f};  // local offset of the point from the object

    void Collect(ScenePass& pass) override;
};

}  // namespace engine
