// A sprite in the world: a procedural shape and label chosen by its sprite key, facing the camera
// (billboard) or lying flat in the object's x-y plane facing -z.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/render/Visual.h"

namespace engine {

class SpriteVisual : public Visual {
public:
    std::string spriteKey;
    std::string label;            // empty: the key's own label
    glm::vec2 size{1.0f};         // world units before the object's scale
    Color color = Colors::white;  // tint; its alpha fades the sprite
    bool flipX = false, flipY = false;
    bool billboard = true;
    bool doubleSided = true;  // flat sprites only

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    void Collect(ScenePass& pass) override;
    float BoundingRadius() const override { return glm::length(size) * 0.5f; }
};

}  // namespace engine
