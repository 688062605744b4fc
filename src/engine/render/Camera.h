// A camera: perspective or orthographic view of the world, drawn by depth order into its viewport.
// Screen points are in pixels with the origin at the top left and y down, like the rest of the screen.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ray.h"
#include "engine/render/Color.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClear { SolidColor, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the view's height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // lower depths draw first
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: objects of layer n are seen
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};   // viewport as fractions of the screen, from the top left

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Every live camera, in creation order.
    static const std::vector<Camera*>& All();

    // The viewport in pixels of the current screen size.
    Rect PixelRect() const;
    float Aspect() const;

    // World space to view space: x right, y up, z forward (the camera's scale is ignored).
    glm::mat4 WorldToCameraMatrix() const;
    // (x, y) in screen pixels and z the distance in front of the camera along its forward axis.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen (x, y) and `z` units in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray from the near plane through a screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // View space to screen: (x, y) pixels and z kept; used by the 3D pass.
    glm::vec3 ViewToScreen(const glm::vec3& view) const;

    // The terms of the view-to-screen projection at the current screen size, made once so a pass
    // can project every point of a frame without making them again.
    struct Projection {
        bool orthographic = false;
        glm::vec2 half{1.0f};  // see HalfExtents
        Rect pixels;           // the viewport in pixels
        glm::vec3 ToScreen(const glm::vec3& view) const;
    };
    Projection CurrentProjection() const;

private:
    // Half extents of the view at one unit of depth (perspective) or absolute (orthographic).
    glm::vec2 HalfExtents() const;
};

}  // namespace engine
