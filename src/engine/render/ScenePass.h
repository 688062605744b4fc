// The 3D pass: for each camera by depth, gathers the visible visuals, shades their faces, sorts
// everything far to near (painter's order), clips, projects and writes triangles and texts into the
// draw list.
#pragma once

#include <cstdint>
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

class ScenePass {
public:
    // Draws every camera's view into `list` (which it does not clear).
    void Run(DrawList& list);
    const ScenePassStats& Stats() const { return stats; }

    // --- For visuals, while they collect ---
    const Camera& CurrentCamera() const { return *camera; }
    // A flat convex face in world space with its outward normal; lit, culled when it faces away
    // (unless double-sided), clipped and sorted by depth.
    void AddFace(const glm::vec3* worldPoints, int count, const glm::vec3& worldNormal, Color baseColor,
                 bool doubleSided = false);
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
    Color Shade(const glm::vec3& point, const glm::vec3& normal, Color base);
    void BuildLightGrid();
    // Adds the light of one active light at `point` to `light`, as the shading rule says.
    void AddLight(const ActiveLight& l, int layer, const glm::vec3& point, const glm::vec3& normal,
                  glm::vec3& light) const;
    bool FacesCamera(const glm::vec3& point, const glm::vec3& normal) const;
    void PushItem(ItemKind kind, float viewDepth, uint32_t index, uint16_t count, Color32 color);
    // Clips a view-space polygon to the near plane, projects it and clips it to the viewport.
    // Leaves the screen points in `screenPoly`; false when nothing is left.
    bool ProjectPolygon(const glm::vec3* view, int count);

    const Camera* camera = nullptr;
    Camera::Projection projection;  // the current camera's, made once per camera
    const Visual* visual = nullptr;
    glm::mat4 worldToView{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, 1.0f};
    Rect viewport;
    float nearPlane = 0.3f, farPlane = 1000.0f;
    std::vector<ActiveLight> lights;
    std::vector<uint32_t> directionalLights;  // indices of the lights outside the grid
    LightGrid lightGrid;
    std::vector<uint32_t> nearLights;  // scratch of Shade
    std::vector<Item> items;
    std::vector<glm::vec2> points;
    std::vector<SpriteItem> sprites;
    std::vector<DiscItem> discs;
    std::vector<TextItem> texts;
    std::vector<glm::vec3> clipA, clipB;
    std::vector<glm::vec2> screenPoly, screenTemp;
    ScenePassStats stats;
};

}  // namespace engine
