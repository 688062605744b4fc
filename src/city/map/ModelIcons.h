// Icons of buildings drawn from their models: the model a key builds, drawn off-screen once into the
// picture of the sprite "icon_" + key, so an icon always shows what will be built.
#pragma once

#include <string>

namespace ModelIcons {

// The sprite key of the icon of building `buildingKey` ("r1_0", "w" for a road); its picture is made
// the first time and kept. A key that builds no model keeps the plain procedural icon.
std::string Ensure(const std::string& buildingKey);

}  // namespace ModelIcons
