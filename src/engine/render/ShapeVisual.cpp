// The faces of a shape visual's parts: blocks, roofs, prisms and the panels on their faces. A face
// is tested against the eye before its corners are moved, and corners go from the model straight
// into view space; a panel takes the sort depth and the light of the face it lies on.
#include "engine/render/ShapeVisual.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/render/ScenePass.h"

namespace engine {

namespace {

// Faces of a box by the facing of their outward normal: +x, -x, +z, -z, +y.
constexpr int kFacings = 5;

int FacingIndex(PanelFacing facing) { return static_cast<int>(facing); }

glm::vec3 FacingNormal(PanelFacing facing) {
    switch (facing) {
        case PanelFacing::PlusX: return {1, 0, 0};
        case PanelFacing::MinusX: return {-1, 0, 0};
        case PanelFacing::PlusZ: return {0, 0, 1};
        case PanelFacing::MinusZ: return {0, 0, -1};
        default: return {0, 1, 0};
    }
}

// The radius around the visual's origin that holds the part.
float PartReach(const ShapePart& part) { return glm::length(part.center) + glm::length(part.size) * 0.5f; }

// Everything a part needs from its visual while it adds its faces.
struct FaceSink {
    ScenePass& pass;
    const glm::mat4& world;
    glm::mat4 modelView;
    const glm::mat3& normals;
    std::optional<Color> tint, tintEmission;
    Color ownEmission;

    Color Base(const ShapePart& part, bool top) const {
        if (tint) return *tint;
        return top && part.topColor ? *part.topColor : part.color;
    }
    Color Emission(const ShapePart& part) const {
        if (tintEmission) return *tintEmission;
        if (part.glow) return ownEmission + part.glow->emission * part.glowTint;
        return ownEmission;
    }
    // Adds a face given in the part's local space, lying on `host` when given.
    FaceShade Face(const ShapePart& part, const glm::vec3* local, int count, glm::vec3 localNormal, bool top,
                   const FaceShade* host = nullptr) const {
        glm::vec3 centroid(0.0f);
        for (int i = 0; i < count; ++i) centroid += local[i];
        centroid /= static_cast<float>(count);
        const glm::vec3 worldCentroid = glm::vec3(world * glm::vec4(centroid, 1.0f));
        glm::vec3 normal = normals * localNormal;
        const float length = glm::length(normal);
        if (length < 1e-8f) return {};
        normal /= length;
        if (!pass.Faces(worldCentroid, normal)) return {};
        std::array<glm::vec3, 16> view;
        for (int i = 0; i < count; ++i)
            view[static_cast<size_t>(i)] = glm::vec3(modelView * glm::vec4(local[i], 1.0f));
        return pass.AddShapeFace(view.data(), count, worldCentroid, normal, Base(part, top), Emission(part), host);
    }
};

// The outward normal of a flat face from its corners, turned away from the part's middle.
glm::vec3 OutwardNormal(const glm::vec3* p, int count, const glm::vec3& middle) {
    glm::vec3 n = glm::cross(p[1] - p[0], p[count - 1] - p[0]);
    glm::vec3 centroid(0.0f);
    for (int i = 0; i < count; ++i) centroid += p[i];
    centroid /= static_cast<float>(count);
    if (glm::dot(n, centroid - middle) < 0.0f) n = -n;
    return n;
}

void BoxFaces(const FaceSink& sink, const ShapePart& part, std::array<FaceShade, kFacings>& faces) {
    const glm::vec3 h = part.size * 0.5f, c = part.center;
    const auto at = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
    const glm::vec3 sides[4][4] = {
        {at(1, -1, -1), at(1, -1, 1), at(1, 1, 1), at(1, 1, -1)},      // +x
        {at(-1, -1, 1), at(-1, -1, -1), at(-1, 1, -1), at(-1, 1, 1)},  // -x
        {at(1, -1, 1), at(-1, -1, 1), at(-1, 1, 1), at(1, 1, 1)},      // +z
        {at(-1, -1, -1), at(1, -1, -1), at(1, 1, -1), at(-1, 1, -1)},  // -z
    };
    for (int f = 0; f < 4; ++f)
        faces[static_cast<size_t>(f)] = sink.Face(part, sides[f], 4, FacingNormal(static_cast<PanelFacing>(f)), false);
    if (!part.openTop) {
        const glm::vec3 top[4] = {at(-1, 1, -1), at(1, 1, -1), at(1, 1, 1), at(-1, 1, 1)};
        faces[4] = sink.Face(part, top, 4, {0, 1, 0}, true);
    }
}

// A gabled (inset 0) or hipped roof; built with its ridge along x, then turned if it runs along z.
void RoofFaces(const FaceSink& sink, const ShapePart& part, float inset) {
    const glm::vec3 size = part.ridgeAlongZ ? glm::vec3(part.size.z, part.size.y, part.size.x) : part.size;
    const glm::vec3 h = size * 0.5f;
    const float ridge = h.x * (1.0f - 2.0f * std::clamp(inset, 0.0f, 0.5f));
    const auto at = [&](float x, float y, float z) {
        const glm::vec3 p{x, y, z};
        return part.center + (part.ridgeAlongZ ? glm::vec3(p.z, p.y, p.x) : p);
    };
    const float low = -h.y, high = h.y;
    const glm::vec3 right[3] = {at(h.x, low, h.z), at(h.x, low, -h.z), at(ridge, high, 0)};
    const glm::vec3 left[3] = {at(-h.x, low, -h.z), at(-h.x, low, h.z), at(-ridge, high, 0)};
    const glm::vec3 middle = part.center + glm::vec3(0.0f, low, 0.0f);
    const int slopeCount = ridge > 1e-4f ? 4 : 3;  // a full hip meets in a point
    glm::vec3 front[4] = {at(-h.x, low, h.z), at(h.x, low, h.z), at(ridge, high, 0), at(-ridge, high, 0)};
    glm::vec3 back[4] = {at(h.x, low, -h.z), at(-h.x, low, -h.z), at(-ridge, high, 0), at(ridge, high, 0)};
    if (slopeCount == 3) front[2] = back[2] = at(0, high, 0);
    sink.Face(part, front, slopeCount, OutwardNormal(front, slopeCount, middle), true);
    sink.Face(part, back, slopeCount, OutwardNormal(back, slopeCount, middle), true);
    sink.Face(part, right, 3, OutwardNormal(right, 3, middle), inset > 0.0f);
    sink.Face(part, left, 3, OutwardNormal(left, 3, middle), inset > 0.0f);
}

// A one-slope roof: high along -z, low along +z (both turned when the high edge runs along z).
void ShedFaces(const FaceSink& sink, const ShapePart& part) {
    const glm::vec3 size = part.ridgeAlongZ ? glm::vec3(part.size.z, part.size.y, part.size.x) : part.size;
    const glm::vec3 h = size * 0.5f;
    const auto at = [&](float x, float y, float z) {
        const glm::vec3 p{x, y, z};
        return part.center + (part.ridgeAlongZ ? glm::vec3(p.z, p.y, p.x) : p);
    };
    const glm::vec3 middle = part.center + glm::vec3(0.0f, -h.y, 0.0f);
    const glm::vec3 slope[4] = {at(-h.x, -h.y, h.z), at(h.x, -h.y, h.z), at(h.x, h.y, -h.z), at(-h.x, h.y, -h.z)};
    const glm::vec3 back[4] = {at(h.x, -h.y, -h.z), at(-h.x, -h.y, -h.z), at(-h.x, h.y, -h.z), at(h.x, h.y, -h.z)};
    const glm::vec3 right[3] = {at(h.x, -h.y, h.z), at(h.x, -h.y, -h.z), at(h.x, h.y, -h.z)};
    const glm::vec3 left[3] = {at(-h.x, -h.y, -h.z), at(-h.x, -h.y, h.z), at(-h.x, h.y, -h.z)};
    sink.Face(part, slope, 4, OutwardNormal(slope, 4, middle), true);
    sink.Face(part, back, 4, OutwardNormal(back, 4, middle), false);
    sink.Face(part, right, 3, OutwardNormal(right, 3, middle), false);
    sink.Face(part, left, 3, OutwardNormal(left, 3, middle), false);
}

void PrismFaces(const FaceSink& sink, const ShapePart& part, bool near) {
    const glm::vec3 h = part.size * 0.5f;
    // Away from the eye six sides round a prism well enough (a flat disc is one face whatever its sides).
    const bool flat = h.y <= 1e-4f;
    const int n = std::clamp<int>(near || flat ? part.sides : std::min<int>(part.sides, 6), 3, 16);
    std::array<glm::vec3, 16> ring;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        ring[static_cast<size_t>(i)] = {std::cos(a) * h.x, 0.0f, std::sin(a) * h.z};
    }
    const glm::vec3 up{0.0f, h.y, 0.0f};
    // A prism of no height is a flat disc: only its top.
    for (int i = 0; i < n && !flat; ++i) {
        const glm::vec3& a = ring[static_cast<size_t>(i)];
        const glm::vec3& b = ring[static_cast<size_t>((i + 1) % n)];
        const glm::vec3 side[4] = {part.center + a - up, part.center + b - up, part.center + b + up,
                                   part.center + a + up};
        const glm::vec3 mid = (a + b) * 0.5f;
        sink.Face(part, side, 4, {mid.x / std::max(h.x * h.x, 1e-6f), 0.0f, mid.z / std::max(h.z * h.z, 1e-6f)},
                  false);
    }
    std::array<glm::vec3, 16> top;
    for (int i = 0; i < n; ++i) top[static_cast<size_t>(i)] = part.center + ring[static_cast<size_t>(i)] + up;
    sink.Face(part, top.data(), n, {0, 1, 0}, true);
}

FaceShade PanelFace(const FaceSink& sink, const ShapePart& part, const FaceShade* host) {
    const glm::vec3 h = part.size * 0.5f, c = part.center;
    glm::vec3 p[4]{};
    switch (part.facing) {
        case PanelFacing::PlusX:
        case PanelFacing::MinusX:
            p[0] = c + glm::vec3(0, -h.y, -h.x), p[1] = c + glm::vec3(0, -h.y, h.x), p[2] = c + glm::vec3(0, h.y, h.x),
            p[3] = c + glm::vec3(0, h.y, -h.x);
            break;
        case PanelFacing::PlusZ:
        case PanelFacing::MinusZ:
            p[0] = c + glm::vec3(-h.x, -h.y, 0), p[1] = c + glm::vec3(h.x, -h.y, 0), p[2] = c + glm::vec3(h.x, h.y, 0),
            p[3] = c + glm::vec3(-h.x, h.y, 0);
            break;
        case PanelFacing::Up:
            p[0] = c + glm::vec3(-h.x, 0, -h.z), p[1] = c + glm::vec3(h.x, 0, -h.z), p[2] = c + glm::vec3(h.x, 0, h.z),
            p[3] = c + glm::vec3(-h.x, 0, h.z);
            break;
    }
    return sink.Face(part, p, 4, FacingNormal(part.facing), part.facing == PanelFacing::Up, host);
}

// Where the faces of each part went, by facing, for the panels that lie on them (one visual at a time).
std::vector<std::array<FaceShade, kFacings>>& HostFaces() {
    static std::vector<std::array<FaceShade, kFacings>> faces;
    return faces;
}

}  // namespace

int ShapeVisual::Add(const ShapePart& part) {
    parts.push_back(part);
    radius = std::max(radius, PartReach(part));
    return static_cast<int>(parts.size()) - 1;
}

void ShapeVisual::ClearParts() {
    parts.clear();
    radius = 0.0f;
}

void ShapeVisual::Collect(ScenePass& pass) {
    if (parts.empty()) return;
    const glm::mat4& world = transform().WorldMatrix();
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(world)));
    const FaceSink sink{pass, world, pass.WorldToView() * world, normals, blockColor, blockEmission,
                        SharedMaterial()->emission};
    uint8_t distance = kLodNear;
    if (nearPixels > 0.0f || farPixels > 0.0f) {
        const glm::vec3 scale = transform().LossyScale();
        const float unit = pass.ScreenRadius(transform().Position(),
                                             std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
        distance = unit >= nearPixels ? kLodNear : (unit >= farPixels ? kLodMiddle : kLodFar);
    }
    std::vector<std::array<FaceShade, kFacings>>& faces = HostFaces();
    faces.assign(parts.size(), {});
    for (size_t i = 0; i < parts.size(); ++i) {
        const ShapePart& part = parts[i];
        if (!(part.lod & distance)) continue;
        switch (part.kind) {
            case ShapePart::Kind::Box: BoxFaces(sink, part, faces[i]); break;
            case ShapePart::Kind::Gable: RoofFaces(sink, part, 0.0f); break;
            case ShapePart::Kind::Hip: RoofFaces(sink, part, std::max(part.inset, 1e-3f)); break;
            case ShapePart::Kind::Shed: ShedFaces(sink, part); break;
            case ShapePart::Kind::Prism: PrismFaces(sink, part, distance == kLodNear); break;
            case ShapePart::Kind::Panel: {
                const size_t facing = static_cast<size_t>(FacingIndex(part.facing));
                if (part.host < 0) {
                    faces[i][facing] = PanelFace(sink, part, nullptr);
                    break;
                }
                if (static_cast<size_t>(part.host) >= i) break;
                const FaceShade& host = faces[static_cast<size_t>(part.host)][facing];
                if (host.Drawn()) faces[i][facing] = PanelFace(sink, part, &host);
                break;
            }
        }
    }
}

}  // namespace engine
