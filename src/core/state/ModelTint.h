// Tinting of the game's models: the satisfaction glow, the map overlays of tiles, constructable tiles,
// highlight and greyed colours. A tint is a per-visual override, so taking it off shows the model's own
// colours again.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

class ModelTint {
public:
    // Tints every visual of `model` (a model's body carries all its shapes) by a satisfaction of -50
    // (red) to +50 (yellow-green), or shows its own colours again.
    static void ChangeMaterialGlow(engine::GameObject* model, int satisfaction, bool isShow);
    // The same on every child and grandchild of the model (not the model itself).
    static void ChangeMaterialConstructableTile(engine::GameObject* model, int satisfaction, bool isShow);
    // Sets `color` as the colour (or the emission) of the target's visuals, or clears the tint.
    static void ChangeMaterialColor(engine::GameObject* target, bool isColor, const glm::vec4& color,
                                    bool isEmissionShader);
    static void ChangeMaterialAllChild(engine::GameObject* model, bool isColor, const glm::vec4& color,
                                       bool isEmissionShader);
    // The map overlay of one tile, and its undo: the body of the tile's model (the first child of its
    // first child) and the ground under it glow by `value`, or show their own colours again. What the
    // information page and the building info mode colour, their way back clears with this.
    static void TintTile(engine::GameObject* tile, int value, bool isShow);
};
