// The state of the current battle that survives scene changes; for now what the city half reads and writes.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class MainBattleManager : public engine::Component {
public:
    static MainBattleManager* instance;

    bool isDebug = false;          // a battle scene started by itself: no item tables, no late start
    bool nowBattle = false;        // from the pre-battle start button until the city's late step
    bool isAfterBattle = false;    // a battle map was built; cleared by the city's late step
    bool isEscape = false;         // the player gave up the battle just fought
    bool isAfterTutorialMoratorium = false;
    bool villainGaugeStop = false;
    bool villainGaugeBoost = false;
    float ratioRank = 0.0f;        // 0 best: mean share of people and money lost
    bool isStoryBattle = false;
    bool isBossBattle = false;
    bool isChallengeBattle = false;
    glm::ivec3 battleLocationVector{0};      // (column, -row, 0) of the chosen road
    glm::vec3 realBattleLocationVector{0.0f};
    std::vector<std::string> battleLocationTiles;  // column + "_" + row of the battle area's buildings
    float levelAffiPower = 1.0f;
    float levelAffiHealth = 1.0f;

    void Awake() override { engine::KeepFirstInstance(instance, this); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};
