// The battle-location picker: while it shows, a tap (not a drag) on a glowing road chooses the battle
// location; its way back returns to the map.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/TapGesture.h"
#include "engine/scene/Component.h"

class LocalMapUIViewController;
class LocalMapLoader;

class SelectBattleLocation : public engine::Component {
public:
    bool nowDrag = false;        // the current press has turned into a drag
    float Sensitivity = 100.0f;  // pixels of movement, added up over the held frames, that make a drag
    bool rayBlock = false;       // picking is blocked (the tutorial sets and clears it)
    engine::Ref<LocalMapUIViewController> lmuivc;
    engine::Ref<LocalMapLoader> localMapLoader;
    engine::Ref<engine::GameObject> selectedTile;  // the picked road tile

    void OnEnable() override;
    void Update() override;

    // What a tap on a glowing road does: the tile becomes the location (SelectLocation), the battle
    // set-up lists its enemies, and a tutorial waiting for the pick hears "ready".
    void SelectTile(engine::GameObject* tile);
    // The picked tile as the battle location: the pre-battle page, the blink of the block, no road glowing.
    void SelectLocation();
    // The way back: the HUD's TouchToMain and the roads' glow off.
    void ReturnToMain();
    // Every road loses its glow and its pick collider, so none can be picked until the roads are marked again.
    static void ResetRoadColor();

private:
    // The press on the map: the offsets from the press point added up per axis over the held frames.
    engine::TapGesture press{100.0f, engine::DragMeasure::SummedOffsets};
};
