// Tinting of the game's models: the satisfaction glow, constructable tiles, highlight and greyed colours.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

class ModelTint {
public:
    // Tints a model by a satisfaction of -50 (red) to +50 (yellow-green), or shows its own colours again.
    static void ChangeMaterialGlow(engine::GameObject* model, int satisfaction, bool isShow);
    // The same on every child and grandchild of the model (not the model itself).
    static void ChangeMaterialConstructableTile(engine::GameObject* model, int satisfaction, bool isShow);
    // Sets `color` as the colour (or the emission) of the target's visual, or clears the tint.
    static void ChangeMaterialColor(engine::GameObject* target, bool isColor, const glm::vec4& color,
                                    bool isEmissionShader);
    static void ChangeMaterialAllChild(engine::GameObject* model, bool isColor, const glm::vec4& color,
                                       bool isEmissionShader);
};
