// A flat quad: a ground tile lying in the x-z plane facing up, or an upright panel facing -z.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Visual.h"

namespace engine {

enum class QuadFacing { Up, Back };

class QuadVisual : public Visual {
public:
    glm::vec2 size{1.0f};  // x by z (Up) or x by y (Back), local units
    glm::vec3 center{0.0f};
    QuadFacing facing = QuadFacing::Up;
    bool doubleSided = false;

    void Collect(ScenePass& pass) override;
    float BoundingRadius() const override { return glm::length(center) + glm::length(size) * 0.5f; }
};

}  // namespace engine
