// The six faces of a box visual.
#include "engine/render/BoxVisual.h"

#include "engine/render/ScenePass.h"

namespace engine {

// Bounds the box by a sphere around its own origin and turns it into up to six shaded quads for
// the pass. The radius adds the centre's offset to half the diagonal: size (2, 2, 1) with centre
// (0, 1, 0) gives 1 + 1.5 = 2.5, before any world scale.
float BoxVisual::BoundingRadius() const { return glm::length(center) + glm::length(size) * 0.5f; }

void BoxVisual::Collect(ScenePass& pass) {
    const glm::mat4 world = transform().WorldMatrix();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    const glm::vec3 h = size * 0.5f;
    glm::vec3 corner[8];
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i picks +x, bit 1 +y and bit 2 +z, so corner 5 (binary 101) is (+x, -y, +z).
        // The face table below depends on this numbering.
        glm::vec3 local = center + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        corner[i] = glm::vec3(world * glm::vec4(local, 1.0f));
    }
    struct FaceDef {
        int a, b, c, d;
        glm::vec3 normal;
    };
    static const FaceDef faces[6] = {
        {2, 3, 7, 6, {0, 1, 0}},   // top
        {0, 4, 5, 1, {0, -1, 0}},  // bottom
        {1, 5, 7, 3, {1, 0, 0}},   // +x
        {0, 2, 6, 4, {-1, 0, 0}},  // -x
        {4, 6, 7, 5, {0, 0, 1}},   // +z
        {0, 1, 3, 2, {0, 0, -1}},  // -z
    };
    const Color base = DrawColor();
    for (int f = 0; f < 6; ++f) {
        const FaceDef& face = faces[f];
        glm::vec3 points[4] = {corner[face.a], corner[face.b], corner[face.c], corner[face.d]};
        glm::vec3 normal = normalMatrix * face.normal;
        float length = glm::length(normal);
        if (length < 1e-8f) continue;  // squashed flat along this axis
        Color color = f == 0 && topColor ? Color(glm::vec3(*topColor), base.a * topColor->a) : base;
        pass.AddFace(points, 4, normal / length, color);
    }
}

}  // namespace engine
