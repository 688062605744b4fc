// Ready-made tweens of an object's transform: moves (world, local, one axis), scales, rotations and shakes.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {

// Every tween here has the object as its target: it ends with the object and Kill by target finds it.
// A null object gives an inactive tween. One-axis forms leave the other axes to whoever else moves them.

Tween DOMove(GameObject* object, const glm::vec3& to, float duration);
Tween DOMoveX(GameObject* object, float to, float duration);
Tween DOMoveY(GameObject* object, float to, float duration);
Tween DOMoveZ(GameObject* object, float to, float duration);
Tween DOLocalMove(GameObject* object, const glm::vec3& to, float duration);
Tween DOLocalMoveX(GameObject* object, float to, float duration);
Tween DOLocalMoveY(GameObject* object, float to, float duration);
Tween DOLocalMoveZ(GameObject* object, float to, float duration);

// Local scale.
Tween DOScale(GameObject* object, const glm::vec3& to, float duration);
Tween DOScale(GameObject* object, float to, float duration);
Tween DOScaleX(GameObject* object, float to, float duration);
Tween DOScaleY(GameObject* object, float to, float duration);
Tween DOScaleZ(GameObject* object, float to, float duration);

// Rotation to Euler angles in degrees, each angle the short way round; lands on the angles as given.
Tween DORotate(GameObject* object, const glm::vec3& toEuler, float duration);
Tween DOLocalRotate(GameObject* object, const glm::vec3& toEuler, float duration);

// Shakes of the local position (units) and local rotation (degrees); see DOShake.
Tween DOShakePosition(GameObject* object, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakeRotation(GameObject* object, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);

}  // namespace engine
