// Ruin clearing: a tap on a ruin turns it into ground and pays back part of the ruined building's
// material, shown as a number that rises from the tile.
#pragma once

#include "engine/scene/Component.h"

class TileGridLayout;

class DestroyedRemover : public engine::Component {
public:
    engine::Ref<TileGridLayout> m_gridLayout;  // found on "Grid" when not set

    void Start() override;
    void Update() override { CheckClick(); }

    // On a release over a ruin (no popup, city scrolling not blocked), clears it.
    void CheckClick();
    // Clears the ruin on this tile: ground, material refunded, "getMoney", the rising number.
    void ChangeTileToEmpty(engine::GameObject* tile);

    // The floating refund number: child 0 holds the icon (its child 0) and the label (its child 1).
    static engine::GameObject* MakeGetEffect(int refund);

private:
    engine::Routine RiseAndVanish(engine::Ref<engine::GameObject> effect);
};
