// Draws the posed slots of the skeleton on the same object.
#include "engine/render/SkeletonVisual.h"

#include <cmath>

#include "engine/anim/Skeleton.h"
#include "engine/render/ScenePass.h"

namespace engine {

void SkeletonVisual::Collect(ScenePass& pass) {
    auto* skeleton = gameObject->GetComponent<Skeleton>();
    if (!skeleton) return;
    const glm::mat4 world = transform().WorldMatrix();
    glm::vec3 n = glm::transpose(glm::inverse(glm::mat3(world))) * glm::vec3(0.0f, 0.0f, -1.0f);
    float length = glm::length(n);
    if (length < 1e-8f) return;
    n /= length;
    // Later slots lie a hair nearer the viewer, so the draw order of the figure holds.
    float layer = 0.0f;
    for (const Skeleton::DrawnSlot& slot : skeleton->Pose()) {
        layer -= 0.002f;
        if (slot.color.a < 0.01f) continue;
        float radians = slot.rotation * 3.14159265f / 180.0f;
        glm::vec2 along{std::cos(radians), std::sin(radians)}, across{-along.y, along.x};
        glm::vec2 h = slot.size * 0.5f;
        // A slot's height runs along its bone, its width across.
        glm::vec2 corners[4] = {slot.position - along * h.y + across * h.x, slot.position + along * h.y + across * h.x,
                                slot.position + along * h.y - across * h.x, slot.position - along * h.y - across * h.x};
        glm::vec3 points[4];
        for (int i = 0; i < 4; ++i) points[i] = glm::vec3(world * glm::vec4(corners[i].x, corners[i].y, layer, 1.0f));
        pass.AddFace(points, 4, n, slot.color * DrawColor(), true);
    }
}

}  // namespace engine
