// The 3D pass: gather, shade, sort far to near, clip and project, emit.
#include "engine/render/ScenePass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SpriteShapes.h"
#include "engine/render/Visual.h"

namespace engine {

namespace {

// Turns 3D visuals into a 2D draw list by painting far things first. Run does this for each active
// camera and RunStudio for one given view: both set the view fields, clear the items, fill the
// lights and build the light grid, then let the accepted visuals call back into the Add methods.
// Those project what they are given and push an item with a depth and an index into the array of
// its kind, so these arrays must stay as they are until EmitItems has sorted and drawn them.
// Outside a view the viewing flag makes the Add methods do nothing.
bool SeesLayer(uint32_t mask, int layer) { return (mask >> (layer & 31)) & 1u; }

// One plane of Sutherland-Hodgman: keeps the part where `inside(p) >= 0`.
template <typename P, typename F>
void ClipAgainst(const std::vector<P>& in, std::vector<P>& out, F distance) {
    // The output is cleared first, so the two vectors must be different ones. Walking the edges
    // from a to b keeps a when it is inside and adds the crossing point when the edge changes
    // sides, so a triangle with one corner outside comes out with four corners.
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const P& a = in[i];
        const P& b = in[(i + 1) % n];
        float da = distance(a), db = distance(b);
        if (da >= 0.0f) out.push_back(a);
        if ((da >= 0.0f) != (db >= 0.0f)) {
            // The ends lie on different sides, so the divisor is not zero. With da = 3 and db =
            // -1, t is 0.75, three quarters of the way to b.
            float t = da / (da - db);
            out.push_back(a + (b - a) * t);
        }
    }
}

}  // namespace

// Cameras are painted in rising depth, so one with a higher depth covers those below it, and the
// stable sort keeps equal depths in the order of Camera::All. The stats are reset here once and
// then add up over the cameras.
void ScenePass::Run(DrawList& list) {
    const Transform::ReadOnlySpan drawing;  // the pass writes no transform
    stats = {};
    std::vector<const Camera*> cameras;
    for (const Camera* cam : Camera::All())
        if (cam->IsActiveAndEnabled() && !cam->IsDestroying()) cameras.push_back(cam);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* cam : cameras) RunCamera(*cam, list);
}

void ScenePass::ClearItems() {
    items.clear();
    points.clear();
    sprites.clear();
    discs.clear();
    texts.clear();
}

// Copies the camera into the view fields, selects the lights, tests the visuals against the view
// and emits what they collected. A viewport under one pixel on either side returns before viewing
// is set, so that camera is neither drawn nor counted.
void ScenePass::RunCamera(const Camera& cam, DrawList& list) {
    viewport = cam.PixelRect();
    if (viewport.width < 1.0f || viewport.height < 1.0f) return;
    ++stats.cameras;
    viewing = true;
    orthographic = cam.orthographic;
    drawEmission = true;
    projection = cam.CurrentProjection();
    worldToView = cam.WorldToCameraMatrix();
    cameraPosition = cam.transform().Position();
    cameraForward = cam.transform().Forward();
    // A near plane above zero matters because perspective sizes are divided by the view depth. The
    // far plane is then pushed past it so the depth range is never empty.
    nearPlane = std::max(cam.nearClipPlane, 1e-4f);
    farPlane = std::max(cam.farClipPlane, nearPlane + 1e-3f);
    ClearItems();

    // Goes into the list ahead of the items, so they are painted over it. A camera with another
    // clear flag leaves what earlier cameras drew in place.
    if (cam.clearFlags == CameraClear::SolidColor) list.AddRectFilled(viewport, cam.backgroundColor);

    lights.clear();
    for (const Light* light : Light::All()) {
        if (!light->IsActiveAndEnabled() || light->IsDestroying() || light->intensity <= 0.0f) continue;
        ActiveLight active{light,
                           -light->transform().Forward(),
                           light->transform().Position(),
                           glm::vec3(light->color) * light->intensity,
                           light->type == LightType::Directional,
                           std::max(light->range, 1e-3f),
                           light->cullingMask,
                           light->renderingLayerMask};
        lights.push_back(active);
    }
    if (lights.empty() && RenderSettings::defaultLightWhenUnlit) {
        // A soft key light from the upper left behind the viewer.
        ActiveLight key{nullptr, glm::normalize(glm::vec3(0.35f, 0.8f, -0.5f)), glm::vec3(0.0f), glm::vec3(0.75f)};
        lights.push_back(key);
    }
    ambient = glm::vec3(RenderSettings::ambientLight);
    BuildLightGrid();

    // The view test uses the half extents of the view at unit depth.
    glm::vec3 probe = cam.ScreenToWorldPoint({viewport.x, viewport.y, 1.0f});
    glm::vec3 probeView = glm::vec3(worldToView * glm::vec4(probe, 1.0f));
    glm::vec2 half{std::abs(probeView.x), std::abs(probeView.y)};
    // A side of a perspective view is the plane x = z * half.x, whose normal has length sqrt(1 +
    // half.x squared), so a sphere's radius must be scaled by that before comparing. With a half
    // extent of 1, a sphere of radius 1 at depth 10 is outside once x passes 10 + 1.414.
    glm::vec2 slack{std::sqrt(1.0f + half.x * half.x), std::sqrt(1.0f + half.y * half.y)};

    const std::vector<Visual*>& all = Visual::All();
    for (size_t i = 0; i < all.size(); ++i) {
        // Visuals lie all over memory: ask for the ones a few steps ahead early.
        if (i + 8 < all.size()) __builtin_prefetch(all[i + 8]);
        if (i + 4 < all.size()) __builtin_prefetch(all[i + 4]->gameObject);
        Visual* v = all[i];
        if (!v->gameObject || v->IsDestroying() || !v->IsActiveAndEnabled()) continue;
        if (!SeesLayer(cam.cullingMask, v->gameObject->Layer())) continue;
        float radius = v->BoundingRadius();
        // Reset for each visual, since the lights gathered for the previous one may not reach this
        // one.
        visualReach = 0.0f;
        lightsGathered = false;
        // A visual that reports no radius skips the view test and is always collected. Its reach
        // stays zero, which makes GatherLights work from single points.
        if (radius > 0.0f) {
            glm::vec3 scale = v->transform().LossyScale();
            radius *= std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
            visualCenter = v->transform().Position();
            visualReach = radius;
            glm::vec3 c = glm::vec3(worldToView * glm::vec4(visualCenter, 1.0f));
            bool outside;
            if (cam.orthographic)
                outside = c.z + radius < nearPlane || c.z - radius > farPlane || std::abs(c.x) - radius > half.x ||
                          std::abs(c.y) - radius > half.y;
            else
                outside = c.z + radius < nearPlane || c.z - radius > farPlane ||
                          std::abs(c.x) - radius * slack.x > c.z * half.x ||
                          std::abs(c.y) - radius * slack.y > c.z * half.y;
            if (outside) {
                // A visual dropped as a whole counts as one culled face, however many it has.
                ++stats.culledFaces;
                continue;
            }
        }
        visual = v;
        ++stats.visuals;
        v->Collect(*this);
    }
    visual = nullptr;
    EmitItems(list);
    viewing = false;
}

// Follows the path of RunCamera for a view that has no camera, with one key light, its own ambient
// and emission switched off. The visuals are not tested against a layer mask or by their bounding
// spheres; their faces are still culled one by one. The stats are added to without a reset.
void ScenePass::RunStudio(const StudioView& view, const std::vector<Visual*>& visuals, DrawList& list) {
    const Transform::ReadOnlySpan drawing;
    viewport = view.viewport;
    if (viewport.width < 1.0f || viewport.height < 1.0f) return;
    viewing = true;
    orthographic = true;
    drawEmission = false;
    const glm::vec3 forward = glm::normalize(view.forward);
    // view.up must not lie along forward, or the cross product is zero and has no direction to
    // normalise.
    const glm::vec3 right = glm::normalize(glm::cross(view.up, forward));
    const glm::vec3 up = glm::cross(forward, right);
    // Rows of the view basis: x right, y up, z forward, as the cameras' view space.
    glm::mat4 toView(1.0f);
    for (int column = 0; column < 3; ++column) {
        toView[column][0] = right[column];
        toView[column][1] = up[column];
        toView[column][2] = forward[column];
    }
    // The last column moves the eye to the origin: each entry is minus the eye's position measured
    // along that axis.
    toView[3] = glm::vec4(-glm::dot(right, view.position), -glm::dot(up, view.position),
                          -glm::dot(forward, view.position), 1.0f);
    worldToView = toView;
    cameraPosition = view.position;
    cameraForward = forward;
    projection = {true, view.halfExtents, viewport};
    nearPlane = view.nearPlane;
    farPlane = std::max(view.farPlane, nearPlane + 1e-3f);
    ClearItems();
    lights.clear();
    lights.push_back({nullptr, glm::normalize(view.towardKeyLight), glm::vec3(0.0f), glm::vec3(view.keyLight)});
    ambient = glm::vec3(view.ambient);
    BuildLightGrid();
    for (Visual* v : visuals) {
        if (!v || !v->gameObject || v->IsDestroying() || !v->IsActiveAndEnabled()) continue;
        visual = v;
        visualReach = 0.0f;
        lightsGathered = false;
        v->Collect(*this);
    }
    visual = nullptr;
    EmitItems(list);
    viewing = false;
}

// Draws the items in the order of the sorted keys. The low 32 bits of a key are the item's
// position in items, and the item in turn holds the index into points, discs, sprites or texts.
void ScenePass::EmitItems(DrawList& list) {
    SortFarToNear();
    stats.items += static_cast<int>(items.size());

    list.Reserve(items.size() * 2);
    for (const uint64_t entry : sortKeys) {
        const Item& item = items[static_cast<size_t>(entry & 0xFFFFFFFFu)];
        switch (item.kind) {
            case ItemKind::Face: {
                int n = item.count;
                // The polygon is cut into a fan around its first corner, so it has to be convex;
                // clipping a convex polygon keeps it so. Five corners give three triangles: 0 1 2,
                // 0 2 3 and 0 3 4.
                DrawList::MeshSpan span = list.Allocate(n, (n - 2) * 3, item.color.a == 255);
                for (int i = 0; i < n; ++i) span.vertices[i] = {points[item.index + i], item.color};
                for (int i = 0; i + 2 < n; ++i) {
                    span.indices[i * 3] = span.baseVertex;
                    span.indices[i * 3 + 1] = span.baseVertex + i + 1;
                    span.indices[i * 3 + 2] = span.baseVertex + i + 2;
                }
                ++stats.faces;
                break;
            }
            case ItemKind::Disc: {
                const DiscItem& d = discs[item.index];
                list.AddCircleFilled(d.center, d.radius, FromColor32(item.color), d.radius < 6.0f ? 8 : 0);
                break;
            }
            case ItemKind::Sprite:
                SpriteShapes::DrawQuad(list, sprites[item.index].corners, sprites[item.index].look);
                break;
            case ItemKind::Text: list.AddText(texts[item.index]); break;
        }
    }
}

void ScenePass::SortFarToNear() {
    // Far to near, equal depths in the order they were added: a stable radix sort of the depths,
    // turned into keys that grow as the depth falls, over entries of key and index.
    const size_t n = items.size();
    sortKeys.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const float depth = items[i].depth == 0.0f ? 0.0f : items[i].depth;  // -0 ties with 0
        uint32_t bits;
        std::memcpy(&bits, &depth, sizeof bits);
        // Makes the bits of a float sort as an unsigned number: negatives are inverted and the
        // rest get the top bit. The second inversion below reverses the order. So 1.0 (0x3F800000)
        // ends as 0x407FFFFF and 2.0 (0x40000000) as 0x3FFFFFFF, which is smaller and is painted
        // first.
        const uint32_t ascending = (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
        sortKeys[i] = (static_cast<uint64_t>(~ascending) << 32) | static_cast<uint64_t>(i);
    }
    sortScratch.resize(n);
    constexpr int kDigitBits = 11;
    constexpr uint32_t kDigits = 1u << kDigitBits;
    // Shifts 32, 43 and 54 cover the depth half of the key in digits of 11, 11 and 10 bits. The
    // index half needs no pass: the entries start in index order and each pass keeps the order of
    // equal digits.
    for (int shift = 32; shift < 64; shift += kDigitBits) {
        std::array<uint32_t, kDigits + 1> start{};
        // Counts are stored one place up, so the running sum turns start[d] into the first slot of
        // digit d.
        for (const uint64_t key : sortKeys) ++start[((key >> shift) & (kDigits - 1)) + 1];
        for (uint32_t d = 1; d <= kDigits; ++d) start[d] += start[d - 1];
        for (const uint64_t key : sortKeys) sortScratch[start[(key >> shift) & (kDigits - 1)]++] = key;
        sortKeys.swap(sortScratch);
    }
}

// The bias of the current visual shifts the sorting depth and not the place on screen: a positive
// one paints the item earlier, behind its neighbours, a negative one later, over them. The count
// matters for faces alone; the other kinds pass 0.
void ScenePass::PushItem(ItemKind kind, float viewDepth, uint32_t index, uint16_t count, Color32 color) {
    float bias = visual ? visual->depthBias : 0.0f;
    items.push_back({viewDepth + bias, static_cast<uint32_t>(items.size()), kind, index, count, color});
}

// In an orthographic view the lines of sight are parallel, so the point plays no part. In
// perspective the line from the point to the eye decides. A face seen exactly edge-on counts as
// turned away in both.
bool ScenePass::FacesCamera(const glm::vec3& point, const glm::vec3& normal) const {
    if (orthographic) return glm::dot(normal, cameraForward) < 0.0f;
    return glm::dot(normal, cameraPosition - point) > 0.0f;
}

// Sorts the point lights into square cells over x and z, so that LightAt asks the nearby ones
// instead of the full list. The grid stores indexes into lights, so it has to be rebuilt whenever
// that list changes. With few point lights it stays unused and LightAt walks the list.
void ScenePass::BuildLightGrid() {
    directionalLights.clear();
    lightGrid.used = false;
    glm::vec2 lo{1e30f}, hi{-1e30f};
    float longestRange = 0.0f;
    int pointLights = 0;
    for (ActiveLight& l : lights) {
        // A light with a position or range that is not finite has no cell. It joins the
        // directional lights in directionalLights, which are asked for every point.
        l.gridded =
            !l.directional && std::isfinite(l.position.x) && std::isfinite(l.position.z) && std::isfinite(l.range);
        if (!l.gridded) continue;
        ++pointLights;
        lo = glm::min(lo, glm::vec2(l.position.x, l.position.z));
        hi = glm::max(hi, glm::vec2(l.position.x, l.position.z));
        longestRange = std::max(longestRange, l.range);
    }
    // A few point lights are cheaper to ask one by one.
    constexpr int kGridFromLights = 8;
    if (pointLights < kGridFromLights) return;
    for (uint32_t i = 0; i < lights.size(); ++i)
        if (!lights[i].gridded) directionalLights.push_back(i);
    // Cells a little wider than the longest range, and no more than 256 a side.
    constexpr int kMaxCellsPerSide = 256;
    const glm::vec2 extent = hi - lo;
    // Lights with a range of 10 get cells 10.1 wide. If they spread over 5100 units, 5100 / 255
    // raises the width to 20, and the columns come to 255 + 1 = 256.
    const float cell =
        std::max({longestRange * 1.01f, extent.x / (kMaxCellsPerSide - 1), extent.y / (kMaxCellsPerSide - 1), 1e-3f});
    LightGrid& grid = lightGrid;
    grid.used = true;
    grid.origin = lo;
    grid.cellSize = cell;
    grid.columns = std::clamp(static_cast<int>(extent.x / cell) + 1, 1, kMaxCellsPerSide);
    grid.rows = std::clamp(static_cast<int>(extent.y / cell) + 1, 1, kMaxCellsPerSide);
    const auto cellOf = [&](const ActiveLight& l) {
        const int cx = std::clamp(static_cast<int>((l.position.x - lo.x) / cell), 0, grid.columns - 1);
        const int cz = std::clamp(static_cast<int>((l.position.z - lo.y) / cell), 0, grid.rows - 1);
        return static_cast<size_t>(cz * grid.columns + cx);
    };
    // Counting sort by cell keeps the lights of each cell in their order.
    grid.cellStart.assign(static_cast<size_t>(grid.columns * grid.rows) + 1, 0);
    for (const ActiveLight& l : lights)
        if (l.gridded) ++grid.cellStart[cellOf(l) + 1];
    // After the running sum the lights of cell c lie from cellStart[c] up to cellStart[c + 1].
    // Cells holding 2, 0 and 1 lights give 0, 2, 2, 3.
    for (size_t c = 1; c < grid.cellStart.size(); ++c) grid.cellStart[c] += grid.cellStart[c - 1];
    grid.lights.assign(static_cast<size_t>(pointLights), 0);
    // A copy is advanced while filling, so cellStart keeps the beginnings.
    std::vector<uint32_t> fill(grid.cellStart.begin(), grid.cellStart.end() - 1);
    for (uint32_t i = 0; i < lights.size(); ++i)
        if (lights[i].gridded) grid.lights[fill[cellOf(lights[i])]++] = i;
}

// Adds what one light gives to a point, provided its culling mask has the visual's layer and its
// rendering layers share a bit with the visual's. The normal should have unit length, as the
// result scales with it. A point light adds nothing from its range outwards, which is what lets
// the grid leave distant cells out.
void ScenePass::AddLight(const ActiveLight& l, int layer, uint32_t renderingLayers, const glm::vec3& point,
                         const glm::vec3& normal, glm::vec3& light) const {
    if (l.light && (!SeesLayer(l.cullingMask, layer) || (l.renderingLayers & renderingLayers) == 0)) return;
    if (l.directional) {
        light += l.color * std::max(0.0f, glm::dot(normal, l.direction));
    } else {
        glm::vec3 toLight = l.position - point;
        float distance = glm::length(toLight);
        if (distance >= l.range) return;
        // Halfway to the range this is 0.5, and its square leaves a quarter of the light.
        float falloff = 1.0f - distance / l.range;
        // At the light's own position there is no direction to measure, so the point counts as
        // fully facing it.
        float facing = distance > 1e-5f ? std::max(0.0f, glm::dot(normal, toLight / distance)) : 1.0f;
        light += l.color * (facing * falloff * falloff);
    }
}

void ScenePass::GatherLights(const glm::vec3& point) {
    // The lights of the cells around the visual (or the point), in the order of the full list.
    nearLights.assign(directionalLights.begin(), directionalLights.end());
    const LightGrid& grid = lightGrid;
    const glm::vec3 around = visualReach > 0.0f ? visualCenter : point;
    if (std::isfinite(around.x) && std::isfinite(around.z) && std::isfinite(visualReach)) {
        // Cells are at least as wide as the longest range: one cell more than the reach holds every
        // light that can reach a point of the visual.
        const int span = 1 + static_cast<int>(std::ceil(std::min(visualReach / grid.cellSize, 256.0f)));
        const float fx = std::floor((around.x - grid.origin.x) / grid.cellSize);
        const float fz = std::floor((around.z - grid.origin.y) / grid.cellSize);
        const float s = static_cast<float>(span);
        // Compared as floats before the casts below, so a position far from the grid is never
        // turned into an int it does not fit.
        if (fx >= -s && fz >= -s && fx <= static_cast<float>(grid.columns) + s &&
            fz <= static_cast<float>(grid.rows) + s) {
            const int cx = static_cast<int>(fx), cz = static_cast<int>(fz);
            for (int z = std::max(cz - span, 0); z <= std::min(cz + span, grid.rows - 1); ++z)
                for (int x = std::max(cx - span, 0); x <= std::min(cx + span, grid.columns - 1); ++x) {
                    const size_t c = static_cast<size_t>(z * grid.columns + x);
                    nearLights.insert(nearLights.end(), grid.lights.begin() + grid.cellStart[c],
                                      grid.lights.begin() + grid.cellStart[c + 1]);
                }
        }
    }
    // Sorted indexes add the lights in the order of the full list, so the rounding of the sum does
    // not depend on the cells.
    if (nearLights.size() > directionalLights.size()) std::sort(nearLights.begin(), nearLights.end());
    // With a reach the list covers the whole visual and serves its other faces too. Without one it
    // fits this point alone, and LightAt gathers again on the next call.
    lightsGathered = visualReach > 0.0f;
}

// Sums the ambient colour and the lights that reach the point. With no current visual it takes
// layer 0 and all rendering layers.
glm::vec3 ScenePass::LightAt(const glm::vec3& point, const glm::vec3& normal) {
    glm::vec3 light = ambient;
    const int layer = visual && visual->gameObject ? visual->gameObject->Layer() : 0;
    const uint32_t renderingLayers = visual ? visual->renderingLayerMask : 0xFFFFFFFFu;
    if (!lightGrid.used) {
        for (const ActiveLight& l : lights) AddLight(l, layer, renderingLayers, point, normal, light);
        return light;
    }
    if (!lightsGathered) GatherLights(point);
    for (uint32_t index : nearLights) AddLight(lights[index], layer, renderingLayers, point, normal, light);
    return light;
}

// Light and emission together are capped at 1 per channel, and alpha passes through unlit.
Color ScenePass::Lit(Color base, const glm::vec3& light, const glm::vec3& emission) const {
    glm::vec3 rgb = glm::vec3(base) * light + (drawEmission ? emission : glm::vec3(0.0f));
    return {std::min(rgb.r, 1.0f), std::min(rgb.g, 1.0f), std::min(rgb.b, 1.0f), base.a};
}

// Clips a view-space polygon to the near plane, projects it and cuts it to the viewport. The
// result stays in screenPoly, which the next call overwrites, so callers copy it into points at
// once. The near cut has to come before projecting, because a corner at or behind the eye has no
// usable place on screen. False means there is nothing to draw.
bool ScenePass::ProjectPolygon(const glm::vec3* view, int count) {
    bool needsNear = false;
    for (int i = 0; i < count; ++i) needsNear = needsNear || view[i].z < nearPlane;
    const glm::vec3* corners = view;
    size_t cornerCount = static_cast<size_t>(count);
    if (needsNear) {
        clipA.assign(view, view + count);
        ClipAgainst(clipA, clipB, [&](const glm::vec3& p) { return p.z - nearPlane; });
        std::swap(clipA, clipB);
        if (clipA.size() < 3) return false;
        corners = clipA.data();
        cornerCount = clipA.size();
    }
    screenPoly.resize(cornerCount);
    glm::vec2 lo{1e30f}, hi{-1e30f};
    for (size_t i = 0; i < cornerCount; ++i) {
        const glm::vec3 s = projection.ToScreen(corners[i]);
        screenPoly[i] = {s.x, s.y};
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    // A broken transform (NaN or infinite) draws nothing rather than handing garbage to the backend.
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) || !std::isfinite(hi.y)) return false;
    if (hi.x < viewport.x || hi.y < viewport.y || lo.x > viewport.xMax() || lo.y > viewport.yMax()) return false;
    // Cut to the viewport only when it sticks out, so backends never see huge coordinates.
    if (lo.x < viewport.x || lo.y < viewport.y || hi.x > viewport.xMax() || hi.y > viewport.yMax()) {
        // Four cuts pass the polygon back and forth between two buffers, so it ends in screenPoly
        // again. The cuts can add corners, so the result may have more than came in.
        ClipAgainst(screenPoly, screenTemp, [&](glm::vec2 p) { return p.x - viewport.x; });
        ClipAgainst(screenTemp, screenPoly, [&](glm::vec2 p) { return viewport.xMax() - p.x; });
        ClipAgainst(screenPoly, screenTemp, [&](glm::vec2 p) { return p.y - viewport.y; });
        ClipAgainst(screenTemp, screenPoly, [&](glm::vec2 p) { return viewport.yMax() - p.y; });
        if (screenPoly.size() < 3) return false;
    }
    return true;
}

// Takes a convex polygon in world space and drops it when it is turned away, unless it is double
// sided; then the normal is flipped so the light is worked out for the side in view. The limit of
// 16 corners is the size of the array in AddFacingFace.
void ScenePass::AddFace(const glm::vec3* worldPoints, int count, const glm::vec3& worldNormal, Color baseColor,
                        bool doubleSided) {
    if (count < 3 || count > 16 || !viewing) return;
    glm::vec3 centroid(0.0f);
    for (int i = 0; i < count; ++i) centroid += worldPoints[i];
    centroid /= static_cast<float>(count);
    glm::vec3 normal = worldNormal;
    if (!FacesCamera(centroid, normal)) {
        if (!doubleSided) {
            ++stats.culledFaces;
            return;
        }
        normal = -normal;
    }
    const glm::vec3 emission = visual ? glm::vec3(visual->DrawEmission()) : glm::vec3(0.0f);
    AddFacingFace(worldPoints, count, centroid, normal, baseColor, emission,
                  glm::dot(centroid - cameraPosition, cameraForward));
}

// Takes points already in view space and does no facing test. With a host, the face borrows its
// depth and light instead of working them out; equal depths keep the order of adding, so under the
// same bias it is painted over a host added before it. A fully transparent face still returns its
// depth and light, while a culled one returns a default shade.
FaceShade ScenePass::AddShapeFace(const glm::vec3* viewPoints, int count, const glm::vec3& worldCentroid,
                                  const glm::vec3& worldNormal, Color baseColor, Color emission, const FaceShade* host) {
    FaceShade shade;
    if (count < 3 || count > 16 || !viewing) return shade;
    bool allFar = true;
    for (int i = 0; i < count; ++i) allFar = allFar && viewPoints[i].z > farPlane;
    if (allFar || !ProjectPolygon(viewPoints, count)) {
        ++stats.culledFaces;
        return shade;
    }
    shade.depth = host ? host->depth : glm::dot(worldCentroid - cameraPosition, cameraForward);
    shade.light = host ? host->light : LightAt(worldCentroid, worldNormal);
    const Color32 color = ToColor32(Lit(baseColor, shade.light, glm::vec3(emission)));
    if (color.a == 0) return shade;
    const uint32_t first = static_cast<uint32_t>(points.size());
    points.insert(points.end(), screenPoly.begin(), screenPoly.end());
    PushItem(ItemKind::Face, shade.depth, first, static_cast<uint16_t>(screenPoly.size()), color);
    return shade;
}

// Expects the facing to be settled by the caller. One light value, taken at the centroid, shades
// the whole face, and it is worked out after projecting so that a culled face costs no lighting. A
// face is dropped at the far plane when all its corners lie beyond it; one that crosses is drawn
// whole.
bool ScenePass::AddFacingFace(const glm::vec3* worldPoints, int count, const glm::vec3& centroid,
                              const glm::vec3& normal, Color baseColor, const glm::vec3& emission, float depth) {
    glm::vec3 view[16];
    bool allFar = true;
    for (int i = 0; i < count; ++i) {
        view[i] = glm::vec3(worldToView * glm::vec4(worldPoints[i], 1.0f));
        allFar = allFar && view[i].z > farPlane;
    }
    if (allFar || !ProjectPolygon(view, count)) {
        ++stats.culledFaces;
        return false;
    }
    Color32 color = ToColor32(Lit(baseColor, LightAt(centroid, normal), emission));
    if (color.a == 0) return false;
    uint32_t first = static_cast<uint32_t>(points.size());
    points.insert(points.end(), screenPoly.begin(), screenPoly.end());
    PushItem(ItemKind::Face, depth, first, static_cast<uint16_t>(screenPoly.size()), color);
    return true;
}

// Counts a face turned away as culled, so a caller that then skips the face need not count it
// again.
bool ScenePass::Faces(const glm::vec3& worldPoint, const glm::vec3& worldNormal) {
    if (FacesCamera(worldPoint, worldNormal)) return true;
    ++stats.culledFaces;
    return false;
}

// Half the view's height at the given depth corresponds to half the pixel height. A radius of 1 at
// depth 10, with half.y 0.5 and 600 pixels, gives 1 / 5 * 600 * 0.5 = 60. In perspective a centre
// at or before the near plane gives 0.
float ScenePass::ScreenRadius(const glm::vec3& worldCenter, float worldRadius) const {
    if (!viewing) return 0.0f;
    const glm::vec3 view = glm::vec3(worldToView * glm::vec4(worldCenter, 1.0f));
    if (orthographic) return worldRadius / projection.half.y * projection.pixels.height * 0.5f;
    if (view.z <= nearPlane) return 0.0f;
    return worldRadius / (view.z * projection.half.y) * projection.pixels.height * 0.5f;
}

// Adds a round blob in its plain colour, with no lighting. The centre alone decides whether it
// lies between the near and far planes.
void ScenePass::AddDisc(const glm::vec3& worldCenter, float worldRadius, Color color) {
    if (!viewing || worldRadius <= 0.0f) return;
    glm::vec3 view = glm::vec3(worldToView * glm::vec4(worldCenter, 1.0f));
    if (view.z < nearPlane || view.z > farPlane) return;
    glm::vec3 center = projection.ToScreen(view);
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) return;
    // The radius in pixels is the distance to a second point, one world radius up in view space.
    glm::vec3 edge = projection.ToScreen(view + glm::vec3(0.0f, worldRadius, 0.0f));
    float radius = std::abs(center.y - edge.y);
    if (!std::isfinite(radius)) return;
    // Keeps a distant disc at least a pixel wide instead of letting it shrink to nothing.
    if (radius < 0.5f) radius = 0.5f;
    if (center.x + radius < viewport.x || center.x - radius > viewport.xMax() || center.y + radius < viewport.y ||
        center.y - radius > viewport.yMax())
        return;
    Color32 c = ToColor32(color);
    if (c.a == 0) return;
    discs.push_back({{center.x, center.y}, radius});
    PushItem(ItemKind::Disc, view.z, static_cast<uint32_t>(discs.size() - 1), 0, c);
}

// The half sizes are added in view space, so the sprite faces the viewer and stays upright on
// screen whatever way the camera is turned. Its look is passed on without lighting.
void ScenePass::AddBillboard(const glm::vec3& worldCenter, glm::vec2 worldSize, const SpriteLook& look) {
    if (!viewing) return;
    glm::vec3 view = glm::vec3(worldToView * glm::vec4(worldCenter, 1.0f));
    if (view.z < nearPlane || view.z > farPlane) return;
    glm::vec3 c = projection.ToScreen(view);
    glm::vec3 corner = projection.ToScreen(view + glm::vec3(worldSize.x * 0.5f, worldSize.y * 0.5f, 0.0f));
    float hx = std::abs(corner.x - c.x), hy = std::abs(corner.y - c.y);
    // One NaN or infinite term spoils the sum, so a single test covers the four values.
    if (!std::isfinite(c.x + c.y + hx + hy)) return;
    if (c.x + hx < viewport.x || c.x - hx > viewport.xMax() || c.y + hy < viewport.y || c.y - hy > viewport.yMax())
        return;
    SpriteItem sprite{{{c.x - hx, c.y - hy}, {c.x + hx, c.y - hy}, {c.x + hx, c.y + hy}, {c.x - hx, c.y + hy}}, look};
    sprites.push_back(std::move(sprite));
    PushItem(ItemKind::Sprite, view.z, static_cast<uint32_t>(sprites.size() - 1), 0, {});
}

// Projects the four corners of a sprite lying in the world and keeps their order for the look to
// be laid on. Unlike a face it is not clipped: a single corner outside the near and far planes
// drops the whole sprite.
void ScenePass::AddFlatSprite(const glm::vec3 corners[4], const glm::vec3& worldNormal, const SpriteLook& look,
                              bool doubleSided) {
    if (!viewing) return;
    glm::vec3 centroid = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    if (!doubleSided && !FacesCamera(centroid, worldNormal)) {
        ++stats.culledFaces;
        return;
    }
    SpriteItem sprite;
    sprite.look = look;
    for (int i = 0; i < 4; ++i) {
        glm::vec3 view = glm::vec3(worldToView * glm::vec4(corners[i], 1.0f));
        if (view.z < nearPlane || view.z > farPlane) return;  // a sprite crossing the near plane is not drawn
        glm::vec3 s = projection.ToScreen(view);
        if (!std::isfinite(s.x) || !std::isfinite(s.y)) return;
        sprite.corners[i] = {s.x, s.y};
    }
    sprites.push_back(std::move(sprite));
    PushItem(ItemKind::Sprite, glm::dot(centroid - cameraPosition, cameraForward),
             static_cast<uint32_t>(sprites.size() - 1), 0, {});
}

// Pins a text to the projected point, which must lie inside the viewport; the extent of the text
// is not tested. The caller's rectangle is replaced by an empty one at that point, and the other
// settings are kept.
void ScenePass::AddWorldText(const glm::vec3& worldPoint, const TextItem& text) {
    if (!viewing) return;
    glm::vec3 view = glm::vec3(worldToView * glm::vec4(worldPoint, 1.0f));
    if (view.z < nearPlane || view.z > farPlane) return;
    glm::vec3 s = projection.ToScreen(view);
    if (!viewport.Contains({s.x, s.y})) return;
    TextItem item = text;
    item.rect = {s.x, s.y, 0.0f, 0.0f};
    texts.push_back(std::move(item));
    PushItem(ItemKind::Text, view.z, static_cast<uint32_t>(texts.size() - 1), 0, {});
}

}  // namespace engine
