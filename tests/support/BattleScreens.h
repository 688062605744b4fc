// Helpers for tests that go from the city into the battle scene the way a player does: the battle
// button, a glowing road picked, the mission box's start.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/SelectBattleLocation.h"
#include "core/shell/LoadingPageScript.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "engine/ui/UITap.h"

// The roads of the city (row by row) that glow as battle locations: the tiles, with the glowing part
// whose collider takes the pick.
inline std::vector<std::pair<engine::GameObject*, engine::GameObject*>> GlowingRoadTiles() {
    std::vector<std::pair<engine::GameObject*, engine::GameObject*>> roads;
    LocalMapLoader* map = LocalMapLoader::Instance();
    if (!map) return roads;
    for (int y = 0; y < map->Rows(); ++y)
        for (int x = 0; x < map->Columns(); ++x) {
            engine::GameObject* tile = map->TileObject(x, y);
            auto* road = tile ? tile->GetComponent<RoadTileScript>() : nullptr;
            engine::GameObject* part = road ? road->BattleGlowPart() : nullptr;
            auto* box = part ? part->GetComponent<engine::BoxCollider>() : nullptr;
            if (box && box->Enabled()) roads.emplace_back(tile, part);
        }
    return roads;
}

// The first road of the city (row by row) that glows as a battle location, or null.
inline engine::GameObject* FirstGlowingRoad() {
    const auto roads = GlowingRoadTiles();
    return roads.empty() ? nullptr : roads.front().first;
}

// From the city's main view: the battle button, the first glowing road, the start; true once the
// battle scene is the active scene. `road` receives the picked tile's cell.
inline bool StartBattleFromCity(engine::World& world, glm::ivec2* road = nullptr) {
    std::string error;
    if (!engine::TapUI("UICanvas/sideUI/TouchBtnBattleLocation", &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    world.RunFrames(3);
    engine::GameObject* tile = FirstGlowingRoad();
    if (!tile) {
        ADD_FAILURE() << "no road of the city glows as a battle location";
        return false;
    }
    if (road) *road = *LocalMapLoader::Instance()->CellOf(tile);
    LocalMapUIViewController::Instance()->selectBattleLocation->GetComponent<SelectBattleLocation>()->SelectTile(tile);
    world.RunFrames(3);
    if (!engine::TapUI("UICanvas/missionBoxObj/TouchBtnBattleStart", &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return world.RunUntil([] { return engine::World::Get().ActiveSceneName() == "MainBattle"; }, 10.0f);
}
