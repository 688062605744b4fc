// Camera projection both ways: world to screen and screen to world or ray.
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"

namespace engine {

namespace {
// Keeps a list of live cameras and maps points between world, view and screen space. Constructors
// and destructors maintain the list, which the lookup of the main camera walks in creation order.
// Projection goes from world through a scale-free view matrix to normalised coordinates and then
// to viewport pixels; the way back undoes the same steps, so both directions must agree on half
// extents, y flip and forward axis.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::main() {
    for (Camera* camera : Registry())
        if (camera->IsActiveAndEnabled() && !camera->IsDestroying() && camera->gameObject->tag == "MainCamera")
            return camera;
    return nullptr;
}

Rect Camera::PixelRect() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    // The far edge is clamped from the original sum, so a viewport hanging off the screen loses
    // only the hidden part: x -0.25 with width 0.5 becomes 0 to 0.25, not 0 to 0.5.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::Aspect() const {
    Rect r = PixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    glm::mat4 rigid = glm::translate(glm::mat4(1.0f), transform().Position()) * glm::mat4_cast(transform().Rotation());
    return glm::inverse(rigid);
}

glm::vec2 Camera::HalfExtents() const {
    float aspect = Aspect();
    if (orthographic) return {orthographicSize * aspect, orthographicSize};
    // The tangent of half the angle grows without bound towards 180 degrees and is zero at 0, so
    // both ends are kept away. At 90 degrees the half height is 1 per unit of depth.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    float tanHalf = std::tan(glm::radians(fov) * 0.5f);
    return {tanHalf * aspect, tanHalf};
}

Camera::Projection Camera::CurrentProjection() const { return {orthographic, HalfExtents(), PixelRect()}; }

glm::vec3 Camera::Projection::ToScreen(const glm::vec3& view) const {
    glm::vec2 ndc;
    if (orthographic) {
        ndc = {view.x / half.x, view.y / half.y};
    } else {
        // Depth near zero is replaced by a tiny value of the same sign, which avoids dividing by
        // zero. Points behind the camera still get mirrored pixels, so callers must check the
        // returned z.
        float z = std::abs(view.z) < 1e-6f ? (view.z < 0.0f ? -1e-6f : 1e-6f) : view.z;
        ndc = {view.x / (z * half.x), view.y / (z * half.y)};
    }
    const Rect& r = pixels;
    return {r.x + (ndc.x + 1.0f) * 0.5f * r.width, r.y + (1.0f - ndc.y) * 0.5f * r.height, view.z};
}

glm::vec3 Camera::ViewToScreen(const glm::vec3& view) const { return CurrentProjection().ToScreen(view); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewToScreen(glm::vec3(WorldToCameraMatrix() * glm::vec4(world, 1.0f)));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Rect r = PixelRect();
    // Inverts the mapping in ToScreen, including the y flip. An empty viewport yields 0, the
    // middle of the view, instead of a division by zero.
    glm::vec2 ndc{r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f,
                  r.height > 0.0f ? 1.0f - (screen.y - r.y) / r.height * 2.0f : 0.0f};
    glm::vec2 half = HalfExtents();
    glm::vec3 view = orthographic ? glm::vec3(ndc.x * half.x, ndc.y * half.y, screen.z)
                                  : glm::vec3(ndc.x * half.x * screen.z, ndc.y * half.y * screen.z, screen.z);
    glm::quat rotation = transform().Rotation();
    return transform().Position() + rotation * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    Ray ray;
    if (orthographic) {
        ray.direction = glm::normalize(transform().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f));
    } else {
        // Perspective rays spread out, so a second point one unit deeper gives the direction;
        // orthographic rays all share the forward axis.
        glm::vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
        ray.direction = glm::normalize(farPoint - nearPoint);
    }
    ray.origin = nearPoint;
    return ray;
}

}  // namespace engine
