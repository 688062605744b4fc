// Sprites in the world as billboards or flat quads.
#include "engine/render/SpriteVisual.h"

#include <cmath>

#include "engine/render/ScenePass.h"

namespace engine {

void SpriteVisual::Collect(ScenePass& pass) {
    if (color.a <= 0.0f) return;
    SpriteLook look{spriteKey, label, color * DrawColor(), flipX, flipY};
    if (billboard) {
        glm::vec3 scale = transform().LossyScale();
        // Mirrored objects have negative scale; the absolute value keeps the billboard's size
        // positive.
        pass.AddBillboard(transform().Position(), {size.x * std::abs(scale.x), size.y * std::abs(scale.y)}, look);
        return;
    }
    const glm::mat4 world = transform().WorldMatrix();
    glm::vec2 h = size * 0.5f;
    // Local y points up, so +h.y comes first to give top left, top right, bottom right, bottom
    // left.
    const glm::vec3 local[4] = {{-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, {-h.x, -h.y, 0}};
    glm::vec3 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(world * glm::vec4(local[i], 1.0f));
    // The inverse transpose keeps the normal perpendicular to the quad under uneven scale, but not
    // of unit length, hence the division below.
    glm::vec3 normal = glm::transpose(glm::inverse(glm::mat3(world))) * glm::vec3(0, 0, -1);
    float length = glm::length(normal);
    if (length < 1e-8f) return;
    pass.AddFlatSprite(corners, normal / length, look, doubleSided);
}

}  // namespace engine
