// What a tap on the city map lands on: the tile of the building or road under a screen point.
#include "city/ui/MapPick.h"

#include <cmath>

#include "core/tables/GameLayers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

engine::GameObject* PickBuildingTile(glm::vec2 screenPoint) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics().Raycast(camera->ScreenPointToRay(screenPoint), INFINITY,
                                   engine::LayerMask::Of(kBuildingLayer), hit) ||
        !hit.collider)
        return nullptr;
    engine::GameObject* model = hit.collider->gameObject->Parent();
    return model ? model->Parent() : nullptr;
}
