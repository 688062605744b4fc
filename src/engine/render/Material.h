// The look of a visual: base colour and emission, shared between visuals or owned by one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Color.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(Color color, std::string name = "") : name(std::move(name)), color(color) {}

    std::string name;
    Color color = Colors::white;     // "_Color"
    Color emission = Colors::clear;  // "_EmissionColor" (and the game's "_EmissionColor2"); rgb added after lighting

    // Colour properties by the names the game uses; an unknown name reads as clear and sets nothing.
    bool HasProperty(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;

    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
