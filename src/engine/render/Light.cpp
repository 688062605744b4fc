// The registry of lights.
#include "engine/render/Light.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps pointers to live lights in a function-local list, built on first use so it exists before
// the first constructor appends to it.
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Light*>& Light::All() { return Registry(); }

}  // namespace engine
