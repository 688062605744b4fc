// The shapes of the city's buildings: a small builder over one shape visual (blocks, roofs, prisms,
// windows and signs on the faces of blocks) and the forms of every class, size and variation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/ShapeVisual.h"

namespace tileshapes {

// The glass of windows by day; lit windows add the building's window light at night.
inline constexpr engine::Color kGlass{0.30f, 0.40f, 0.52f, 1.0f};
// The colour lit windows shine with (times the window light, which the clock sets).
inline constexpr engine::Color kWindowGlow{1.0f, 0.84f, 0.52f, 1.0f};
// The distances of a building by the pixels one model unit covers on the screen: near, every window
// is drawn; in the middle distance (the city's usual view) a band of light stands for each row of
// windows on a side; far, only the forms and the signs are.
inline constexpr float kBuildingNearPixels = 9.0f;
inline constexpr float kBuildingFarPixels = 2.5f;

// Materials shared by every model of one look, made once by name.
const engine::MaterialPtr& SharedMaterial(const std::string& name, engine::Color color,
                                          engine::Color emission = engine::Colors::clear);

// Sides of a block, for windows.
enum Side : uint8_t { kFront = 1, kBack = 2, kRight = 4, kLeft = 8, kAllSides = 15 };

// Rows and columns of windows on the sides of a block.
struct WindowPlan {
    int floors = 1;
    float floorHeight = 2.0f;
    float firstRow = 1.0f;  // height of the middle of the lowest row above the block's base
    int columns = 2;        // on the front and back; the sides get as many per length
    float width = 0.7f, height = 0.8f;
    uint8_t sides = kAllSides;
    bool doorGap = true;  // no window of the lowest row over the door in the middle of the front
};

class Builder {
public:
    // Adds to `shapes`; lit windows shine with `windowLight`; `seed` picks which windows are lit.
    Builder(engine::ShapeVisual* shapes, engine::MaterialPtr windowLight, uint32_t seed);

    // A block of `size` standing at `base` (the middle of its bottom). Returns its index.
    int Block(glm::vec3 size, glm::vec3 base, engine::Color side, std::optional<engine::Color> top = std::nullopt,
              bool openTop = false);
    // A pitched roof of `size` (width, rise, depth) on `base`; its gable ends in `end`.
    void Gable(glm::vec3 size, glm::vec3 base, engine::Color end, engine::Color roof, bool alongZ = false);
    // A hipped roof; an inset of 0.5 makes a pyramid.
    void Hip(glm::vec3 size, glm::vec3 base, engine::Color roof, float inset = 0.25f, bool alongZ = false);
    // A roof of one slope, high along the back (sawtooth teeth), its back face in `glass`.
    void Shed(glm::vec3 size, glm::vec3 base, engine::Color roof, engine::Color glass, bool alongZ = false);
    // An upright prism (tanks, stacks, trunks) of radii `rx`, `rz` standing at `base`.
    void Prism(float rx, float rz, float height, glm::vec3 base, int sides, engine::Color side,
               std::optional<engine::Color> top = std::nullopt);
    // A flat rect on a face of part `host` (or free when -1); `center` lies on that face. `lod`: the
    // distances it is drawn at (engine::ShapeLod).
    int Panel(int host, engine::PanelFacing facing, glm::vec3 center, glm::vec2 size, engine::Color color,
              uint8_t lod = engine::kLodAll, const engine::MaterialPtr& glow = nullptr,
              engine::Color glowTint = engine::Colors::white);
    // The point on a side of block `block` at `along` from its middle (left to right as seen) and height `y`.
    glm::vec3 OnSide(int block, engine::PanelFacing facing, float along, float y) const;
    // A rect on a side of a block at `along` and height `y` (its middle); a detail is left out far
    // away; a lit one shines with the window light at night.
    int SidePanel(int block, engine::PanelFacing facing, float along, float y, glm::vec2 size, engine::Color color,
                  bool detail = false, bool lit = false);
    // A rect lying on the top of a block, at `offset` (x, z) from its middle.
    int RoofPanel(int block, glm::vec2 offset, glm::vec2 size, engine::Color color);
    void Windows(int block, const WindowPlan& plan);
    // The door in the middle of the front, at `along`.
    void Door(int block, float along = 0.0f, glm::vec2 size = {0.9f, 1.5f},
              engine::Color color = {0.36f, 0.23f, 0.15f, 1.0f});
    // A tree: trunk and two tiers of leaves.
    void Tree(glm::vec3 base, float scale, engine::Color leaves);

    // The highest point of the shapes (model units).
    float Top() const { return top; }

private:
    int Add(const engine::ShapePart& part);
    bool NextLit();

    engine::ShapeVisual* shapes;
    engine::MaterialPtr windowLight;
    uint32_t seed;
    float top = 0.0f;
};

// Adds the forms of the building of class `letter`, size 1 to 3 and variation 0 to 4 to `b`.
void BuildShapes(Builder& b, char letter, int size, int variation);

}  // namespace tileshapes
