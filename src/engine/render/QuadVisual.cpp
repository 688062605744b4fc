// The one face of a quad visual.
#include "engine/render/QuadVisual.h"

#include "engine/render/ScenePass.h"

namespace engine {

// Places the four corners of a quad in the plane its facing picks, takes them to world space and
// adds them to the pass as one face.
void QuadVisual::Collect(ScenePass& pass) {
    const glm::mat4 world = transform().WorldMatrix();
    glm::vec2 h = size * 0.5f;
    glm::vec3 local[4];
    glm::vec3 normal;
    if (facing == QuadFacing::Up) {
        local[0] = {-h.x, 0, h.y}, local[1] = {h.x, 0, h.y}, local[2] = {h.x, 0, -h.y}, local[3] = {-h.x, 0, -h.y};
        normal = {0, 1, 0};
    } else {
        local[0] = {-h.x, h.y, 0}, local[1] = {h.x, h.y, 0}, local[2] = {h.x, -h.y, 0}, local[3] = {-h.x, -h.y, 0};
        normal = {0, 0, -1};
    }
    glm::vec3 points[4];
    for (int i = 0; i < 4; ++i) points[i] = glm::vec3(world * glm::vec4(center + local[i], 1.0f));
    // The inverse transpose keeps the normal at right angles to the quad under uneven scale.
    glm::vec3 n = glm::transpose(glm::inverse(glm::mat3(world))) * normal;
    float length = glm::length(n);
    if (length < 1e-8f) return;
    pass.AddFace(points, 4, n / length, DrawColor(), doubleSided);
}

}  // namespace engine
