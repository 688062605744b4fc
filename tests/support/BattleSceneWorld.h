// The battle scene "MainBattle" loaded headless over a block of small houses around a road, run until
// the hero has landed and the HUD shows: the HUD, the stick and the pickups are tested on it.
#pragma once

#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "battle/BattleUIController.h"
#include "battle/JoystickScript.h"
#include "battle/MainBattleController.h"
#include "city/map/TileKey.h"
#include "combat/state/GameEventManager.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/GameManager.h"
#include "engine/scene/World.h"
#include "support/BattleHudScenes.h"
#include "support/GameTestWorld.h"

class BattleSceneWorld : public GameTestWorld {
protected:
    static constexpr int kN = 7;

    void SetUp() override {
        GameTestWorld::SetUp();
        RegisterCityScenes();
        StartGame("");
        events = engine::GameObject::Create("GameEventManager")->AddComponent<GameEventManager>();
        events->waveCount = 3;
        world->RunFrames(1);
        battle = MainBattleManager::Instance();
    }

    // Loads the battle over houses ("r1_0") around the road ("w1111") at (10, 10) and runs until the
    // HUD's canvas shows.
    void LoadBattle() {
        const glm::ivec2 location{10, 10};
        battle->battleLocationVector = {location.x, -location.y, 0};
        battle->_keyTileClass.assign(kN, std::vector<std::string>(kN));
        battle->_keyTileClassDetail = battle->_keyTileClassVariation = battle->_keyTileClass;
        battle->_keyTileRotation.assign(kN, std::vector<int>(kN, 0));
        engine::Json map = GameManager::Instance()->mapDataJSON;
        for (int i = 0; i < kN; ++i)
            for (int j = 0; j < kN; ++j) {
                const char* key = i == kN / 2 && j == kN / 2 ? "w1111" : "r1_0";
                const ParsedTileKey parsed = ParseTileKey(key);
                const auto si = static_cast<size_t>(i), sj = static_cast<size_t>(j);
                battle->_keyTileClass[si][sj] = parsed.tileClass;
                battle->_keyTileClassDetail[si][sj] = parsed.detail;
                battle->_keyTileClassVariation[si][sj] = parsed.variation;
                map[std::to_string(location.y + i - kN / 2)][std::to_string(location.x + j - kN / 2)]["tileType"] = key;
            }
        world->LoadSceneNow("MainBattle");
        world->RunFrames(2);
        hud = FindHudController();
        flow = Find("MainBattleScript")->GetComponent<MainBattleController>();
        // The block has no enemies: the flow's wave clock is held, so the battle is not won at once
        // and the HUD stays as the test sets it.
        flow->SetEnabled(false);
        stick = Find("UICamera/UI/UICanvas/BattleUI/joystick/FreeJoystickArea/leftJoystick")->GetComponent<JoystickScript>();
        ASSERT_TRUE(world->RunUntil([this] { return Find("UICamera/UI/UICanvas")->ActiveSelf(); }, 20.0f));
        world->RunFrames(2);
    }

    static engine::GameObject* Find(const std::string& path) { return engine::World::Get().Find(path, true); }

    GameEventManager* events = nullptr;
    MainBattleManager* battle = nullptr;
    BattleUIController* hud = nullptr;
    MainBattleController* flow = nullptr;
    JoystickScript* stick = nullptr;
};
