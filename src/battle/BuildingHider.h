// On the hero: the buildings that stand in front of the hero (nearer the camera, at a lower z) turn
// see-through while the hero's trigger meets them, and take their own look back when it leaves.
#pragma once

#include <map>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

class BuildingHider : public engine::Component {
public:
    // Radius of the hero's trigger that finds the buildings in front of it.
    static constexpr float kTriggerRadius = 4.0f;

    engine::Ref<engine::GameObject> userUnit;
    std::map<std::string, engine::MaterialPtr> dic;  // battle tile name -> the building's own material

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // The hero's trigger sphere and the body that lets it meet the buildings.
    static void AddTo(engine::GameObject* hero);
};
