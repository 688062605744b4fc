// A model of simple solids drawn as one visual: boxes, gabled and hipped roofs, upright prisms and flat
// panels on their faces (windows, doors, signs), each in its own colour. A building of many parts
// costs the pass one visual, and a tint of the visual tints the whole model.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Visual.h"

namespace engine {

// Which way a panel faces (the face of its host it lies on faces the same way).
enum class PanelFacing : uint8_t { PlusX, MinusX, PlusZ, MinusZ, Up };

struct ShapePart {
    enum class Kind : uint8_t {
        Box,    // a block of `size` around `center`
        Gable,  // a pitched roof on the rect `size.x` by `size.z`, its ridge `size.y` above the base
        Hip,    // the same with sloped ends; `inset` of the ridge's length is cut from each end
        Shed,   // a roof of one slope, high (`size.y`) along its -z edge and low along +z (sawtooth roofs)
        Prism,  // an upright prism of `sides` sides in the ellipse `size.x` by `size.z` (tanks, stacks);
                // of no height, a flat disc
        Panel,  // a flat rect of `size.x` by `size.y` (`size.x` by `size.z` facing up) on its host's face
    };
    Kind kind = Kind::Box;
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};  // the middle of the part's bounding box
    Color color = Colors::white;
    std::optional<Color> topColor;  // Box and Prism: the top's colour; Gable and Shed: the slopes' (`color` the ends')
    bool ridgeAlongZ = false;       // Gable, Hip and Shed: the ridge (the high edge) runs along z instead of x
    bool openTop = false;           // Box: no top face (a roof covers it)
    float inset = 0.0f;             // Hip: share of the length taken off each end of the ridge (0 to 0.5)
    uint8_t sides = 8;              // Prism: 3 to 16
    PanelFacing facing = PanelFacing::PlusZ;
    // Panel: the part whose face it lies on (its index, a box or another panel); the panel sorts with
    // that face, so it is never drawn under it, and goes when that face turns away. A panel without
    // a host (-1) sorts by its own middle.
    int16_t host = -1;
    // When set, the part also shines with this material's emission times `glowTint` (windows at night).
    MaterialPtr glow;
    Color glowTint = Colors::white;
    // The distances the part is drawn at (ShapeLod bits): windows only near, the bands of light that
    // stand for them only in the middle distance, the forms at every distance.
    uint8_t lod = 7;
};

// Distances of a shape visual by the pixels one of its units covers on the screen.
enum ShapeLod : uint8_t { kLodNear = 1, kLodMiddle = 2, kLodFar = 4, kLodAll = 7 };

class ShapeVisual : public Visual {
public:
    // Adds a part and returns its index (a panel's host).
    int Add(const ShapePart& part);
    const std::vector<ShapePart>& Parts() const { return parts; }
    // Changes the distances part `index` is drawn at (ShapeLod bits).
    void SetLod(size_t index, uint8_t lod) {
        if (index < parts.size()) parts[index].lod = lod;
    }
    void ClearParts();

    // The model is near while one of its units covers at least `nearPixels` on the screen, in the
    // middle distance down to `farPixels`, far below that. With both 0 it is always near.
    float nearPixels = 0.0f, farPixels = 0.0f;

    void Collect(ScenePass& pass) override;
    float BoundingRadius() const override { return radius; }

private:
    std::vector<ShapePart> parts;
    float radius = 0.0f;
};

}  // namespace engine
