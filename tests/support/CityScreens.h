// Helpers for tests that walk the city's screens: the way back to the map from any page, pick or popup.
#pragma once

#include "city/ui/LocalMapUIViewController.h"
#include "core/shell/PopUpController.h"
#include "engine/scene/World.h"

// Answers "no" to every open popup, takes the HUD back to the map and lets the closing run out.
inline void BackToTheMap(engine::World& world) {
    if (PopUpController* popups = PopUpController::Instance())
        while (popups->Top()) popups->SelectNo();
    if (LocalMapUIViewController* hud = LocalMapUIViewController::Instance()) hud->TouchToMain();
    world.RunSeconds(0.3f);
}
