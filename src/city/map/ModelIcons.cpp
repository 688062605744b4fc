// Icons of buildings drawn from their models, once per key.
#include "city/map/ModelIcons.h"

#include <memory>

#include "city/map/TileKey.h"
#include "city/map/TileModels.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/SpriteShapes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace ModelIcons {

std::string Ensure(const std::string& buildingKey) {
    const std::string sprite = "icon_" + buildingKey;
    if (engine::SpriteShapes::FindPicture(sprite)) return sprite;
    // A road is built as the pieces its neighbours ask for; its icon is a straight piece.
    ParsedTileKey key = ParseTileKey(buildingKey == "w" ? "w0101" : buildingKey);
    if (!TileModels::Exists(key.tileClass, key.detail, key.variation) || !engine::World::Current()) return sprite;
    engine::GameObject* studio = engine::GameObject::Create("IconStudio");
    if (TileModels::Create(key.tileClass, key.detail, key.variation, studio)) {
        auto picture = std::make_shared<engine::SpritePicture>(engine::PhotographModel(studio));
        if (!picture->vertices.empty()) engine::SpriteShapes::SetPicture(sprite, std::move(picture));
    }
    // The model was only drawn: it leaves before any frame could show or pick it.
    studio->SetActive(false);
    engine::Destroy(studio);
    return sprite;
}

}  // namespace ModelIcons
