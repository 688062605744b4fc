// The game's picture and model tables looked up by key (tiles, items, buildings, enemies), and the
// night glow of the city's buildings, set on one shared material per building model.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/tables/SerializableDictionary.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class SpriteDictionary : public engine::Component, public engine::Singleton<SpriteDictionary> {
public:
    // Makes the persistent "SpriteDictionary" object.
    static SpriteDictionary* Create();

    LargeSpriteDic smallSprDic;                    // tile class -> detail -> variation -> sprite (road tiles)
    BuildingModel buildingModel;                   // tile class -> detail -> variation -> model template
    StringMaterialDictionary buildingMaterial;     // tile key ("r1_0") -> shared material, collected at start
    std::vector<SpriteKey> ratingBox;              // item rating - 1 -> frame sprite
    LargeSpriteDicVariatoin itemSpr;               // item type -> item key -> icon, filled at run time
    LargeSpriteDicComponent defaultSpr;            // equipment slot -> empty-slot icon
    LargeSpriteDicComponent buildingSpr;           // building key -> icon, filled at run time
    LargeSpriteDicComponent enemyIconSpr;          // unit key -> icon, filled at run time
    StringIntSpriteDictionary itemTypeRatingIcon;  // item type -> rating -> badge
    SpriteDic passiveSkillSprDic;                  // set-skill name -> icon

    // Whoever owns the building models fills `buildingModel` through this when a dictionary wakes
    // (the city registers its models; without it the table stays empty and no building glows).
    static void SetModelSource(std::function<void(BuildingModel&)> fill);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // One shared material per building model key, from the third class of `buildingModel` on.
    void CollectBuildingMaterials();
    // Sets every building material's emission to the grey of the clock's glow value.
    void ApplyBuildingLights();
    // Glow of the buildings at day position `t`: rises 0 -> 0.7 over 6..7 at night, falls 0.7 -> 0
    // over 0..1 by day.
    static float GlowValue(float t, bool isNight);

    // Stores the icon of a run-time table under `key` (the sprite "folder/" + key) and returns it.
    static const SpriteKey& AddIcon(LargeSpriteDicComponent& table, const std::string& folder, const std::string& key);
    // The icon of an item ("Sprite/itemIcon/" + key, "Sprite/skillIcon/" + key for "normal" and "ex").
    const SpriteKey& ItemIcon(const std::string& itemType, const std::string& key);
    // The frame of an item by rating 1 to 5 (any other rating takes 1's), from the dictionary when one
    // exists, else its sprite key.
    static std::string RatingFrame(int rating);

private:
    void FillPictures();
    engine::Routine LightRoutine();
    engine::RoutineHandle lights;
};
