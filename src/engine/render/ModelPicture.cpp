// Pictures of models: an orthographic studio view fitted around the model, then its triangles.
#include "engine/render/ModelPicture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ScenePass.h"
#include "engine/render/Visual.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Turns an object tree into a flat picture. It bounds the visuals by their spheres, sets an
// orthographic view around that bound, lets a local ScenePass draw into a local list and copies
// the triangles out. The early returns hand back the picture as it was constructed, which is what
// a caller gets for an inactive root or a view with no triangles.
SpritePicture PhotographModel(GameObject* root, glm::vec3 viewFrom, float pixels) {
    SpritePicture picture;
    // The size test is negated so that a NaN is refused as well.
    if (!root || !root->ActiveInHierarchy() || glm::length(viewFrom) < 1e-6f || !(pixels >= 8.0f)) return picture;
    std::vector<Visual*> visuals = root->GetComponentsInChildren<Visual>();
    if (visuals.empty()) return picture;
    // A sphere around every visual's own sphere.
    glm::vec3 low{1e30f}, high{-1e30f};
    for (const Visual* v : visuals) {
        const glm::vec3 scale = v->transform().LossyScale();
        // The largest axis scale keeps the sphere big enough when the object is stretched
        // unevenly.
        const float r = std::max(v->BoundingRadius(), 1e-3f) *
                        std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        low = glm::min(low, v->transform().Position() - glm::vec3(r));
        high = glm::max(high, v->transform().Position() + glm::vec3(r));
    }
    const glm::vec3 center = (low + high) * 0.5f;
    const float radius = std::max(glm::length(high - low) * 0.5f, 1e-3f);
    StudioView view;
    view.forward = -glm::normalize(viewFrom);
    // Three radii back puts the bounding sphere between depths 2r and 4r, inside the planes at
    // 0.5r and 6r.
    view.position = center - view.forward * (radius * 3.0f);
    view.halfExtents = {radius, radius};
    view.viewport = {0.0f, 0.0f, pixels, pixels};
    view.nearPlane = radius * 0.5f;
    view.farPlane = radius * 6.0f;
    DrawList list;
    ScenePass pass;
    pass.RunStudio(view, visuals, list);

    // Keep the triangles, moved so the drawing starts at the origin.
    glm::vec2 from{1e30f}, to{-1e30f};
    for (const DrawList::Command& command : list.Commands()) {
        if (command.kind != DrawList::CommandKind::Triangles) continue;
        for (uint32_t i = command.first; i < command.first + command.count; ++i) {
            const DrawVertex& v = list.Vertices()[static_cast<size_t>(list.Indices()[i])];
            from = glm::min(from, v.position);
            to = glm::max(to, v.position);
        }
    }
    // The bounds are still inverted when no triangle widened them.
    if (from.x > to.x) return picture;
    // The whole vertex array is copied, even vertices of other commands, so the indices stay valid
    // without renumbering.
    picture.vertices = list.Vertices();
    for (DrawVertex& v : picture.vertices) v.position -= from;
    for (const DrawList::Command& command : list.Commands())
        if (command.kind == DrawList::CommandKind::Triangles)
            picture.indices.insert(picture.indices.end(), list.Indices().begin() + command.first,
                                   list.Indices().begin() + command.first + command.count);
    picture.size = glm::max(to - from, glm::vec2(1.0f));
    return picture;
}

}  // namespace engine
