// What a tap on the city map lands on: the tile of the building or road under a screen point.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

// The tile whose building or road (its pick collider on the model's first part, on the Building layer)
// the main camera sees at `screenPoint`; null when there is none or no camera.
engine::GameObject* PickBuildingTile(glm::vec2 screenPoint);
