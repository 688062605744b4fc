// An extruded block: a box of `size` around `center`, in the material colour with an optional top colour.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/render/Visual.h"

namespace engine {

class BoxVisual : public Visual {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};         // local offset of the box's middle
    std::optional<Color> topColor;  // colour of the +y face; the material colour otherwise

    void Collect(ScenePass& pass) override;
    float BoundingRadius() const override;
};

}  // namespace engine
