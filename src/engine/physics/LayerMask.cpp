// Names of the 32 collision layers and masks built from them.
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps one table of 32 names, built on first use and shared by the lookups, the mask builder and
// SetLayerName, so a renaming shows in the next lookup. Slots that are not filled here hold an
// empty string, which stands for a layer without a name.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[LayerMask::kDefault] = "Default";
        n[1] = "TransparentFX";
        n[LayerMask::kIgnoreRaycast] = "Ignore Raycast";
        n[4] = "Water";
        n[LayerMask::kUI] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    // The lowest number wins when two layers share a name. An empty name is refused, since it
    // would match the first unnamed slot.
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && names[i] == name) return i;
    Log::Warningf("'{}' 레이어가 없습니다", name);
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name arrives as -1, which Of turns into 0. With the starting names, "Water" and
    // "UI" give bits 4 and 5, a mask of 48.
    for (std::string_view name : names) mask |= Of(NameToLayer(name));
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32) {
        Log::Errorf("레이어 번호 {}는 0에서 31 사이여야 합니다", layer);
        return;
    }
    Names()[layer] = std::string(name);
}

}  // namespace engine
