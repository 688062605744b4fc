// Tinting of the city's models: the satisfaction glow, constructable tiles and highlight colours.
#include "core/state/ModelTint.h"

#include <algorithm>

#include "engine/render/Color.h"
#include "engine/render/Visual.h"
#include "engine/scene/GameObject.h"

namespace {
// The model's own visual, then the visuals of its children and grandchildren.
template <typename Apply>
void ForChildrenAndGrandchildren(engine::GameObject* model, const Apply& apply) {
    if (!model) return;
    for (const auto& child : model->Children()) {
        apply(child.get());
        for (const auto& grandchild : child->Children()) apply(grandchild.get());
    }
}
}  // namespace

void ModelTint::ChangeMaterialGlow(engine::GameObject* model, int satisfaction, bool isShow) {
    if (!model) return;
    auto* visual = model->GetComponent<engine::Visual>();
    if (!visual) return;
    if (!isShow) {
        visual->ClearPropertyBlock();
        return;
    }
    int s = std::clamp(satisfaction, -50, 50);
    float hue = static_cast<float>(s + 50) / 99.0f * 100.0f / 360.0f;
    visual->blockColor = engine::ColorFromHSV(hue, 1.0f, 1.0f);
    visual->blockEmission = engine::ColorFromHSV(hue, 1.0f, 0.5f);
}

void ModelTint::ChangeMaterialConstructableTile(engine::GameObject* model, int satisfaction, bool isShow) {
    ForChildrenAndGrandchildren(model, [&](engine::GameObject* o) { ChangeMaterialGlow(o, satisfaction, isShow); });
}

void ModelTint::ChangeMaterialColor(engine::GameObject* target, bool isColor, const glm::vec4& color,
                                    bool isEmissionShader) {
    if (!target) return;
    auto* visual = target->GetComponent<engine::Visual>();
    if (!visual) return;
    if (!isColor) {
        visual->ClearPropertyBlock();
        return;
    }
    if (isEmissionShader) visual->blockEmission = color;
    else visual->blockColor = color;
}

void ModelTint::ChangeMaterialAllChild(engine::GameObject* model, bool isColor, const glm::vec4& color,
                                       bool isEmissionShader) {
    ForChildrenAndGrandchildren(
        model, [&](engine::GameObject* o) { ChangeMaterialColor(o, isColor, color, isEmissionShader); });
}
