// Base of everything the 3D pass draws: a component with a material, found through a registry.
#pragma once

#include <optional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class ScenePass;

class Visual : public Component {
public:
    Visual();
    ~Visual() override;

    // The material this visual shares with others (never null).
    const MaterialPtr& SharedMaterial() const { return sharedMaterial; }
    void SetSharedMaterial(MaterialPtr material);
    // This visual's own material: the first call copies the shared one, so changes stay on this visual.
    Material& OwnMaterial();
    // Shorthands for the material's base colour and emission (they change this visual's own copy).
    Color GetColor() const { return sharedMaterial->color; }
    void SetColor(Color color) { OwnMaterial().color = color; }
    void SetEmission(Color emission) { OwnMaterial().emission = emission; }

    // A per-visual override of the colour and emission (a property block): set to tint this visual
    // without touching its material, cleared to show the material again.
    std::optional<Color> blockColor;
    std::optional<Color> blockEmission;
    void ClearPropertyBlock() {
        blockColor.reset();
        blockEmission.reset();
    }
    // What the pass draws with: the override when set, else the material.
    Color DrawColor() const { return blockColor ? *blockColor : sharedMaterial->color; }
    Color DrawEmission() const { return blockEmission ? *blockEmission : sharedMaterial->emission; }

    // Pushes the face back in the painter's order by this many world units (ground under objects).
    float depthBias = 0.0f;
    // Lights shine on this visual only when their rendering layers share a bit with these (besides
    // their culling mask of object layers, which picks use as well).
    uint32_t renderingLayerMask = 0xFFFFFFFFu;

    // Adds this visual's faces, sprites or texts to the pass (called only when active and enabled).
    virtual void Collect(ScenePass& pass) = 0;
    // Radius of a sphere around the object's position holding the whole visual in local units
    // (scaled by the largest scale axis); 0 skips the view test.
    virtual float BoundingRadius() const { return 0.0f; }

    // Every live visual (the pass filters inactive ones; ties in depth keep this order).
    static const std::vector<Visual*>& All();

private:
    MaterialPtr sharedMaterial;
    bool ownsMaterial = false;
    size_t registryIndex = 0;
};

}  // namespace engine
