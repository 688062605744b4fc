// Names of the 32 collision layers and masks built from them; the game names its own layers.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // The layer of a name, or -1 (with a warning) when no layer has it.
    static int NameToLayer(std::string_view name);
    // The name of a layer, or "" when it has none.
    static std::string LayerToName(int layer);
    // Mask with the bits of every named layer; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // Mask of one layer number (0 for a number outside 0-31).
    static uint32_t Of(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
    // Names a layer (scene set-up); an empty name frees it.
    static void SetLayerName(int layer, std::string_view name);

    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
};

}  // namespace engine
