// Colour properties of a material by name.
#include "engine/render/Material.h"

namespace engine {

namespace {
// Maps property names onto two colour fields, with two names leading to each field. Because the
// names are aliases, a colour set as _BaseColor reads back as _Color, and the last write through
// either name wins.
bool IsColorName(std::string_view p) { return p == "_Color" || p == "_BaseColor"; }
bool IsEmissionName(std::string_view p) { return p == "_EmissionColor" || p == "_EmissionColor2"; }
}  // namespace

bool Material::HasProperty(std::string_view property) const {
    return IsColorName(property) || IsEmissionName(property);
}

void Material::SetColor(std::string_view property, Color value) {
    if (IsColorName(property)) color = value;
    if (IsEmissionName(property)) emission = value;
}

Color Material::GetColor(std::string_view property) const {
    if (IsColorName(property)) return color;
    if (IsEmissionName(property)) return emission;
    return Colors::clear;
}

}  // namespace engine
