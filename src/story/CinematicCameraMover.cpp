// A camera of a cinematic scene gliding sideways along its own x axis, a step every frame.
#include "story/CinematicCameraMover.h"

#include "engine/scene/GameObject.h"

void CinematicCameraMover::Update() {
    if (move) gameObject->transform.Translate(gameObject->transform.Right() * speed);
}
