// The city's tile models, made from simple shapes: ground in nine greens, ruins, road pieces by their
// flags with a street lamp, buildings by class, size and variation, and construction stages.
#pragma once

#include <string>

#include "core/tables/SerializableDictionary.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
}

namespace TileModels {

// Makes the model buildingModel[tileClass][detail][variation] under `parent`; null for a key that
// has no model. Road models have the road surface as child 0, the lamp group as child 1 and the
// lamp's light as child 2. Building and construction-site models have their body as child 0: every
// shape of the model, and a box collider (off) around them whose height places the villain mark.
engine::GameObject* Create(const std::string& tileClass, const std::string& detail, const std::string& variation,
                           engine::GameObject* parent);

// True when buildingModel has this key.
bool Exists(const std::string& tileClass, const std::string& detail, const std::string& variation);

// Range and intensity of a road model's lamp light (its child 2).
void SetLampLight(engine::GameObject* roadModel, float range, float intensity);

// The look of ground the city level has not opened yet.
const engine::MaterialPtr& InactiveGroundMaterial();

// The material whose emission lights the windows of every building of this key ("r1_0") at night.
const engine::MaterialPtr& WindowLight(const std::string& buildingKey);

// Fills the asset dictionary's model table: ground and roads, then every building key with its
// window light as the material the night lights brighten.
void FillModelTable(BuildingModel& models);

}  // namespace TileModels
