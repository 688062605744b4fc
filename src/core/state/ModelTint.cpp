// Tinting of the game's models: the satisfaction glow, the map overlays of tiles, constructable tiles
// and highlight colours.
#include "core/state/ModelTint.h"

#include <algorithm>

#include "engine/render/Color.h"
#include "engine/render/Visual.h"
#include "engine/scene/GameObject.h"

namespace {

// The visuals of the model's children, then those of its grandchildren.
template <typename Apply>
void ForChildrenAndGrandchildren(engine::GameObject* model, const Apply& apply) {
    // A null model is passed over. Each child is followed at once by its own children; the model
    // itself and anything deeper than two levels are never reached.
    if (!model) return;
    for (const auto& child : model->Children()) {
        apply(child.get());
        for (const auto& grandchild : child->Children()) apply(grandchild.get());
    }
}

}  // namespace

void ModelTint::ChangeMaterialGlow(engine::GameObject* model, int satisfaction, bool isShow) {
    if (!model) return;
    // The clamp bounds the hue below: without it a satisfaction under -50 would give a negative
    // hue.
    const int s = std::clamp(satisfaction, -50, 50);
    // The hue is a fraction of the full circle: -50 gives 0, 0 gives 50 / 99 * 100 / 360 = about
    // 0.14 (51 degrees), and 50 gives about 0.28 (101 degrees).
    const float hue = static_cast<float>(s + 50) / 99.0f * 100.0f / 360.0f;
    for (engine::Visual* visual : model->GetComponents<engine::Visual>()) {
        if (!isShow) {
            visual->ClearPropertyBlock();
            continue;
        }
        visual->blockColor = engine::ColorFromHSV(hue, 1.0f, 1.0f);
        // The emission has the same hue at half the brightness of the colour. Both fields are set
        // together, so one glow fully replaces the last.
        visual->blockEmission = engine::ColorFromHSV(hue, 1.0f, 0.5f);
    }
}

void ModelTint::ChangeMaterialConstructableTile(engine::GameObject* model, int satisfaction, bool isShow) {
    ForChildrenAndGrandchildren(model, [&](engine::GameObject* o) { ChangeMaterialGlow(o, satisfaction, isShow); });
}

void ModelTint::ChangeMaterialColor(engine::GameObject* target, bool isColor, const glm::vec4& color,
                                    bool isEmissionShader) {
    if (!target) return;
    // Only one of the two overrides is written, so a colour set earlier stays when an emission is
    // added, and the reverse. Clearing ignores `color` and `isEmissionShader`.
    for (engine::Visual* visual : target->GetComponents<engine::Visual>()) {
        if (!isColor) visual->ClearPropertyBlock();
        else if (isEmissionShader) visual->blockEmission = color;
        else visual->blockColor = color;
    }
}

void ModelTint::ChangeMaterialAllChild(engine::GameObject* model, bool isColor, const glm::vec4& color,
                                       bool isEmissionShader) {
    ForChildrenAndGrandchildren(
        model, [&](engine::GameObject* o) { ChangeMaterialColor(o, isColor, color, isEmissionShader); });
}

void ModelTint::TintTile(engine::GameObject* tile, int value, bool isShow) {
    if (!tile) return;
    engine::GameObject* model = tile->Child(0);
    if (!model) return;
    // ChangeMaterialGlow returns on null, so a null body here does not stop the ground below from
    // being tinted.
    ChangeMaterialGlow(model->Child(0), value, isShow);
    // The ground models a building stands on follow its model.
    for (size_t i = 1; i < tile->ChildCount(); ++i)
        if (engine::GameObject* ground = tile->Child(i); ground->name == "ground")
            ChangeMaterialGlow(ground, value, isShow);
}
