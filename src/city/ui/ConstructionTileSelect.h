// Choosing where a construction goes: the glow of the candidate tiles, the press-drag-release input on
// the map, the preview of the building facing a road and the OK/No box that starts the construction.
#pragma once

#include <array>
#include <string>

#include "engine/input/TapGesture.h"
#include "engine/scene/Component.h"

class ConstPageController;

// An upgrade costs this share of the time, material and build power of a new building.
inline constexpr float kUpgradeCostFactor = 0.8f;
// The figure of an upgrade: value x 0.8 rounded half to even.
int UpgradeFigure(int value);

// The preview's yaw toward a road: over the four neighbours up, right, down, left, each road turns the
// preview to 90 x its place, then the search stops when `roll` (a number 0..9 drawn per road) is below 5.
// `isRoad` tells which neighbours are roads; `roll` is asked once per road met. 180 when none is a road.
template <typename Roll>
int PreviewFacing(const std::array<bool, 4>& isRoad, Roll&& roll, int initialYaw = 180) {
    int yaw = initialYaw;
    for (int i = 0; i < 4; ++i) {
        if (!isRoad[i]) continue;
        yaw = 90 * i;
        if (roll() < 5) break;
    }
    return yaw;
}

class SelectConstructionTile : public engine::Component {
public:
    std::string m_buildingKey;  // the building being placed
    bool isUpgrade = false;     // the pick is an existing building to upgrade
    engine::Ref<engine::GameObject> selectedTile;
    engine::Ref<engine::GameObject> buildingPreviewObj;
    engine::Ref<engine::GameObject> selectedTileMeshRenderer;  // the ruin model hidden under a preview
    // The press on the map: offsets summed over the held frames past 100 pixels make it a drag.
    engine::TapGesture tap{100.0f, engine::DragMeasure::SummedOffsets};
    bool rayBlock = false;     // picking blocked (the box is open, or the tutorial says so)
    bool blockGround = false;  // only buildings can be picked
    engine::Ref<engine::GameObject> boxConstPop, btnOKConst, btnNOConst, btnCancelConst;
    engine::Ref<ConstPageController> constPageController;

    // The tap on the question's yes that opened the pick is not a pick of the tile under it.
    void OnEnable() override { tap.Restart(); }
    void Update() override;

    // The preview and the OK/No box for the picked tile.
    void ShowPopConst();
    void BoxBtnOK();
    void BoxBtnNo();
    // The preview turned toward a neighbouring road.
    void CheckRoadNewBuilidng();
    // The pick ends without a construction: the OK/No box closes and the preview goes.
    void Cancel();

private:
    void RemovePreview();
    engine::Routine ClearRayBlockLater();
};
