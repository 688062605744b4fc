// Pictures of models: the visuals of an object tree drawn once off-screen from above at an angle,
// with a fixed daylight, and kept as a sprite picture (the icons drawn from the game's models).
#pragma once

#include <glm/glm.hpp>

#include "engine/render/SpriteShapes.h"

namespace engine {

class GameObject;

// The direction a model picture looks from: up and to the front left, a three-quarter view.
inline constexpr glm::vec3 kPictureViewFrom{-0.55f, 0.75f, 0.65f};

// Draws the active visuals under `root` (itself included) as seen from `viewFrom`, fitted into a
// square of `pixels`, and returns the triangles cut to what was drawn. Empty when nothing shows.
SpritePicture PhotographModel(GameObject* root, glm::vec3 viewFrom = kPictureViewFrom, float pixels = 256.0f);

}  // namespace engine
