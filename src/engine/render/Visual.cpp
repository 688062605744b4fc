// The registry of visuals and the shared-or-own material rule.
#include "engine/render/Visual.h"

namespace engine {

namespace {
// Keeps one static list of visuals: the constructor appends, the destructor removes by the
// remembered slot, and OwnMaterial clones a shared material before handing it out for changes.
std::vector<Visual*>& Registry() {
    static std::vector<Visual*> all;
    return all;
}
}  // namespace

Visual::Visual() : sharedMaterial(std::make_shared<Material>()), ownsMaterial(true) {
    registryIndex = Registry().size();
    Registry().push_back(this);
}

Visual::~Visual() {
    auto& all = Registry();
    if (registryIndex < all.size() && all[registryIndex] == this) {
        // The last visual fills the freed slot and takes over its index: removing slot 1 of 4
        // moves slot 3 to 1, so registry order changes.
        all[registryIndex] = all.back();
        all[registryIndex]->registryIndex = registryIndex;
        all.pop_back();
    }
}

const std::vector<Visual*>& Visual::All() { return Registry(); }

void Visual::SetSharedMaterial(MaterialPtr material) {
    sharedMaterial = material ? std::move(material) : std::make_shared<Material>();
    ownsMaterial = false;
}

Material& Visual::OwnMaterial() {
    if (!ownsMaterial) {
        sharedMaterial = sharedMaterial->Clone();
        ownsMaterial = true;
    }
    return *sharedMaterial;
}

}  // namespace engine
