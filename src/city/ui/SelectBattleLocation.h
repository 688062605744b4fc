// The battle-location picker: while it shows, a tap (not a drag) on a glowing road chooses the battle
// location; its way back returns to the map.
#pragma once

#include "engine/input/TapGesture.h"
#include "engine/scene/Component.h"

class SelectBattleLocation : public engine::Component {
public:
    static constexpr float kDragPixels = 100.0f;  // a movement beyond this is a drag, not a tap

    // The press on the map: a straight movement past kDragPixels makes it a drag.
    engine::TapGesture tap{kDragPixels, engine::DragMeasure::Distance};

    void OnEnable() override;
    void Update() override;

    // What a tap on a glowing road does: the location, the pre-battle page, the blink, the enemy list.
    void SelectTile(engine::GameObject* tile);
    // The way back: the HUD's TouchToMain and the roads' glow off.
    void TouchBack();
    // Every road loses its glow and its pick collider.
    static void SwitchRoadGlowsOff();
};
