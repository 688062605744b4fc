// The 3D pass: for each camera by depth, gathers the visible visuals, shades their faces, sorts
// everything far to near (painter's order), clips, projects and writes triangles and texts into the
// draw list.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"

namespace engine {

class Light;
class Visual;

// Counts of the last pass, for tests and the benchmark.
struct ScenePassStats {
    int cameras = 0;
    int visuals = 0;      // visuals collected (after the view and layer tests)
    int faces = 0;        // faces drawn
    int culledFaces = 0;  // faces turned away or outside the view
    int items = 0;        // everything sorted (faces, sprites, discs, texts)
};

// How a sprite looks: the key picks a procedural shape and colour; the label is drawn on it.
struct SpriteLook {
    std::string key;
    std::string label;  // empty: the key's own short label
    Color tint = Colors::white;
    bool flipX = false, flipY = false;
};

// Where a face went: the depth it sorts at (NaN when it was not drawn) and the light that fell on it,
// which a panel lying on it takes over.
struct FaceShade {
    float depth = std::numeric_limits<float>::quiet_NaN();
    glm::vec3 light{0.0f};
    bool Drawn() const { return !std::isnan(depth); }
};

// A view that is not a camera of the scene: an orthographic look at a few visuals with lights of its
// own, for pictures of models (icons). No emission is drawn, so a model looks as it does by day.
struct StudioView {
    glm::vec3 position{0.0f};        // the eye
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec2 halfExtents{1.0f};     // half the view's width and height in world units
    Rect viewport{0.0f, 0.0f, 256.0f, 256.0f};
    float nearPlane = 0.01f, farPlane = 1000.0f;
    Color ambient{0.5f, 0.5f, 0.52f, 1.0f};
    glm::vec3 towardKeyLight{-0.4f, 0.8f, -0.45f};  // the direction the key light comes from
    Color keyLight{0.62f, 0.6f, 0.56f, 1.0f};
};

class ScenePass {
public:
    // Draws every camera's view into `list` (which it does not clear).
    void Run(DrawList& list);
    // Draws `visuals` (the active ones) as `view` sees them into `list`, without the scene's lights.
    void RunStudio(const StudioView& view, const std::vector<Visual*>& visuals, DrawList& list);
    const ScenePassStats& Stats() const { return stats; }

    // --- For visuals, while they collect ---
    // A flat convex face in world space with its outward normal; lit, culled when it faces away
    // (unless double-sided), clipped and sorted by depth.
    void AddFace(const glm::vec3* worldPoints, int count, const glm::vec3& worldNormal, Color baseColor,
                 bool doubleSided = false);
    // For shape visuals: true when a face at `worldPoint` with `worldNormal` faces the eye (a face
    // turned away counts as culled).
    bool Faces(const glm::vec3& worldPoint, const glm::vec3& worldNormal);
    // A face already known to face the eye, its corners in view space (WorldToView), with its own
    // emission. With `host` it sorts at the host's depth and takes the host's light (a panel on a
    // wall); else it is lit at its centroid. Returns where it went.
    FaceShade AddShapeFace(const glm::vec3* viewPoints, int count, const glm::vec3& worldCentroid,
                           const glm::vec3& worldNormal, Color baseColor, Color emission,
                           const FaceShade* host = nullptr);
    // World to view space of the view being drawn (x right, y up, z forward).
    const glm::mat4& WorldToView() const { return worldToView; }
    // Radius in pixels on the screen of a sphere in the world (0 when it lies behind the eye).
    float ScreenRadius(const glm::vec3& worldCenter, float worldRadius) const;
    // A round blob of `worldRadius` facing the camera (particles), not lit.
    void AddDisc(const glm::vec3& worldCenter, float worldRadius, Color color);
    // A sprite facing the camera with the given world size.
    void AddBillboard(const glm::vec3& worldCenter, glm::vec2 worldSize, const SpriteLook& look);
    // A sprite lying on a world quad (corners top left, top right, bottom right, bottom left).
    void AddFlatSprite(const glm::vec3 corners[4], const glm::vec3& worldNormal, const SpriteLook& look,
                       bool doubleSided);
    // Text of `fontSize` pixels centred on the screen point of a world point.
    void AddWorldText(const glm::vec3& worldPoint, const TextItem& text);

private:
    enum class ItemKind : uint8_t { Face, Disc, Sprite, Text };
    struct Item {
        float depth;
        uint32_t order;
        ItemKind kind;
        uint32_t index;  // Face: first point in `points`; others: into their vectors
        uint16_t count;  // Face: number of points
        Color32 color;
    };
    struct SpriteItem {
        glm::vec2 corners[4];
        SpriteLook look;
    };
    struct DiscItem {
        glm::vec2 center;
        float radius;
    };
    struct ActiveLight {
        const Light* light;
        glm::vec3 direction;  // towards the light (directional)
        glm::vec3 position;
        glm::vec3 color;  // colour times intensity
        bool directional = true;
        float range = 0.0f;
        uint32_t cullingMask = 0xFFFFFFFFu;
        uint32_t renderingLayers = 0xFFFFFFFFu;
        bool gridded = false;  // found through the light grid rather than asked for every face
    };
    // Point lights binned on the ground plane (x, z) in cells at least as wide as the longest range,
    // so a face asks only the lights of its own and the eight neighbouring cells.
    struct LightGrid {
        bool used = false;
        glm::vec2 origin{0.0f};
        float cellSize = 1.0f;
        int columns = 0, rows = 0;
        std::vector<uint32_t> cellStart;  // columns * rows + 1 offsets into `lights`
        std::vector<uint32_t> lights;     // indices into ScenePass::lights, ascending within a cell
    };

    void RunCamera(const Camera& cam, DrawList& list);
    void ClearItems();
    // Orders `sortKeys` (key and index of every item) far to near, ties in the order of adding.
    void SortFarToNear();
    // Sorts what the visuals added far to near and writes it into `list`.
    void EmitItems(DrawList& list);
    // The light falling on a point with `normal`: ambient, the lights that reach it.
    glm::vec3 LightAt(const glm::vec3& point, const glm::vec3& normal);
    // Collects the grid's lights near the current visual (or near `point` for a visual of no size).
    void GatherLights(const glm::vec3& point);
    Color Lit(Color base, const glm::vec3& light, const glm::vec3& emission) const;
    void BuildLightGrid();
    // Adds the light of one active light at `point` to `light`, as the shading rule says.
    void AddLight(const ActiveLight& l, int layer, uint32_t renderingLayers, const glm::vec3& point,
                  const glm::vec3& normal, glm::vec3& light) const;
    bool FacesCamera(const glm::vec3& point, const glm::vec3& normal) const;
    // Projects, shades and queues a face already known to face the eye; false when nothing is left.
    bool AddFacingFace(const glm::vec3* worldPoints, int count, const glm::vec3& centroid, const glm::vec3& normal,
                       Color baseColor, const glm::vec3& emission, float depth);
    void PushItem(ItemKind kind, float viewDepth, uint32_t index, uint16_t count, Color32 color);
    // Clips a view-space polygon to the near plane, projects it and clips it to the viewport.
    // Leaves the screen points in `screenPoly`; false when nothing is left.
    bool ProjectPolygon(const glm::vec3* view, int count);

    bool viewing = false;      // between the start and the end of a view
    bool orthographic = false;
    bool drawEmission = true;  // off in studio views
    Camera::Projection projection;  // the current view's, made once per view
    const Visual* visual = nullptr;
    glm::mat4 worldToView{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    Rect viewport;
    float nearPlane = 0.3f, farPlane = 1000.0f;
    glm::vec3 ambient{0.0f};
    std::vector<ActiveLight> lights;
    std::vector<uint32_t> directionalLights;  // indices of the lights outside the grid
    LightGrid lightGrid;
    std::vector<uint32_t> nearLights;  // the lights gathered for the current visual (or face)
    glm::vec3 visualCenter{0.0f};      // the current visual's sphere in the world
    float visualReach = 0.0f;
    bool lightsGathered = false;
    std::vector<Item> items;
    std::vector<uint64_t> sortKeys, sortScratch;
    std::vector<glm::vec2> points;
    std::vector<SpriteItem> sprites;
    std::vector<DiscItem> discs;
    std::vector<TextItem> texts;
    std::vector<glm::vec3> clipA, clipB;
    std::vector<glm::vec2> screenPoly, screenTemp;
    ScenePassStats stats;
};

}  // namespace engine
